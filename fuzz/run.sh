#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer and
# runs each for SECONDS (default 60) from its seeds. New inputs go to build-fuzz/corpus/.
# Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$root/scripts/setup.sh"
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DQUOTARA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DQUOTARA_BENCH=OFF >/dev/null
targets=(fuzz_capture_text fuzz_capture_csv fuzz_track_merge fuzz_track_load fuzz_profile fuzz_key_file
  fuzz_terminal)
ninja -C "$build" "${targets[@]}"
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  # The profile reader also gets long inputs (and its 0xFF inputs stand for far longer files).
  max_len=4096
  [ "$t" = fuzz_profile ] && max_len=65536
  "$build/fuzz/$t" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 \
    -artifact_prefix="$build/" \
    "$build/corpus/$t" "$root/fuzz/corpus/$t"
done
