#!/bin/sh
# Side-by-side: quotara-track show --period 21 of a merged track of N days with short prices
# ("12.500000") against mawk doing the same work on the same file: every field of every record
# read, the maxima and minima kept, the 21-day average of the closes, and one line a day of the
# date, the close and the average written with six places. ROUNDS rounds, taking turns; the
# minimum and the median of each are printed with their ratio. A second build folder (show
# before a change) runs in the same rounds and its output must equal the first one's.
#
#   bench/compare_show.sh [build] [before-build]      DAYS=1000000 ROUNDS=5
#
# Exits non-zero when the outputs differ or show takes more than a quarter of mawk's time
# (by the minima).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_lib.sh"
build=$(cd "${1:-$here/../build}" && pwd)
before=${2:+$(cd "$2" && pwd)}
days=${DAYS:-1000000}
rounds=${ROUNDS:-5}
command -v mawk > /dev/null || { echo "compare_show.sh: no mawk (scripts/setup.sh)" >&2; exit 2; }
for program in "$build/tools/quotara-track" ${before:+"$before/tools/quotara-track"}; do
    [ -x "$program" ] || { echo "compare_show.sh: no $program (build it first)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
awk -v n="$days" 'BEGIN {
    print n
    for (i = 0; i < n; i++) {
        last = 10 + (i * 7) % 40 / 8
        printf "%02d/%02d/%04d,16:00,%f,%f,%f,%f,%f,%d\n", 1 + int(i / 28) % 12, 1 + i % 28,
               1000 + int(i / 336), last, (i % 5 - 2) / 8, last, last + 0.25, last - 0.25,
               100000 + i % 9000
    }
}' > BENCH.QTS

cat > show.awk << 'AWK'
BEGIN { FS = "," }
NR == 1 { next }
{
    n++
    date[n] = $1; last[n] = $3 + 0
    change = $4 + 0; open = $5 + 0; high = $6 + 0; low = $7 + 0; volume = int($8)
    if (n == 1) { maxl = minl = last[n]; maxc = change; maxo = open; maxh = high; minw = low; maxv = volume }
    if (last[n] > maxl) maxl = last[n]; if (last[n] < minl) minl = last[n]
    if (change > maxc) maxc = change; if (open > maxo) maxo = open
    if (high > maxh) maxh = high; if (low < minw) minw = low; if (volume > maxv) maxv = volume
}
END {
    printf "days: %d\nmax last: %f\nmin last: %f\nmax high: %f\nmin low: %f\nmax volume: %d\n",
           n, maxl, minl, maxh, minw, maxv
    sum = 0
    for (i = 1; i <= n; i++) {
        if (i > period) { average = sprintf("%f", sum / period); sum -= last[i - period] }
        else average = ""
        sum += last[i]
        printf "%s,%f,%s\n", date[i], last[i], average
    }
}
AWK

run() {
    case $1 in
    after) seconds_of sh -c '"$1" show --period 21 BENCH > out-after.txt' sh \
        "$build/tools/quotara-track" >> times-after ;;
    before) seconds_of sh -c '"$1" show --period 21 BENCH > out-before.txt' sh \
        "$before/tools/quotara-track" >> times-before ;;
    mawk) seconds_of sh -c 'mawk -v period=21 -f show.awk BENCH.QTS > out-mawk.txt' >> times-mawk ;;
    esac
}
programs="after mawk${before:+ before}"
round=1
while [ "$round" -le "$rounds" ]; do
    for program in $(rotated "$round" $programs); do run "$program"; done
    round=$((round + 1))
done
status=0
if [ -n "$before" ] && ! cmp -s out-after.txt out-before.txt; then
    echo "compare_show.sh: the two builds' outputs differ" >&2; status=1
fi
# The average is a float on show's side and a double on mawk's; the dates and closes agree.
[ "$(tail -n 1 out-after.txt | cut -d, -f1,2)" = "$(tail -n 1 out-mawk.txt | cut -d, -f1,2)" ] ||
    { echo "compare_show.sh: show and mawk end on different days" >&2; status=1; }
set -- $(min_median < times-after) $(min_median < times-mawk)
printf 'show --period 21 of %d days, %d rounds, min / median in seconds\n' "$days" "$rounds"
printf 'quotara-track show  %s / %s\n' "$1" "$2"
printf 'mawk                %s / %s\n' "$3" "$4"
[ -z "$before" ] || printf 'before              %s\n' "$(min_median < times-before | sed 's| | / |')"
printf 'ratio show/mawk     %s / %s (goal: at most 0.25)\n' "$(ratio_of "$1" "$3")" "$(ratio_of "$2" "$4")"
within "$1" "$3" 0.25 || status=1
exit "$status"
