#!/usr/bin/env bash
# Journey under Xvfb with real keys: shows IBM's closing chart from Chart, Stock, Show closing
# only, and saves it from File, "Export chart..." through the save dialog as a PNG of the
# client's size; Ctrl+Q then ends the program. Screenshots are left in the output folder.
# Usage: export_chart.sh QUOTARA_BINARY HELP_LIBRARY SAMPLES_FOLDER OUTPUT_FOLDER
set -euo pipefail
binary=$1
help_library=$2
samples=$3
out=$4
source "$(dirname "$0")/journey_lib.sh"
cp "$help_library" "$work/QUOTARA.HLP"
cp "$samples/IBM.QTS" "$work/"

start_program
keys_to "$win" alt+c t s
dialog=$(need_window "Select Symbol" "no symbol dialog")
keys_to "$dialog" i b m Return
sleep 2
keys_to "$win" alt+f
sleep 0.3
import -window root "$out/export-file-menu.png"
xdotool key --clearmodifiers e
save=$(need_window "Export chart" "no save dialog")
import -window root "$out/export-save-dialog.png"
keys_to "$save" ctrl+a j o u r n e y period p n g Return
for _ in $(seq 100); do [ -s "$work/journey.png" ] && break; sleep 0.1; done
[ -s "$work/journey.png" ] || { echo "FAIL: journey.png was not written"; exit 1; }
import -window root "$out/export-after.png"
cp "$work/journey.png" "$out/export-journey.png"

# The picture has the client's size: the window less its frame, title and menu bars.
size=$(file "$work/journey.png" | sed -n 's/.*PNG image data, \([0-9]*\) x \([0-9]*\).*/\1 \2/p')
read -r width height <<<"$size"
frame_width=$(xwininfo -id "$win" | sed -n 's/.*Width: //p')
[ "${width:-0}" -gt 100 ] && [ "$width" -le "$frame_width" ] && [ "${height:-0}" -gt 100 ] ||
  { echo "FAIL: journey.png is $size, the window $frame_width wide"; exit 1; }
echo "exported $width x $height"

keys_to "$win" ctrl+q
ended_within 50 || { echo "FAIL: Ctrl+Q did not end the program"; exit 1; }
[ "$rc" = 0 ] || { echo "FAIL: the program ended with $rc"; exit 1; }
echo "1 passed, 0 failed"
