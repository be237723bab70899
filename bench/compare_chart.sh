#!/bin/sh
# Side-by-side: the full chart of a generated track drawn into a 1024x768 PNG by
# quotara-track chart --full against gnuplot (pngcairo) drawing the same series from the same
# file: high-low bars with closing ticks over a volume panel. Both read the track file and
# write a PNG. Each is timed at 25,000, 50,000 and 100,000 days (best of three runs).
#
#   bench/compare_chart.sh [path/to/build]
#
# Default: build next to this folder (tools/quotara-track and bench/make_chart_track in it).
# Exits non-zero when quotara-track takes more than a quarter of gnuplot's time at 100,000
# days, or when its cost grows faster than the days (100,000 days above 4.8 times 25,000).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
tool=$build/tools/quotara-track
make_track=$build/bench/make_chart_track
for program in "$tool" "$make_track"; do
    [ -x "$program" ] || { echo "compare_chart.sh: no $program (build it first)" >&2; exit 2; }
done
command -v gnuplot > /dev/null || { echo "compare_chart.sh: no gnuplot (scripts/setup.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

now() { date +%s.%N; }

# Best of three wall-clock times of a command, in seconds.
best_of_three() {
    best=""
    for run in 1 2 3; do
        start=$(now)
        "$@" > /dev/null
        seconds=$(echo "$(now) - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc -l)" = 1 ]; then best=$seconds; fi
    done
    echo "$best"
}

# The track file's records after its count line: x is the day's number, then last (3),
# high (6), low (7) and volume (8). financebars draws open, low, high, close: with the close as
# the open too, its two ticks make one closing tick across the bar, as the chart draws it.
cat > chart.gp << 'GNUPLOT'
set terminal pngcairo size 1024,768
set output 'gnuplot.png'
set datafile separator ','
set multiplot
set lmargin at screen 0.08
set rmargin at screen 0.92
set origin 0, 0.3
set size 1, 0.7
set format x ''
plot 'BENCH.QTS' every ::1 using 0:3:7:6:3 with financebars lc rgb 'black' notitle
set origin 0, 0
set size 1, 0.3
set format x '%g'
plot 'BENCH.QTS' every ::1 using 0:8 with impulses lc rgb 'black' notitle
unset multiplot
GNUPLOT

export QT_QPA_PLATFORM=offscreen
printf '%-8s %12s %12s %8s\n' days quotara gnuplot ratio
for days in 25000 50000 100000; do
    "$make_track" "$days" BENCH.QTS
    quotara=$(best_of_three "$tool" chart --full --out quotara.png BENCH)
    gnuplot=$(best_of_three gnuplot chart.gp)
    [ -s quotara.png ] && [ -s gnuplot.png ] || { echo "compare_chart.sh: no picture" >&2; exit 1; }
    ratio=$(echo "$quotara / $gnuplot" | bc -l)
    printf '%-8d %10.3f s %10.3f s %8.3f\n' "$days" "$quotara" "$gnuplot" "$ratio"
    eval "quotara_$days=$quotara"
done

growth=$(echo "$quotara_100000 / $quotara_25000" | bc -l)
printf 'quotara 100,000 / 25,000 days: %.2f (linear: at most 4.8)\n' "$growth"
printf 'goal: quotara at most 0.25 of gnuplot at 100,000 days\n'
[ "$(echo "$ratio <= 0.25" | bc -l)" = 1 ] && [ "$(echo "$growth <= 4.8" | bc -l)" = 1 ]
