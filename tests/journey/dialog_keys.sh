#!/usr/bin/env bash
# Journey through every dialog of Quotara and of the installer under Xvfb with a window
# manager and real keys, as a table of cases: each case starts the program afresh in a working
# folder with the sample tracks and the ready profile, opens a dialog from the menu (or with its
# accelerator), types keys into it, and checks what was recorded (the profile, the track files,
# the symbol charted, the key file, whether copying started) against what the user typed or
# focused. Enter presses the focused button, Space the focused button, Esc is Cancel, and
# moving the focus into a list changes nothing. A screenshot of each dialog is left in the
# output folder. QT_SCALE_FACTOR, when set, is passed on; ONLY_CASES, a regular expression,
# runs only the cases it matches.
# Usage: dialog_keys.sh QUOTARA_BINARY HELP_LIBRARY PRODUCT_FOLDER OUTPUT_FOLDER
set -euo pipefail
binary=$1
help_library=$2
product=$(realpath "$3")
out=$4
source "$(dirname "$0")/journey_lib.sh"
rm -f "$out"/*-failed.png # from an earlier run
fresh="$work/fresh"
mkdir -p "$fresh"
cp "$help_library" "$fresh/QUOTARA.HLP"
cp "$product/QUOTARA.INI" "$fresh/quotara.ini"
printf '\n[*P Last S*]\nLastSymbol = "AMD"\n' >>"$fresh/quotara.ini"
cp "$product"/*.QTS "$fresh/"
failures=0

fail() {
  echo "FAIL: $case_name: $*"
  import -window root "$out/$case_name-failed.png" 2>/dev/null || true
  failures=$((failures + 1))
}

# The value of a key in the profile, or "-" when it is not there.
profile_value() {
  local line
  line=$(grep -F "$1 = " "$work/quotara.ini" 2>/dev/null | head -1 || true)
  [ -n "$line" ] && echo "${line#*= }" || echo "-"
}

# Waits up to three seconds for the window with the id $1 to be gone.
gone() {
  for _ in $(seq 30); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

# Ends the program started for a case, whatever it shows.
end_program() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

# Runs one case of the table: name, menu keys, dialog title, keys in the dialog, and the check
# (a shell test run in the working folder afterwards).
run_case() {
  case_name=$1
  [[ $case_name =~ ${ONLY_CASES:-.} ]] || return 0
  local menu=$2 dialog_title=$3 keys=$4 check=$5
  rm -rf "$work/quotara.ini" "$work"/*.QTS "$work"/*.TXT "$work"/demokey*.txt
  cp -a "$fresh"/. "$work/"
  start_program
  # shellcheck disable=SC2086
  keys_to "$win" $menu
  local dialog
  dialog=$(window_named "$dialog_title")
  if [ -z "$dialog" ]; then
    fail "no dialog \"$dialog_title\""
    end_program
    return
  fi
  sleep 0.5
  import -window root "$out/$case_name.png"
  # Keys at a typist's pace, so that a loaded machine takes each before the next.
  # shellcheck disable=SC2086
  keys_to "$dialog" --delay 60 $keys
  sleep 1
  if ! (cd "$work" && eval "$check"); then
    fail "the check '$check' does not hold (LastSymbol $(profile_value LastSymbol))"
  else
    echo "ok: $case_name"
  fi
  end_program
}

chart="alt+c t s"      # Chart, Stock, Show closing only
import="alt+c d p c t" # Chart, Collect data, Prodigy format, Current price, Text
remove="alt+c r"       # Chart, Remove symbol from list
symbol="Select Symbol"

# The list holds AMD, CSCO, IBM, MSFT, SYBS; the entry opens with AMD, selected, so typing
# replaces it; Tab, Tab from the entry reaches Ok past the list.
run_case typed-tab-tab-enter "$chart" "$symbol" "m s f t Tab Tab Return" \
  '[ "$(profile_value LastSymbol)" = "\"MSFT\"" ]'
run_case typed-tab-tab-space "$chart" "$symbol" "m s f t Tab Tab space" \
  '[ "$(profile_value LastSymbol)" = "\"MSFT\"" ]'
run_case shift-tab-to-cancel-enter "$chart" "$symbol" "m s f t shift+Tab shift+Tab Return" \
  '[ "$(profile_value LastSymbol)" = "\"AMD\"" ] &&
   [ -n "$(xdotool search --onlyvisible --name "^$title\$")" ]'
run_case escape "$chart" "$symbol" "m s f t Escape" '[ "$(profile_value LastSymbol)" = "\"AMD\"" ]'
run_case space-on-help "$chart" "$symbol" "m s f t shift+Tab space" \
  '[ -n "$(window_named Quotara)" ] && [ "$(profile_value LastSymbol)" = "\"AMD\"" ]'
# AMD's row is highlighted: Tab into the list and Down selects the next row.
run_case arrow-in-list "$chart" "$symbol" "Tab Down Return" \
  '[ "$(profile_value LastSymbol)" = "\"CSCO\"" ]'
run_case arrows-in-entry "$chart" "$symbol" "Down Down Down Up Return" \
  '[ "$(profile_value LastSymbol)" = "\"IBM\"" ]'
run_case import-file-dialog-escape "$import" "$symbol" "i b m Return" \
  'f=$(window_named "Open Quote Track file(s)..."); [ -n "$f" ] && sleep 0.5 &&
   import -window root "$out/file-dialog.png" && keys_to "$f" Escape &&
   sleep 0.5 && cmp -s IBM.QTS "$fresh/IBM.QTS" && [ "$(profile_value LastSymbol)" = "\"IBM\"" ]'
# A refused symbol, then Cancel: the import ends without a word and records nothing.
run_case refused-then-cancel "$import" "$symbol" "ctrl+a ampersand slash x Return" \
  'b=$(window_named "Open file error"); [ -n "$b" ] && sleep 0.3 &&
   import -window root "$out/refused-box.png" && keys_to "$b" Return && sleep 0.3 &&
   keys_to "$(window_named "Select Symbol")" Escape && sleep 1 &&
   [ -z "$(xdotool search --onlyvisible --name "^Error Message\$" 2>/dev/null)" ] &&
   [ "$(profile_value LastSymbol)" = "\"AMD\"" ]'
run_case remove-typed-tab-tab-space "$remove" "$symbol" "S Y B S Tab Tab space" \
  '[ "$(profile_value SYBS)" = "-" ] && [ "$(profile_value AMD)" = "\"Checked\"" ]'
run_case remove-cancel-enter "$remove" "$symbol" "S Y B S shift+Tab shift+Tab Return" \
  '[ "$(profile_value SYBS)" = "\"Checked\"" ] && [ "$(profile_value AMD)" = "\"Checked\"" ]'
# Set Prodigy Path: the entry, then OK, Cancel, Help.
run_case path-typed-tab-enter "alt+d p" "Set Prodigy Path" "slash t m p slash p Tab Return" \
  '[ "$(profile_value QUOTARA_P_PATH)" = "\"/tmp/p\"" ]'
run_case path-typed-tab-tab-enter "alt+d p" "Set Prodigy Path" "slash t m p slash p Tab Tab Return" \
  '[ "$(profile_value QUOTARA_P_PATH)" = "-" ]'
run_case path-escape "alt+d p" "Set Prodigy Path" "slash t m p Escape" \
  '[ "$(profile_value QUOTARA_P_PATH)" = "-" ]'
# Hardware speed: the slider, then OK, Cancel, Help.
run_case speed-arrows-tab-enter "alt+h o" "Hardware speed" "Right Right Right Tab Return" \
  '[ "$(profile_value QUOTARA_HW_SPEED)" = "hex:03000000" ]'
run_case speed-arrows-cancel "alt+h o" "Hardware speed" "Right Right shift+Tab shift+Tab Return" \
  '[ "$(profile_value QUOTARA_HW_SPEED)" = "hex:00000000" ]'
# Set Download: the moment's fields, the key file, the Prodigy path, the command, OK, Cancel.
run_case download-cancel-enter "alt+d s a" "Set Download" "1 shift+Tab shift+Tab Return" \
  '[ "$(profile_value HOUR)" = "-" ]'
run_case download-escape "alt+d s a" "Set Download" "1 Escape" '[ "$(profile_value HOUR)" = "-" ]'
# Test downloading: ID, password, OK, Cancel, Help; no key file is written without OK.
run_case demo-cancel-enter "alt+d Down Return" "Demostration downloading" \
  "A B C Tab x y z Tab Tab Return" '[ -z "$(ls demokey* 2>/dev/null)" ]'
run_case demo-escape "alt+d Down Return" "Demostration downloading" "A B C Escape" \
  '[ -z "$(ls demokey* 2>/dev/null)" ]'
# The font item's Ctrl+F opens Set Font; Esc leaves the chart font as it was.
run_case font-ctrl-f "ctrl+f" "Set Font" "Escape" '[ "$(profile_value LastFont)" = "-" ]'
run_case product-info-escape "alt+f Left p" "Product Information" "Escape" \
  '[ -n "$(xdotool search --onlyvisible --name "^$title\$")" ]'

# The installer: its dialog opens centred over its window; OK starts copying, Cancel and Esc
# do not.
installer_case() {
  case_name=$1
  [[ $case_name =~ ${ONLY_CASES:-.} ]] || return 0
  local keys=$2 expect_copy=$3
  local home="$work/home-$case_name"
  mkdir -p "$home/Prodigy"
  (cd "$product" && HOME=$home exec "$product/install") >>"$out/install.log" 2>&1 &
  app_pid=$!
  local frame dialog
  frame=$(window_named "install - ")
  [ -n "$frame" ] || { fail "no installer window"; end_program; return; }
  keys_to "$frame" alt+o i
  dialog=$(window_named "Installation Dialog")
  [ -n "$dialog" ] || { fail "no installation dialog"; end_program; return; }
  sleep 0.3
  import -window root "$out/$case_name.png"
  local fx fy fw fh dx dy dw dh
  eval "$(xdotool getwindowgeometry --shell "$frame" | sed 's/^/f/')"
  fx=$fX fy=$fY fw=$fWIDTH fh=$fHEIGHT
  eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/d/')"
  dx=$dX dy=$dY dw=$dWIDTH dh=$dHEIGHT
  local off_x=$(((dx + dw / 2) - (fx + fw / 2))) off_y=$(((dy + dh / 2) - (fy + fh / 2)))
  if [ "${off_x#-}" -gt 40 ] || [ "${off_y#-}" -gt 40 ]; then
    fail "the dialog is not centred over the installer (off by $off_x,$off_y)"
  fi
  # shellcheck disable=SC2086
  keys_to "$dialog" --delay 60 $keys
  sleep 2.5
  local copied
  copied=$(ls "$home/Prodigy" | wc -l)
  if [ "$expect_copy" = yes ] && [ "$copied" = 0 ]; then fail "copying did not start"
  elif [ "$expect_copy" = no ] && [ "$copied" != 0 ]; then fail "copying started"
  else echo "ok: $case_name"; fi
  end_program
}
# The source (a:\, the folder the installer starts in), the destination, OK, Cancel.
unset QUOTARA_DRIVE_A QUOTARA_DRIVE_C
installer_case install-tab-tab-enter "Tab Tab Return" yes
installer_case install-tab-tab-tab-enter "Tab Tab Tab Return" no
installer_case install-tab-tab-tab-space "Tab Tab Tab space" no
installer_case install-shift-tab-cancel "shift+Tab Return" no
installer_case install-escape "Escape" no

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all cases passed"
