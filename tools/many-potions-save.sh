#!/usr/bin/env bash
# Writes a data folder whose save holds N owned potions, for benchmarks and tests of large
# inventories: a new game's save and settings as GAME writes them, with the potions cycling
# through five recipes, seven values (10 to 16) and the four qualities (potion i: recipe i mod 5,
# value 10 + i mod 7, quality 1 + i mod 4). `cauldron-save` beside GAME writes the file.
# Optionally the potion at INDEX is of the recipe NAME instead, a potion easy to find again.
#   tools/many-potions-save.sh GAME N DIR [INDEX NAME]
set -euo pipefail
if [ $# -ne 3 ] && [ $# -ne 5 ]; then
  echo "usage: $0 GAME N DIR [INDEX NAME]" >&2
  exit 2
fi
game=$1
n=$2
dir=$3
odd_index=${4:--1}
odd_name=${5:-}
save_tool="$(dirname "$game")/cauldron-save"
new=$(mktemp -d)
trap 'rm -rf "$new"' EXIT

"$game" --headless --data-dir "$new/data" >/dev/null
"$save_tool" dump "$new/data/save.gamesave" >"$new/new.txt"
names=("Health Potion" "Sleeping Draught" "Swamp Tonic" "Fire Breath Elixir" "Owl's Sight")
awk -v n="$n" -v list="$(printf '%s|' "${names[@]}")" -v odd="$odd_index" -v oddName="$odd_name" '
  BEGIN { split(list, names, "|") }
  /^PotioneData.Count=/ {
    print "PotioneData.Count=" n
    for (i = 0; i < n; ++i) {
      printf "PotioneData[%d].Name=\"%s\"\n", i, i == odd ? oddName : names[i % 5 + 1]
      printf "PotioneData[%d].Price=%d\n", i, 10 + i % 7
      printf "PotioneData[%d].QualityLvl=%d\n", i, 1 + i % 4
    }
    next
  }
  { print }' "$new/new.txt" >"$new/save.txt"
mkdir -p "$dir"
"$save_tool" write "$new/save.txt" "$dir/save.gamesave"
cp "$new/data/prefs.json" "$dir/"
