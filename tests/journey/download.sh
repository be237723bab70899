#!/usr/bin/env bash
# Journey of a test download under Xvfb with real keys: the fastest hardware setting from the
# Hardware menu, "Test downloading..." from the Download menu with an ID and a password typed
# into its dialog, the "Download Session" window that comes up, the key script typed into the
# session's program (a recording terminal program standing in for Prodigy) about 15 seconds
# later, Ctrl+D typed into the session window to end it, and the transcript of the run. The
# test key file is gone by then and the password is nowhere in the transcript.
# Usage: download.sh QUOTARA_BINARY HELP_LIBRARY SESSION_PROBE OUTPUT_FOLDER
set -euo pipefail
binary=$1
help_library=$2
probe=$3
out=$4
source "$(dirname "$0")/journey_lib.sh"
cp "$help_library" "$work/QUOTARA.HLP"
printf '[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\nQUOTARA_TRANSCRIPTS = "1"\n' >"$work/quotara.ini"
export SESSION_PROBE_RECORD="$work/typed.txt"
no_logo=1

start_program "-P$probe"
keys_to "$win" alt+h 4
sleep 0.5
keys_to "$win" alt+d Down Return
dialog=$(need_window "Demostration downloading" "no test download dialog")
keys_to "$dialog" A B C Tab s 3 c r 3 t Return
session=$(need_window "Download Session" "no session window")
echo "session window up"

expected=$(printf 'ABC\ts3cr3t\rj\rquote track\re\r\r\r')
for _ in $(seq 300); do
  [ "$(cat "$work/typed.txt" 2>/dev/null)" = "$expected" ] && break
  sleep 0.1
done
[ "$(cat "$work/typed.txt" 2>/dev/null)" = "$expected" ] ||
  { echo "FAIL: the session was typed $(od -c "$work/typed.txt" | head -3)"; exit 1; }
[ ! -e "$work/demokeys.txt" ] || { echo "FAIL: the test key file is still there"; exit 1; }
import -window root "$out/download-session.png"
echo "keys typed into the session"

keys_to "$session" ctrl+d
transcript=""
for _ in $(seq 200); do
  transcript=$(ls "$work"/quotara-dl-*.txt 2>/dev/null | head -1 || true)
  [ -n "$transcript" ] && grep -q "session end" "$transcript" && break
  sleep 0.1
done
[ -n "$transcript" ] && grep -q "session end" "$transcript" ||
  { echo "FAIL: the download did not end"; exit 1; }
grep -q "29 keys pasted" "$transcript" || { echo "FAIL: no paste in the transcript"; exit 1; }
grep -q "output: READY" "$transcript" || { echo "FAIL: no program output in the transcript"; exit 1; }
if grep -q "s3cr3t" "$transcript"; then echo "FAIL: the password is in the transcript"; exit 1; fi
[ "$(stat -c %a "$transcript")" = "600" ] || { echo "FAIL: the transcript is not owner-only"; exit 1; }
echo "download ended; transcript written"

keys_to "$win" F3
ended_within 50 || { echo "FAIL: still running after F3"; exit 1; }
echo "1 passed, 0 failed"
