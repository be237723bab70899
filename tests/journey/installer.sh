#!/usr/bin/env bash
# Journey through the installer's real window under Xvfb with a window manager and real X
# input: the user opens Options, Install..., accepts the folders (a:\ is the product folder the
# installer was started from, c:\Prodigy the Prodigy folder of a fresh home folder), waits for
# the copy and answers the path message; the desktop entry is there and valid, and starting it
# as a launcher would starts Quotara in the Prodigy folder with the sample tracks. F3 then ends
# the installer with exit code 0. Screenshots are left in the output folder.
# Usage: installer.sh PRODUCT_FOLDER OUTPUT_FOLDER
set -euo pipefail
product=$(realpath "$1")
out=$2
binary="$product/install"
source "$(dirname "$0")/journey_lib.sh"
# A space and a "$" in the home folder's name; not a "%": GLib's launcher looks for the
# program before it undoes the "%%" the entry rules ask for, so it refuses such an entry.
home="$work/home of \$user"
mkdir -p "$home/Prodigy"
trap '[ -n "${quotara_pid:-}" ] && kill "$quotara_pid" 2>/dev/null; cleanup' EXIT
export HOME=$home
unset QUOTARA_DRIVE_A QUOTARA_DRIVE_C XDG_DATA_HOME XDG_CONFIG_HOME

# Waits up to the given tenths of a second for a window whose title matches; sets win.
wait_for_window() {
  win=""
  for _ in $(seq "$2"); do
    win=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$win" ] && return 0
    sleep 0.1
  done
  echo "FAIL: no window titled like \"$1\""
  import -window root "$out/missing-window.png" || true
  exit 1
}

(cd "$work" && exec "$product/install") >"$out/install.log" 2>&1 &
app_pid=$!
wait_for_window '^install - $' 100
frame=$win
focus_window "$frame"
import -window root "$out/idle.png"
xdotool key alt+o
sleep 0.3
xdotool key i
wait_for_window '^Installation Dialog$' 50
import -window root "$out/dialog.png"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key Return

# Ten files, one a second: the path message follows.
sleep 3
import -window root "$out/copying.png"
changed=$(compare -metric AE "$out/idle.png" "$out/copying.png" null: 2>&1 || true)
if [ "${changed%% *}" = "0" ]; then echo "FAIL: no status line while copying"; exit 1; fi
wait_for_window '^Error Messages$' 200
import -window root "$out/done.png"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key Return
entry="$home/.local/share/applications/quotara.desktop"
[ -f "$entry" ] || { echo "FAIL: no desktop entry"; exit 1; }
desktop-file-validate "$entry" || { echo "FAIL: the entry is not valid"; exit 1; }
for f in README.TXT QUOTARA.EXE QUOTARA.INI QUOTARA.ICO QUOTARA.HLP AMD.QTS CSCO.QTS IBM.QTS \
         MSFT.QTS SYBS.QTS; do
  cmp -s "$product/$f" "$home/Prodigy/$f" || { echo "FAIL: $f differs"; exit 1; }
done
echo "installed: ten files and a valid entry"

# The entry starts Quotara in the Prodigy folder.
gio launch "$entry" >"$out/quotara.log" 2>&1 &
# The process started from the installed program file, and its window.
quotara_pid=""
for _ in $(seq 100); do
  for exe in /proc/[0-9]*/exe; do
    if [ "$(readlink "$exe" 2>/dev/null)" = "$home/Prodigy/QUOTARA.EXE" ]; then
      quotara_pid=$(basename "$(dirname "$exe")"); break 2
    fi
  done
  sleep 0.1
done
[ -n "$quotara_pid" ] || { echo "FAIL: the entry started no process of the installed program"; exit 1; }
# The ready profile shows the start-up logo; the main window follows it.
logo=$(need_window "Product Information" "Quotara shows no start-up logo")
keys_to "$logo" Return
[ -n "$(window_named "$title")" ] || { echo "FAIL: no window titled \"$title\""; exit 1; }
folder=$(readlink "/proc/$quotara_pid/cwd")
[ "$folder" = "$home/Prodigy" ] || { echo "FAIL: Quotara runs in \"$folder\""; exit 1; }
import -window root "$out/quotara.png"
kill "$quotara_pid"
quotara_pid=""
echo "the entry starts Quotara in the Prodigy folder"

focus_window "$frame"
xdotool key F3
ended_within 10 || true
[ "$rc" = "0" ] || { echo "FAIL: F3 gave exit code $rc"; exit 1; }
echo "F3: exit code 0"
echo "1 passed, 0 failed"
