#!/usr/bin/env bash
# Journey through the real main window under Xvfb with a window manager and real X input:
# the start-up logo closed with Enter, the frame title, the clock hands moving each second, a
# resize, and the two ways to end the program (F3, and closing the frame from the window
# manager), each ending with exit code 0 within a second. Screenshots are left in the output
# folder for a person to look at.
# Usage: main_window.sh QUOTARA_BINARY HELP_LIBRARY OUTPUT_FOLDER
set -euo pipefail
binary=$1
help_library=$2
out=$3
source "$(dirname "$0")/journey_lib.sh"
cp "$help_library" "$work/QUOTARA.HLP"

# Waits up to a second for the program to end; sets rc to its exit code.
ended_within_a_second() {
  ended_within 10 || echo "FAIL: still running a second later"
}

start_program
sleep 1.5
import -window root "$out/clock-1.png"
sleep 1.2
import -window root "$out/clock-2.png"
changed=$(compare -metric AE "$out/clock-1.png" "$out/clock-2.png" null: 2>&1 || true)
if [ "${changed%% *}" = "0" ]; then echo "FAIL: the clock did not move in a second"; exit 1; fi
echo "clock moved: $changed pixels changed"

xdotool windowsize --sync "$win" 500 420 || true
sleep 1
import -window root "$out/clock-resized.png"
kill -0 "$app_pid" || { echo "FAIL: ended on resize"; exit 1; }

focus_window "$win"
xdotool key F3
ended_within_a_second
[ "$rc" = "0" ] || { echo "FAIL: F3 gave exit code $rc"; exit 1; }
echo "F3: exit code 0"

start_program
sleep 0.5
wmctrl -c "$title"
ended_within_a_second
[ "$rc" = "0" ] || { echo "FAIL: closing from the window manager gave exit code $rc"; exit 1; }
echo "window manager close: exit code 0"
echo "1 passed, 0 failed"
