#!/usr/bin/env bash
# Start-up with a large potion inventory: writes a save holding N owned potions (default 1000,
# 10000 and 100000) with tools/many-potions-save.sh, then times a headless start (load, scene,
# one frame, quit) over it and reads the process's peak memory. Prints the median of 11 runs per
# size.
#   bench/inventory-start.sh [GAME [N...]]
set -euo pipefail
game=${1:-build/release/cauldron}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
save_tool="$(dirname "$game")/cauldron-save"
make_save="$(dirname "$0")/../tools/many-potions-save.sh"

peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

for n in "${sizes[@]}"; do
  dir="$work/n$n"
  "$make_save" "$game" "$n" "$dir"
  "$game" --headless --data-dir "$dir" >/dev/null  # warm the file cache
  times=()
  for _ in $(seq 11); do
    start=$(date +%s%N)
    "$game" --headless --data-dir "$dir" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  kib=$(peak_kib "$game" --headless --data-dir "$dir")
  "$save_tool" dump "$dir/save.gamesave" >"$dir/after.txt"
  owned=$(grep '^PotioneData.Count=' "$dir/after.txt" | cut -d= -f2)
  printf '%7d potions: start-up median %d.%d ms (min %d, max %d), peak memory %d.%d MiB, %s owned after\n' \
    "$n" $((sorted[5] / 1000)) $(((sorted[5] % 1000) / 100)) $((sorted[0] / 1000)) \
    $((sorted[10] / 1000)) $((kib / 1024)) $(((kib % 1024) * 10 / 1024)) "$owned"
done
