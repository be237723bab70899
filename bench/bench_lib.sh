# Shared pieces of the side-by-side scripts (sourced): wall-clock timing of one command and the
# minimum and median of a list of times.

now() { date +%s.%N; }

# Runs a command with its output thrown away and prints its wall-clock time in seconds.
# A command that fails stops the script.
seconds_of() {
    started=$(now)
    "$@" > /dev/null 2>&1 || { echo "bench: failed: $*" >&2; exit 1; }
    echo "$(now) - $started" | bc -l
}

# The minimum and the median of the times on standard input, one a line, as "MIN MEDIAN".
min_median() {
    sort -g | awk '{ t[NR] = $1 } END {
        if (NR % 2) median = t[(NR + 1) / 2]; else median = (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "%.3f %.3f\n", t[1], median }'
}

# The ratio a / b of two numbers, to two places.
ratio_of() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f\n", (b > 0 ? a / b : 0) }'
}

# Whether a <= limit * b, as an exit status.
within() {
    awk -v a="$1" -v b="$2" -v limit="$3" 'BEGIN { exit !(a <= limit * b) }'
}

# The words after the first, rotated left by (first - 1): "rotated 2 a b c" prints "b c a".
rotated() {
    turn=$1
    shift
    skip=$(( (turn - 1) % $# ))
    head=""
    while [ "$skip" -gt 0 ]; do head="$head $1"; shift; skip=$((skip - 1)); done
    echo "$@" $head
}
