#!/usr/bin/env bash
# Checks that the program folders keep the layers the README's "Layers" table gives: every
# quoted #include of a folder and every library it links belongs to the folder itself or to a
# folder its "may use" column names. Exit 0 when all is in order, 1 with the faults listed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

table=$(sed -n '/^## Layers/,/^## /p' README.md | grep '^| `')
folders=()
declare -A allowed
while IFS= read -r row; do
    folder=$(cut -d'|' -f2 <<<"$row" | grep -o '`[a-z]*/`' | tr -d '`/')
    uses=$(cut -d'|' -f4 <<<"$row")
    list=""
    if grep -q 'everything above' <<<"$uses"; then
        list="${folders[*]}"
    else
        list=$(grep -o '`[a-z]*/`' <<<"$uses" | tr -d '`/' | tr '\n' ' ' || true)
    fi
    folders+=("$folder")
    allowed[$folder]="$folder $list"
done <<<"$table"
[ ${#folders[@]} -gt 0 ] || { echo "README has no Layers table"; exit 1; }

# The folder that holds a header, by its name (headers are found through the libraries' own
# folders, so names are unique across them).
declare -A home
# The layer keeps its public headers in one folder per service family; host/ and testkit/ are
# its own.
for folder in "${folders[@]}"; do
    for header in "$folder"/*.h; do
        [ -e "$header" ] && home[$(basename "$header")]=$folder
    done
done
for header in platform/*/*.h; do
    case $header in platform/host/* | platform/testkit/*) continue ;; esac
    home[$(basename "$header")]=platform
done

faults=0
allows() { [[ " ${allowed[$1]} " == *" $2 "* ]]; }
for folder in "${folders[@]}"; do
    [ "$folder" = platform ] && continue
    while IFS=: read -r file _ include; do
        name=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$include")
        owner=${home[$(basename "$name")]:-}
        if [ -z "$owner" ] || [[ "$name" == */* ]]; then
            echo "$file: includes \"$name\", which no layer's folder holds"
            faults=1
        elif ! allows "$folder" "$owner"; then
            echo "$file: includes \"$name\" of $owner/, which $folder/ may not use"
            faults=1
        fi
    done < <(grep -Hn '^#include "' "$folder"/*.cpp "$folder"/*.h 2>/dev/null || true)
    for lib in $(sed -n '/target_link_libraries/,/)/p' "$folder/CMakeLists.txt" |
                 grep -o 'quotara_[a-z_]*' | sort -u); do
        target=${lib#quotara_}
        target=${target%_core}
        [ "$target" = testkit ] && { echo "$folder/CMakeLists.txt links the test kit"; faults=1; continue; }
        if [ "$target" != "$folder" ] && ! allows "$folder" "$target"; then
            echo "$folder/CMakeLists.txt: links $lib, which $folder/ may not use"
            faults=1
        fi
    done
done
exit $faults
