#!/usr/bin/env bash
# Installs what is missing, builds Quotara and starts it in a ready working folder (run/) that
# holds the help library, sample track files and sample captures to import.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target quotara quotara-track
work="$root/run"
mkdir -p "$work"
cp "$root"/data/QUOTARA.HLP "$work"/QUOTARA.HLP
# Sample tracks are copied once: the user's own imports into them are kept.
for f in "$root"/data/samples/*.QTS "$root"/data/samples/captures/*; do
  [ -e "$work/$(basename "$f")" ] || cp "$f" "$work"/
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
There is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so Quotara cannot open its
window. To run it under a virtual X server:
  xvfb-run -s '-screen 0 1024x768x24' scripts/run.sh
MSG
  exit 1
fi
cd "$work"
exec "$build/app/quotara" "$@"
