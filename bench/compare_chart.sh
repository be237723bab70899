#!/bin/sh
# Side-by-side: the full chart (high-low bars with closing ticks, the 21-day moving average,
# volume bars) of a generated track of 1,000, 100,000 and 1,000,000 days, drawn into a 1024x768
# PNG by quotara-track chart --full and by gnuplot from the same file with the same series
# (the average computed on gnuplot's side as it reads the file): gnuplot's aliased png terminal,
# and pngcairo as a second column. ROUNDS rounds, the programs taking turns; the minimum and
# the median of each are printed. The cost per day is the slope with the 1,000-day run taken
# off (the fixed start-up). Then the SVG of the largest track: time, peak memory, file size.
# A second build folder (the chart before a change) runs in the same rounds.
#
#   bench/compare_chart.sh [build] [before-build]      ROUNDS=3 DAYS="1000 100000 1000000"
#
# Exits non-zero when, at the largest track, the PNG takes more than 0.1 of pngcairo's time or
# 0.25 of the aliased png's (by the minima), or the SVG needs 100 MB of memory or 2 MB of file.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_lib.sh"
build=$(cd "${1:-$here/../build}" && pwd)
before=${2:+$(cd "$2" && pwd)}
rounds=${ROUNDS:-3}
day_counts=${DAYS:-1000 100000 1000000}
make_track=$build/bench/make_chart_track
for program in "$build/tools/quotara-track" "$make_track" ${before:+"$before/tools/quotara-track"}; do
    [ -x "$program" ] || { echo "compare_chart.sh: no $program (build it first)" >&2; exit 2; }
done
command -v gnuplot > /dev/null || { echo "compare_chart.sh: no gnuplot (scripts/setup.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen

# The track's records after its count line: x is the day's number, then last (3), high (6),
# low (7) and volume (8). financebars draws open, low, high, close: with the close as the open
# too, its two ticks make one closing tick across the bar. avg() keeps the last 21 closes in a
# ring and their sum.
for terminal in png pngcairo; do
    cat > "chart-$terminal.gp" << GNUPLOT
set terminal $terminal size 1024,768
set output 'gnuplot-$terminal.png'
set datafile separator ','
array ring[21]
sum = 0
avg(x, i) = (sum = sum + x - (i >= 21 ? ring[int(i) % 21 + 1] : 0), ring[int(i) % 21 + 1] = x, \\
             i >= 20 ? sum / 21 : NaN)
set multiplot
set lmargin at screen 0.08
set rmargin at screen 0.92
set origin 0, 0.3
set size 1, 0.7
set format x ''
plot 'BENCH.QTS' every ::1 using 0:3:7:6:3 with financebars lc rgb 'black' notitle, \\
     '' every ::1 using 0:(avg(\$3, \$0)) with lines lc rgb 'red' notitle
set origin 0, 0
set size 1, 0.3
set format x '%g'
plot 'BENCH.QTS' every ::1 using 0:8 with impulses lc rgb 'black' notitle
unset multiplot
GNUPLOT
done

run() {
    case $1 in
    after) seconds_of "$build/tools/quotara-track" chart --full --out after.png BENCH >> "times-after-$2" ;;
    before) seconds_of "$before/tools/quotara-track" chart --full --out before.png BENCH >> "times-before-$2" ;;
    png | pngcairo) seconds_of gnuplot "chart-$1.gp" >> "times-$1-$2" ;;
    esac
}
programs="after png pngcairo${before:+ before}"
printf 'full chart, 1024x768 PNG, %d rounds, min / median in seconds\n' "$rounds"
printf '%-9s %-15s %-15s %-15s %-15s %-11s %-11s\n' days quotara png pngcairo before \
    quotara/png quotara/cairo
for days in $day_counts; do
    "$make_track" "$days" BENCH.QTS
    round=1
    while [ "$round" -le "$rounds" ]; do
        for program in $(rotated "$round" $programs); do run "$program" "$days"; done
        round=$((round + 1))
    done
    [ -s after.png ] && [ -s gnuplot-png.png ] && [ -s gnuplot-pngcairo.png ] ||
        { echo "compare_chart.sh: no picture" >&2; exit 1; }
    set -- $(min_median < "times-after-$days") $(min_median < "times-png-$days") \
        $(min_median < "times-pngcairo-$days")
    before_figure=-
    [ -z "$before" ] || before_figure=$(min_median < "times-before-$days" | tr ' ' /)
    printf '%-9s %-15s %-15s %-15s %-15s %-11s %-11s\n' "$days" "$1/$2" "$3/$4" "$5/$6" \
        "$before_figure" "$(ratio_of "$1" "$3")/$(ratio_of "$2" "$4")" \
        "$(ratio_of "$1" "$5")/$(ratio_of "$2" "$6")"
    largest=$days
done

# The cost of a million days beyond the fixed start-up, from the minima.
first=$(echo $day_counts | cut -d' ' -f1)
printf 'per million days beyond %s days (from the minima):\n' "$first"
for program in after png pngcairo${before:+ before}; do
    printf '  %-9s' "$program"
    base=$(min_median < "times-$program-$first" | cut -d' ' -f1)
    for days in $day_counts; do
        [ "$days" = "$first" ] && continue
        t=$(min_median < "times-$program-$days" | cut -d' ' -f1)
        printf ' %7s days: %6.3f s' "$days" "$(echo "($t - $base) * 1000000 / ($days - $first)" | bc -l)"
    done
    printf '\n'
done

# The SVG of the largest track: time, peak memory (KB) and file size (bytes).
svg() { # tool name
    /usr/bin/time -f '%e %M' -o "svg-$2.time" "$1" chart --full --out "$2.svg" BENCH > /dev/null 2>&1
    printf '%-9s %8.2f s %9d KB %11d bytes\n' "$2" $(cat "svg-$2.time") "$(wc -c < "$2.svg")"
}
printf 'SVG of %s days:\n' "$largest"
svg "$build/tools/quotara-track" after
[ -z "$before" ] || svg "$before/tools/quotara-track" before

status=0
set -- $(min_median < "times-after-$largest") $(min_median < "times-png-$largest") \
    $(min_median < "times-pngcairo-$largest")
within "$1" "$5" 0.1 && within "$1" "$3" 0.25 || status=1
set -- $(cat svg-after.time)
[ "$2" -lt 100000 ] && [ "$(wc -c < after.svg)" -lt 2000000 ] || status=1
printf 'goal at %s days: PNG at most 0.1 x pngcairo and 0.25 x png; SVG under 100 MB and 2 MB\n' "$largest"
exit "$status"
