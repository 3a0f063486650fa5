#!/usr/bin/env bash
# Time from process start to the first frame: a headless run without a script loads the
# content, builds the scene, runs one frame and exits. Prints the median of 21 runs.
set -euo pipefail
game=${1:-build/release/cauldron}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$game" --headless --data-dir "$data" >/dev/null  # warm the file cache
times=()
for _ in $(seq 21); do
  start=$(date +%s%N)
  "$game" --headless --data-dir "$data" >/dev/null
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start-up to first frame (headless): median $(( sorted[10] / 1000 )).$(( (sorted[10] % 1000) / 100 )) ms, min $(( sorted[0] / 1000 )) ms, max $(( sorted[20] / 1000 )) ms"
