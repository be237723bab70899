#!/usr/bin/env bash
# Checks that the program folders keep the layers the README's "Layers" table gives. The table
# is a graph: for each folder, exactly the folders it uses. Every quoted #include of a folder
# and every library it links must belong to the folder itself or to a folder its "uses" column
# names; every folder named there must really be included; a linked library must be one the
# folder includes from; and no folder may reach itself through the folders it uses. Exit 0
# when all is in order, 1 with the faults listed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

table=$(sed -n '/^## Layers/,/^## /p' README.md | grep '^| `')
folders=()
declare -A allowed
while IFS= read -r row; do
    folder=$(cut -d'|' -f2 <<<"$row" | grep -o '`[a-z]*/`' | tr -d '`/')
    uses=$(cut -d'|' -f4 <<<"$row")
    folders+=("$folder")
    allowed[$folder]=$(grep -o '`[a-z]*/`' <<<"$uses" | tr -d '`/' | tr '\n' ' ' || true)
done <<<"$table"
[ ${#folders[@]} -gt 0 ] || { echo "README has no Layers table"; exit 1; }

# The folder that holds a header, by its name (headers are found through the libraries' own
# folders, so names are unique across them). The layer keeps its public headers in one folder
# per service family; host/ and testkit/ are its own.
declare -A home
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
allows() { [[ " $1 ${allowed[$1]} " == *" $2 "* ]]; }
declare -A included
for folder in "${folders[@]}"; do
    [ "$folder" = platform ] && continue
    included[$folder]=" "
    while IFS=: read -r file _ include; do
        name=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$include")
        owner=${home[$(basename "$name")]:-}
        if [ -z "$owner" ] || [[ "$name" == */* ]]; then
            echo "$file: includes \"$name\", which no layer's folder holds"
            faults=1
        elif ! allows "$folder" "$owner"; then
            echo "$file: includes \"$name\" of $owner/, which $folder/ may not use"
            faults=1
        else
            included[$folder]+="$owner "
        fi
    done < <(grep -Hn '^#include "' "$folder"/*.cpp "$folder"/*.h 2>/dev/null || true)
    for used in ${allowed[$folder]}; do
        [[ "${included[$folder]}" == *" $used "* ]] ||
            { echo "README: $folder/ is said to use $used/, but includes nothing of it"; faults=1; }
    done
    for lib in $(sed -n '/target_link_libraries/,/)/p' "$folder/CMakeLists.txt" |
                 grep -o 'quotara_[a-z_]*' | sort -u); do
        target=${lib#quotara_}
        target=${target%_core}
        [ "$target" = testkit ] && { echo "$folder/CMakeLists.txt links the test kit"; faults=1; continue; }
        [ "$target" = "$folder" ] && continue
        if ! allows "$folder" "$target"; then
            echo "$folder/CMakeLists.txt: links $lib, which $folder/ may not use"
            faults=1
        elif [[ "${included[$folder]}" != *" $target "* ]]; then
            echo "$folder/CMakeLists.txt: links $lib, which $folder/ takes nothing from"
            faults=1
        fi
    done
done

# No cycles: a folder's uses, followed through theirs, never lead back to it.
declare -A state # 1 while being followed, 2 when done
visit() {
    local folder=$1 used
    state[$folder]=1
    for used in ${allowed[$folder]:-}; do
        [ -n "${allowed[$used]+set}" ] || continue
        case ${state[$used]:-0} in
        1) echo "README: $folder/ uses $used/, which uses $folder/ in turn"; faults=1 ;;
        0) visit "$used" ;;
        esac
    done
    state[$folder]=2
}
for folder in "${folders[@]}"; do
    [ "${state[$folder]:-0}" = 0 ] && visit "$folder"
done
exit $faults
