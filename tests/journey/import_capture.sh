#!/usr/bin/env bash
# Journey of a newcomer under Xvfb with real keys: closes the start-up logo, imports a sample
# text capture for IBM from Chart, Collect data, Prodigy format, Current price, Text, answers
# Yes to the closing chart and sees it; switches the logo off; and finds both the tracked
# symbol and the logo choice kept at the next start. Screenshots are left in the output folder.
# Usage: import_capture.sh QUOTARA_BINARY HELP_LIBRARY SAMPLES_FOLDER OUTPUT_FOLDER
set -euo pipefail
binary=$1
help_library=$2
samples=$3
out=$4
source "$(dirname "$0")/journey_lib.sh"
cp "$help_library" "$work/QUOTARA.HLP"
cp "$samples/IBM.QTS" "$samples/captures/qtrack01.txt" "$work/"
records_before=$(head -1 "$work/IBM.QTS")

start_program
keys_to "$win" alt+c d p c t
dialog=$(need_window "Select Symbol" "no symbol dialog")
keys_to "$dialog" i b m
import -window root "$out/import-symbol-dialog.png"
keys_to "$dialog" Return
files=$(need_window "Open Quote Track file(s)..." "no file dialog")
import -window root "$out/import-file-dialog.png"
keys_to "$files" q t r a c k 0 1 period t x t Return
total=$(need_window "QuotaraChart" "no merge total")
keys_to "$total" Return
question=$(need_window "Quotara" "no question for the closing chart")
keys_to "$question" Return
sleep 2
import -window root "$out/import-closing-chart.png"

records_after=$(head -1 "$work/IBM.QTS")
[ "$records_after" = $((records_before + 1)) ] ||
  { echo "FAIL: IBM.QTS holds $records_after records, not $((records_before + 1))"; exit 1; }
grep -q '^12/14/2026,16:05,151.125' "$work/IBM.QTS" || { echo "FAIL: the capture's day is missing"; exit 1; }
tail -1 "$work/IBM.QTS" | grep -q '^12/14/2026' || { echo "FAIL: the track is not in date order"; exit 1; }
echo "imported and merged: $records_after records"

# Options, Show product info: the logo is switched off for the next start.
keys_to "$win" alt+o s
sleep 0.5
keys_to "$win" F3
ended_within 50 || app_pid=""
grep -q '^IBM = "Checked"' "$work/quotara.ini" || { echo "FAIL: IBM is not tracked"; exit 1; }

no_logo=1 start_program
[ -z "$(xdotool search --onlyvisible --name '^Product Information$' 2>/dev/null)" ] ||
  { echo "FAIL: the logo was shown although switched off"; exit 1; }
keys_to "$win" alt+c r
dialog=$(need_window "Select Symbol" "no removal dialog")
import -window root "$out/import-tracked-symbols.png"
keys_to "$dialog" Escape
keys_to "$win" F3
echo "1 passed, 0 failed"
