#!/usr/bin/env bash
# The Debian package as a user gets it: made by cpack from the build, its name, dependencies
# and contents, lintian without an error, the desktop entry, AppStream file and manual pages
# valid, and unpacked into a scratch root, from which quotara-track prints its version and
# exports a chart, the completion offers the folder's symbols, and quotara started under Xvfb
# in an empty folder finds its help library in the data folder.
# Usage: check_package.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/deb" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$scratch/deb/quotara_${version}_amd64.deb"
[ -f "$deb" ] || fail "no quotara_${version}_amd64.deb: $(ls "$scratch/deb")"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libcups2 libvterm0 libc6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in usr/bin/quotara usr/bin/quotara-track usr/libexec/quotara/quotara-start \
  usr/share/quotara/QUOTARA.HLP usr/share/quotara/captures/qtrack01.txt \
  usr/share/quotara/tracks/CSCO.QTS usr/share/quotara/tracks/IBM.QTS \
  usr/share/quotara/tracks/LOTS.QTS usr/share/quotara/tracks/SYN.QTS \
  usr/share/applications/quotara.desktop usr/share/metainfo/com.brightwell.Quotara.metainfo.xml \
  usr/share/icons/hicolor/48x48/apps/quotara.png usr/share/icons/hicolor/128x128/apps/quotara.png \
  usr/share/icons/hicolor/256x256/apps/quotara.png usr/share/icons/hicolor/scalable/apps/quotara.svg \
  usr/share/man/man1/quotara.1.gz usr/share/man/man1/quotara-track.1.gz \
  usr/share/bash-completion/completions/quotara-track usr/share/doc/quotara/copyright; do
  grep -qx "\./$path" <<<"$contents" || fail "the package lacks /$path"
done

lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 || { cat "$scratch/lintian.log"; fail "lintian"; }

root="$scratch/root"
dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/quotara.desktop" || fail "desktop entry"
grep -qx "Exec=/usr/libexec/quotara/quotara-start" "$root/usr/share/applications/quotara.desktop" ||
  fail "the entry does not start the launcher"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.brightwell.Quotara.metainfo.xml" \
  >"$scratch/appstream.log" 2>&1 || { cat "$scratch/appstream.log"; fail "appstreamcli"; }
for page in quotara quotara-track; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "manual page $page: $warnings"
done
file "$root/usr/bin/quotara" | grep -q ", stripped" || fail "quotara is not stripped"

track="$root/usr/bin/quotara-track"
[ "$("$track" --version)" = "quotara-track $version" ] || fail "quotara-track --version"
[ "$("$root/usr/bin/quotara" --version)" = "quotara $version" ] || fail "quotara --version"
folder="$scratch/folder"
mkdir -p "$folder"
cp "$root/usr/share/quotara/tracks/IBM.QTS" "$root/usr/share/quotara/tracks/SYN.QTS" "$folder"/
(cd "$folder" && "$track" chart --full --size 640x480 --out ibm.png IBM) || fail "chart export"
file "$folder/ibm.png" | grep -q "PNG image data, 640 x 480" || fail "ibm.png: $(file "$folder/ibm.png")"

# The launcher makes the working folder with the sample tracks once, and starts the program
# there (here only to print its version).
home="$scratch/home"
mkdir -p "$home"
[ "$(HOME="$home" "$root/usr/libexec/quotara/quotara-start" --version)" = "quotara $version" ] ||
  fail "the launcher did not start the program"
for symbol in CSCO IBM LOTS SYN; do
  [ -s "$home/Prodigy/$symbol.QTS" ] || fail "the launcher did not copy $symbol.QTS"
done
rm "$home/Prodigy/SYN.QTS"
HOME="$home" "$root/usr/libexec/quotara/quotara-start" --version >/dev/null
[ ! -e "$home/Prodigy/SYN.QTS" ] || fail "the launcher copied the tracks again"

# The completion: commands first, then the folder's symbols, then the options of the command.
completions=$(cd "$folder" && bash -c '
  source "$1"
  complete_words() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _quotara_track; echo "${COMPREPLY[*]}"; }
  complete_words quotara-track ch
  complete_words quotara-track chart ""
  complete_words quotara-track chart --
  complete_words quotara-track chart --period ""' _ "$root/usr/share/bash-completion/completions/quotara-track")
expected=$'chart\nIBM SYN\n--full --period --size --out\n3 5 10 21 30'
[ "$completions" = "$expected" ] || fail "completion gave: $completions"

# The program from the scratch root in an empty folder finds its help in the data folder:
# without it a "No help is available." box would come before the start-up logo.
export XDG_DATA_DIRS="$root/usr/share"
binary="$root/usr/bin/quotara"
# shellcheck source=../journey/journey_lib.sh
source "$here/../journey/journey_lib.sh"
start_program
[ ! -e "$work/QUOTARA.HLP" ] || fail "the help library was copied into the working folder"
if xdotool search --onlyvisible --name '^Quotara$' >/dev/null 2>&1; then
  import -window root "$out/package-help.png" 2>/dev/null || true
  fail "a box says there is no help"
fi
keys_to "$win" F3
ended_within 50 || fail "quotara did not end"
[ "$rc" = 0 ] || fail "quotara ended with $rc"
echo "package checks passed"
