#!/usr/bin/env bash
# Runs the test command on a fresh Debian 12 system made with debootstrap (root only), so that
# a package missing from scripts/setup.sh shows up. Usage: scripts/fresh-debian-check.sh [DIR]
# debootstrap takes its own default mirror; DEBIAN_MIRROR names another one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-/tmp/quotara-debian12}
[ "$(id -u)" -eq 0 ] || { echo "run as root: debootstrap and chroot need it"; exit 2; }
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
[ -x "$target/bin/bash" ] ||
  debootstrap --variant=minbase bookworm "$target" ${DEBIAN_MIRROR:+"$DEBIAN_MIRROR"}
mount -t proc proc "$target/proc"
mount --rbind /dev "$target/dev"
mount -t tmpfs tmpfs "$target/tmp"
trap 'umount -R "$target/dev"; umount "$target/proc" "$target/tmp"' EXIT
cp /etc/resolv.conf "$target/etc/"
rm -rf "$target/root/quotara"
git clone -q "$root" "$target/root/quotara"
chroot "$target" /bin/bash -c 'cd /root/quotara && CI=true bash .ci/run'
