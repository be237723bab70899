#!/bin/sh
# Side-by-side: merging an unmerged track file of N records in reverse date order with
# quotara-track against GNU sort ordering the same file by the same key (year, month, day of
# the MM/DD/YYYY date field). Both read the file and write the ordered result.
#
#   bench/compare_sort.sh [path/to/quotara-track] [records]
#
# Defaults: build-quotes/tools/quotara-track next to this folder, 1000000 records.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tool=${1:-$here/../build-quotes/tools/quotara-track}
records=${2:-1000000}
[ -x "$tool" ] || { echo "compare_sort.sh: no quotara-track at $tool" >&2; exit 2; }
tool=$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Distinct dates, newest first; the same layout the importers write.
awk -v n="$records" 'BEGIN {
    for (i = n - 1; i >= 0; i--)
        printf "%02d/%02d/%04d,16:00,%d.375000,-0.250000,52.500000,52.625000,52.125000,%d\n",
               1 + int(i / 28) % 12, 1 + i % 28, 1000 + int(i / 336), 10 + i % 90, 1000 + i
}' > input.txt
cp input.txt IBM.QTS

now() { date +%s.%N; }

start=$(now)
LC_ALL=C sort -s -t, -k1.7,1.10 -k1.1,1.2 -k1.4,1.5 -o sorted.txt input.txt
sort_seconds=$(echo "$(now) - $start" | bc -l)

start=$(now)
"$tool" merge IBM > /dev/null
merge_seconds=$(echo "$(now) - $start" | bc -l)

# The merge must give the same order as the sort (the dates are distinct).
if ! tail -n +2 IBM.QTS | cmp -s - sorted.txt; then
    echo "compare_sort.sh: merged file differs from the sorted one" >&2
    exit 1
fi

ratio=$(echo "$merge_seconds / $sort_seconds" | bc -l)
printf 'records            %d (reverse date order)\n' "$records"
printf 'GNU sort           %.3f s\n' "$sort_seconds"
printf 'quotara-track merge %.3f s\n' "$merge_seconds"
printf 'ratio merge/sort   %.2f (limit 2.00)\n' "$ratio"
[ "$(echo "$ratio <= 2" | bc -l)" = 1 ]
