#!/bin/sh
# Side-by-side: the start of Quotara to its titled main window against a bare Qt 6 main window
# with seven menus (bare_window), on a virtual X server of their own without a window manager,
# in a ready working folder (the help library, the sample tracks, the logo switched off). window_wait times each from
# its start until its titled window is mapped, waiting on the display's events. ROUNDS rounds,
# taking turns; the minimum and the median of each are printed with their ratio. A second build
# folder (the program before a change) runs in the same rounds.
#
#   bench/compare_startup.sh [build] [before-build]      ROUNDS=10
#
# Exits non-zero when Quotara takes more than 1.2 times the bare window's time (by the minima).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_lib.sh"
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
before=${2:+$(cd "$2" && pwd)}
rounds=${ROUNDS:-10}
for program in "$build/app/quotara" "$build/bench/bare_window" "$build/bench/window_wait" \
    ${before:+"$before/app/quotara"}; do
    [ -x "$program" ] || { echo "compare_startup.sh: no $program (build it first)" >&2; exit 2; }
done
command -v Xvfb > /dev/null || { echo "compare_startup.sh: no Xvfb (scripts/setup.sh)" >&2; exit 2; }

work=$(mktemp -d)
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp > "$work/display" 2> /dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2> /dev/null || true; rm -rf "$work"' EXIT
while [ ! -s "$work/display" ]; do
    kill -0 "$xvfb_pid" 2> /dev/null || { echo "compare_startup.sh: no X server" >&2; exit 1; }
    sleep 0.05
done
export DISPLAY=":$(head -1 "$work/display")"
unset QT_QPA_PLATFORM
cd "$work"
cp "$root/data/QUOTARA.HLP" "$root"/data/samples/*.QTS .
# The start-up logo is switched off, as a user who has seen it does: it would wait for a key.
printf '[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\n' > quotara.ini

title=Quotara
wait_for() { # title program...: the seconds until the titled window is mapped
    "$build/bench/window_wait" "$@" 2> /dev/null || { echo "bench: no window of $2" >&2; exit 1; }
}
run() {
    case $1 in
    after) wait_for "$title" "$build/app/quotara" >> times-after ;;
    before) wait_for "$title" "$before/app/quotara" >> times-before ;;
    bare) wait_for "$title" "$build/bench/bare_window" "$title" >> times-bare ;;
    esac
}
programs="after bare${before:+ before}"
round=1
while [ "$round" -le "$rounds" ]; do
    for program in $(rotated "$round" $programs); do run "$program"; done
    round=$((round + 1))
done
set -- $(min_median < times-after) $(min_median < times-bare)
printf 'start to the titled main window, %d rounds, min / median in seconds\n' "$rounds"
printf 'quotara             %s / %s\n' "$1" "$2"
printf 'bare Qt window      %s / %s\n' "$3" "$4"
[ -z "$before" ] || printf 'before              %s\n' "$(min_median < times-before | sed 's| | / |')"
printf 'ratio quotara/bare  %s / %s (goal: at most 1.2)\n' "$(ratio_of "$1" "$3")" "$(ratio_of "$2" "$4")"
within "$1" "$3" 1.2
