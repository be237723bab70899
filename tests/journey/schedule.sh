#!/usr/bin/env bash
# Journey of a daily download under Xvfb with real keys: the fastest hardware setting from the
# Hardware menu, a daily entry a minute or two ahead added through Download, Set Auto download,
# Add download (its "Every day" choice), the program quit with F3 and started again, the entry
# armed by itself and run at its moment: the "Download Session" window, the key file typed into
# the session's program (a recording terminal program standing in for Prodigy), the follow-up
# command, and the entry back in the profile for the next day. The Delete download dialog is
# looked at on the way and cancelled.
# Usage: schedule.sh QUOTARA_BINARY HELP_LIBRARY SESSION_PROBE OUTPUT_FOLDER
set -euo pipefail
binary=$1
help_library=$2
probe=$3
out=$4
source "$(dirname "$0")/journey_lib.sh"

# Waits up to 5 s for the profile to hold the text $1; fails with $2 and the profile if not.
profile_gets() {
  for _ in $(seq 50); do grep -q "$1" "$work/quotara.ini" && return 0; sleep 0.1; done
  echo "FAIL: $2"; cat "$work/quotara.ini"; exit 1
}
cp "$help_library" "$work/QUOTARA.HLP"
printf '[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\n' >"$work/quotara.ini"
printf 'daily\004' >"$work/keys.txt"
export SESSION_PROBE_RECORD="$work/typed.txt"
no_logo=1

# The first whole minute at least 40 seconds from now: time to type it and start again.
moment=$(( ($(date +%s) + 40 + 59) / 60 * 60 ))
read -r hour minute month day year <<<"$(date -d "@$moment" '+%H %M %m %d %Y')"

start_program "-P$probe"
keys_to "$win" alt+h 4
sleep 0.5
keys_to "$win" alt+d s a
dialog=$(need_window "Set Download" "no Set Download dialog")
# Hour, minute, month, day and year, the rule (arrow to "Every day"), the key file and the
# command; the Prodigy path stays the one of the command line.
keys_to "$dialog" ctrl+a
xdotool type "$hour"
xdotool key Tab && xdotool type "$minute"
xdotool key Tab && xdotool type "$month"
xdotool key Tab && xdotool type "$day"
xdotool key Tab && xdotool type "$year"
xdotool key Tab Right
xdotool key Tab && xdotool type "keys.txt"
xdotool key Tab Tab && xdotool type "echo ran >> runs.txt"
import -window root "$out/set-download.png"
xdotool key Return
profile_gets "Every day" "the entry is not in the profile"
echo "daily entry added for $hour:$minute"

keys_to "$win" F3
ended_within 50 || { echo "FAIL: still running after F3"; exit 1; }

start_program "-P$probe"
keys_to "$win" alt+h 4 # the menu's speed is not kept
sleep 0.5
keys_to "$win" alt+d s v
sleep 1
import -window root "$out/schedule-listing.png"
keys_to "$win" alt+d s d
deleting=$(need_window "Delete Download" "no Delete Download dialog")
import -window root "$out/delete-download.png"
keys_to "$deleting" Escape
echo "started again; the schedule is back"

session=""
for _ in $(seq 1500); do
  session=$(xdotool search --onlyvisible --name "^Download Session\$" 2>/dev/null | head -1 || true)
  [ -n "$session" ] && break
  sleep 0.1
done
[ -n "$session" ] || { echo "FAIL: no session at $hour:$minute"; exit 1; }
started=$(date +%s)
[ "$started" -gt "$moment" ] || { echo "FAIL: the session started before its moment"; exit 1; }
echo "session started at its moment"

for _ in $(seq 600); do [ -s "$work/runs.txt" ] && break; sleep 0.1; done
[ "$(cat "$work/typed.txt" 2>/dev/null)" = "$(printf 'daily\004')" ] ||
  { echo "FAIL: the session was typed $(od -c "$work/typed.txt" | head -3)"; exit 1; }
[ "$(cat "$work/runs.txt" 2>/dev/null)" = "ran" ] || { echo "FAIL: the follow-up did not run"; exit 1; }
next_day=$(date -d "@$((moment + 86400))" '+%m/%d/%Y')
profile_gets "$next_day $hour:$minute" "the entry is not kept for the next day"
echo "download ran; the entry waits for $next_day"

keys_to "$win" F3
ended_within 50 || { echo "FAIL: still running after F3"; exit 1; }
echo "1 passed, 0 failed"
