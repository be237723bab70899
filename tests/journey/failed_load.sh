#!/usr/bin/env bash
# Journey of a chart that cannot be replaced, under Xvfb with real keys: shows IBM's closing
# chart, imports the sample delimited capture as MSFT (two days, too few for the average),
# answers Yes to its chart and closes the average's error box; then resizes the window. The
# IBM chart must still be drawn after the resize, with its red average line. Screenshots are
# left in the output folder.
# Usage: failed_load.sh QUOTARA_BINARY HELP_LIBRARY SAMPLES_FOLDER OUTPUT_FOLDER
set -euo pipefail
binary=$1
help_library=$2
samples=$3
out=$4
source "$(dirname "$0")/journey_lib.sh"
cp "$help_library" "$work/QUOTARA.HLP"
cp "$samples/IBM.QTS" "$samples/captures/quotes01.csv" "$work/"

# How many pels of the screenshot $1 are the chart's pure red.
red_pels() {
  convert "$1" -fill black +opaque 'rgb(255,0,0)' -fill white -opaque 'rgb(255,0,0)' \
    -format '%[fx:round(mean*w*h)]' info:
}

start_program
keys_to "$win" alt+c t s
dialog=$(window_named "Select Symbol")
[ -n "$dialog" ] || { echo "FAIL: no symbol dialog"; exit 1; }
keys_to "$dialog" i b m Return
sleep 2
import -window root "$out/failed-load-ibm.png"
[ "$(red_pels "$out/failed-load-ibm.png")" -gt 0 ] || { echo "FAIL: no IBM chart"; exit 1; }

keys_to "$win" alt+c d p c d
dialog=$(window_named "Select Symbol")
[ -n "$dialog" ] || { echo "FAIL: no symbol dialog for the import"; exit 1; }
keys_to "$dialog" ctrl+a m s f t Return
files=$(window_named "Open Quote Track file(s)...")
[ -n "$files" ] || { echo "FAIL: no file dialog"; exit 1; }
keys_to "$files" q u o t e s 0 1 period c s v Return
total=$(window_named "QuotaraChart")
[ -n "$total" ] || { echo "FAIL: no merge total"; exit 1; }
keys_to "$total" Return
question=$(window_named "Quotara")
[ -n "$question" ] || { echo "FAIL: no question for the closing chart"; exit 1; }
keys_to "$question" Return
refusal=$(window_named "X Day Average")
[ -n "$refusal" ] || { echo "FAIL: no box about the average"; exit 1; }
import -window root "$out/failed-load-refusal.png"
keys_to "$refusal" Return
sleep 1

xdotool windowsize --sync "$win" 560 430 || true
sleep 2
import -window root "$out/failed-load-resized.png"
kill -0 "$app_pid" || { echo "FAIL: ended on resize"; exit 1; }
red=$(red_pels "$out/failed-load-resized.png")
[ "$red" -gt 0 ] || { echo "FAIL: no chart after the resize"; exit 1; }
echo "the IBM chart is drawn after the resize: $red red pels"
keys_to "$win" F3
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
app_pid=""
echo "1 passed, 0 failed"
