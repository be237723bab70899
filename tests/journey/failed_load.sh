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
dialog=$(need_window "Select Symbol" "no symbol dialog")
keys_to "$dialog" i b m Return
sleep 2
import -window root "$out/failed-load-ibm.png"
[ "$(red_pels "$out/failed-load-ibm.png")" -gt 0 ] || { echo "FAIL: no IBM chart"; exit 1; }

keys_to "$win" alt+c d p c d
dialog=$(need_window "Select Symbol" "no symbol dialog for the import")
keys_to "$dialog" ctrl+a m s f t Return
files=$(need_window "Open Quote Track file(s)..." "no file dialog")
keys_to "$files" q u o t e s 0 1 period c s v Return
total=$(need_window "QuotaraChart" "no merge total")
keys_to "$total" Return
question=$(need_window "Quotara" "no question for the closing chart")
keys_to "$question" Return
refusal=$(need_window "X Day Average" "no box about the average")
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
ended_within 50 || true # the program is killed at the end if it has not ended
echo "1 passed, 0 failed"
