#!/usr/bin/env bash
# CPU and memory of the game in a real window under Xvfb, as a player's machine would see them:
#   bench/window-load.sh GAME WxH idle [SECONDS]   the workshop standing still, nobody touching
#   bench/window-load.sh GAME WxH boil [SECONDS]   a brew boiling (bought, laid, left to boil)
# Prints the process's CPU (all threads, % of one core) over SECONDS after a short warm-up, and
# its peak resident memory (VmHWM). Needs xvfb-run.
set -euo pipefail
game=$(realpath "$1")
size=${2:-540x960}
mode=${3:-idle}
seconds=${4:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Past the guided tour of a first launch, which keeps the shop shut and draws over the scene.
args=(--size "$size" --data-dir "$work/data" --seed 1 --skip-tutorial)
if [ "$mode" = boil ]; then
  # Buys a Toad Eye and a Troll Moss and lays both (the alchemist throws the first before the
  # panel takes the next); then the brew boils.
  { cat "$(dirname "$0")/buy-and-lay.script"; echo "wait 600"; echo "quit"; } > "$work/boil.script"
  args+=(--script "$work/boil.script")
fi
w=${size%x*}
h=${size#*x}
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
xvfb-run -a -s "-screen 0 $((w + 100))x$((h + 100))x24" "$game" "${args[@]}" &
runner=$!
pid=""
for _ in $(seq 100); do
  pid=$(pgrep -n -P "$runner" -f "$game" || true)
  [ -z "$pid" ] && pid=$(pgrep -n -f "^$game --size $size --data-dir $work/data" || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || { echo "the game did not start"; exit 1; }
sleep "${WARMUP:-4}"  # start-up and, for a boil, the taps that begin it (WARMUP=12 for an idle past its quiet switch)
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
s0=$(date +%s%N)
sleep "$seconds"
t1=$(ticks)
s1=$(date +%s%N)
peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
kill "$pid" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
awk -v t=$((t1 - t0)) -v hz="$hz" -v ns=$((s1 - s0)) -v kb="$peak" -v m="$mode" -v s="$size" \
  'BEGIN { printf "%s %s: CPU %.1f %% of a core over %.0f s, peak memory %.0f MB\n", m, s, 100 * t / hz / (ns / 1e9), ns / 1e9, kb / 1024 }'
