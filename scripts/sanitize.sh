#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in its own build folder
# (build-sanitize/) and runs every test with ctest. Any finding fails the run. Arguments go to
# ctest (for example -R Queue). SANITIZE_JOBS sets the parallelism (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="$root/build-sanitize"
jobs=${SANITIZE_JOBS:-$(nproc)}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$build" -j"$jobs"

# System libraries that keep what they allocate for the life of the process: fontconfig's
# caches and the D-Bus connection Qt opens under X. Nothing of our own is suppressed.
cat >"$build/lsan.supp" <<'SUPP'
leak:libfontconfig.so
leak:libdbus-1.so
SUPP
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$build/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
cd "$build"
if [ $# -gt 0 ]; then
  exec ctest --output-on-failure -j"$jobs" "$@"
fi
# The journeys time the program's exit, which the leak check lengthens: they run on their own,
# after the rest, so that the load of the other tests does not add to it.
status=0
ctest --output-on-failure -j"$jobs" -E '^journey_' || status=$?
ctest --output-on-failure -R '^journey_' || status=$?
exit "$status"
