#!/usr/bin/env bash
# Prints which src/ folder includes which ("folder -> the folders it includes"), and fails when an
# include breaks the floors below: a folder includes only folders of lower floors, so no two
# folders of one floor (the screens) include each other and nothing includes upwards.
set -euo pipefail
cd "$(dirname "$0")/.."

# Lowest first; folders on one line share a floor.
floors=(
  "platform/core"
  "platform/crypto platform/xml platform/net"
  "platform/ui"
  "platform/kits"
  "platform/map"
  "service/records util service/ledger"
  "service/form service/soap"
  "service/clients"
  "shared navigation"
  "accounts tracking replay commands devices"
  "app"
  "shell"
)

declare -A floor_of
for i in "${!floors[@]}"; do
  for folder in ${floors[$i]}; do floor_of[$folder]=$i; done
done

# "folder included-folder" for every include that crosses folders, once each.
edges="$(
  find src -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
    from="$(dirname "${file#src/}")"
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)\/[^/"]*".*/\1/p' "$file" |
      while read -r to; do if [ "$to" != "$from" ]; then echo "$from $to"; fi; done
  done | sort -u
)"

status=0
for folder in $(find src -name '*.h' -o -name '*.cpp' | xargs -n1 dirname | sed 's|^src/||' | sort -u); do
  targets="$(awk -v f="$folder" '$1 == f { printf " %s", $2 }' <<<"$edges")"
  echo "$folder ->${targets:- (nothing)}"
  if [ -z "${floor_of[$folder]+set}" ]; then
    echo "  not on a floor: add src/$folder to the floors in $0" >&2
    status=1
    continue
  fi
  for to in $targets; do
    if [ -z "${floor_of[$to]+set}" ] || [ "${floor_of[$to]}" -ge "${floor_of[$folder]}" ]; then
      echo "  src/$folder must not include src/$to (not below it)" >&2
      status=1
    fi
  done
done
exit $status
