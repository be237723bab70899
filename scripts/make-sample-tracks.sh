#!/usr/bin/env bash
# Makes sample track files: by default the five of the product folder, AMD, CSCO, IBM, MSFT and
# SYBS.QTS, or the symbols named (data/samples holds CSCO, LOTS and SYN made so); fictitious quotes (a seeded random walk in eighths, so every build makes the same files) for
# 60 trading days, written out of date order and then merged by quotara-track, so they are in
# the form the program's own merge leaves: a count line and one record per day, oldest first.
# Usage: make-sample-tracks.sh OUTPUT_FOLDER QUOTARA_TRACK [SYMBOL...]
set -euo pipefail
out=$1
track_tool=$(realpath "$2")
shift 2
wanted=("${@:-AMD CSCO IBM MSFT SYBS}")
wanted=" ${wanted[*]} "
days=60
mkdir -p "$out"

# Weekdays from Monday 5 January 2026 on.
dates=()
day=0
while [ ${#dates[@]} -lt $days ]; do
  d=$(date -u -d "2026-01-05 +$day days" +%m/%d/%Y:%u)
  [ "${d##*:}" -le 5 ] && dates+=("${d%%:*}")
  day=$((day + 1))
done

# symbol, seed, first close, typical volume
while read -r symbol seed start volume; do
  [[ $wanted == *" $symbol "* ]] || continue
  rm -f "$out/$symbol.QTS"
  printf '%s\n' "${dates[@]}" |
    awk -v seed="$seed" -v first="$start" -v volume="$volume" '
      function rand_unit() { state = (state * 16807) % 2147483647; return state / 2147483647 }
      BEGIN { state = seed; price = first }
      {
        open_price = price
        change = int((rand_unit() - 0.48) * 24) / 8
        if (price + change < 2) change = -change
        price += change
        high = (open_price > price ? open_price : price) + int(rand_unit() * 8) / 8
        low = (open_price < price ? open_price : price) - int(rand_unit() * 8) / 8
        shares = int(volume * (0.6 + rand_unit() * 0.8) / 100) * 100
        lines[NR] = sprintf("%s,16:05,%f,%f,%f,%f,%f,%d", $0, price, change, open_price, high, low, shares)
      }
      # Newest first, so the merge has to put them in order.
      END { for (i = NR; i >= 1; i--) print lines[i] }' >"$out/$symbol.QTS"
  (cd "$out" && "$track_tool" merge "$symbol" >/dev/null)
done <<'TRACKS'
AMD 1101 31.250 2400000
CSCO 2202 47.500 5100000
IBM 3303 128.750 4300000
MSFT 4404 84.125 6200000
SYBS 5505 22.375 900000
LOTS 6606 38.625 1500000
SYN 7707 12.875 700000
TRACKS
