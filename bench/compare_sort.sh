#!/bin/sh
# Side-by-side: the merge of an unmerged track file of N records (quotara-track merge, which
# writes the merged file and syncs it) against GNU sort ordering the same file by the same key
# (year, month, day of the MM/DD/YYYY field; one thread, stable, C locale, its output synced)
# and against merge_floor, one pass over the mapped file with a sort of (key, index) pairs.
# The dates are distinct, so all give the same order. Each of the three orders (reversed,
# shuffled, already sorted) runs ROUNDS rounds, the programs taking turns in a different order
# each round; the minimum and the median of each are printed, with the merge's ratios to both.
# A second build folder (the merge before a change) runs in the same rounds, and its merged
# files must equal the first build's byte for byte.
#
#   bench/compare_sort.sh [build] [before-build]      RECORDS=1000000 ROUNDS=5
#
# Default build: build next to this folder (tools/quotara-track and bench/merge_floor in it).
# Exits non-zero when an output differs, or when the merge takes more than half of sort's
# time or more than twice the floor's (by the minima) in any order.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_lib.sh"
build=$(cd "${1:-$here/../build}" && pwd)
before=${2:+$(cd "$2" && pwd)}
records=${RECORDS:-1000000}
rounds=${ROUNDS:-5}
floor=$build/bench/merge_floor
for program in "$build/tools/quotara-track" "$floor" ${before:+"$before/tools/quotara-track"}; do
    [ -x "$program" ] || { echo "compare_sort.sh: no $program (build it first)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir after before

# Distinct dates in date order; the same layout the importers write.
awk -v n="$records" 'BEGIN {
    for (i = 0; i < n; i++)
        printf "%02d/%02d/%04d,16:00,%d.375000,-0.250000,52.500000,52.625000,52.125000,%d\n",
               1 + int(i / 28) % 12, 1 + i % 28, 1000 + int(i / 336), 10 + i % 90, 1000 + i
}' > sorted.txt
tac sorted.txt > input-reversed.txt
awk 'BEGIN { srand(42) } { printf "%.9f\t%s\n", rand(), $0 }' sorted.txt | LC_ALL=C sort -k1,1 |
    cut -f2- > input-shuffled.txt
cp sorted.txt input-sorted.txt
sync
{ echo "$records"; cat sorted.txt; } > expected.txt

merge_in() { # folder input tool: the merge of a fresh copy of input in folder
    # The copy reaches the disk before the clock starts, so the merge's sync does not pay
    # for writing it.
    cp "$2" "$1/IBM.QTS"
    sync "$1/IBM.QTS"
    (cd "$1" && seconds_of "$3" merge IBM)
}
run() { # program input: one timed run, its time added to times-program
    case $1 in
    after) merge_in after "$2" "$build/tools/quotara-track" >> times-after ;;
    before) merge_in before "$2" "$before/tools/quotara-track" >> times-before ;;
    sort)
        rm -f out-sort.txt
        seconds_of sh -c 'LC_ALL=C sort --parallel=1 -s -t, -k1.7,1.10 -k1.1,1.2 -k1.4,1.5 \
            -o out-sort.txt "$1" && sync out-sort.txt' sh "$2" >> times-sort ;;
    floor) rm -f out-floor.txt; seconds_of "$floor" "$2" out-floor.txt >> times-floor ;;
    esac
}

status=0
programs="after sort floor${before:+ before}"
printf 'records %d, %d rounds, min / median in seconds\n' "$records" "$rounds"
printf '%-9s %-15s %-15s %-15s %-15s %-11s %-11s\n' order merge sort floor before \
    merge/sort merge/floor
for order in reversed shuffled sorted; do
    rm -f times-*
    round=1
    while [ "$round" -le "$rounds" ]; do
        # Each round starts with another program, so none always runs on a warmer machine.
        for program in $(rotated "$round" $programs); do run "$program" "input-$order.txt"; done
        round=$((round + 1))
    done
    cmp -s after/IBM.QTS expected.txt || { echo "compare_sort.sh: merge ($order) differs from sort" >&2; status=1; }
    cmp -s out-sort.txt sorted.txt || { echo "compare_sort.sh: sort ($order) gave another order" >&2; status=1; }
    cmp -s out-floor.txt expected.txt || { echo "compare_sort.sh: floor ($order) differs" >&2; status=1; }
    if [ -n "$before" ] && ! cmp -s after/IBM.QTS before/IBM.QTS; then
        echo "compare_sort.sh: merged files of the two builds differ ($order)" >&2; status=1
    fi
    set -- $(min_median < times-after) $(min_median < times-sort) $(min_median < times-floor)
    before_figure=-
    [ -z "$before" ] || before_figure=$(min_median < times-before | tr ' ' /)
    printf '%-9s %-15s %-15s %-15s %-15s %-11s %-11s\n' "$order" "$1/$2" "$3/$4" "$5/$6" \
        "$before_figure" "$(ratio_of "$1" "$3")/$(ratio_of "$2" "$4")" \
        "$(ratio_of "$1" "$5")/$(ratio_of "$2" "$6")"
    within "$1" "$3" 0.5 && within "$1" "$5" 2 || status=1
done
printf 'goal: merge at most 0.5 x sort and 2 x floor in every order (by the minima)\n'
exit "$status"
