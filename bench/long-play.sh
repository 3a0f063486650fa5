#!/usr/bin/env bash
# Memory of the game through a long session of play in a real window under Xvfb:
#   bench/long-play.sh GAME WxH MINUTES
# GAME is meant to be the release build. The game plays a loop, over and over: buy two
# ingredients, lay them, boil, take the potion, sell it, open and close every panel (quests,
# recipe book, achievements, boil parts, settings, the thermometer, played once), then stand
# still a few seconds. The wall clock moves an hour a loop so shop prices fall back, and the
# developer key K tops the wallet up now and then, so the loop never runs out of coins.
# Every SAMPLE seconds (default 5) it reads VmRSS and VmHWM; at the end it prints start, peak
# (VmHWM) and end, and a time series of about a dozen rows. All samples go to the CSV file
# CSV (default long-play-WxH.csv in the current folder): seconds,rss_kb,hwm_kb,loops.
# A line of the loop that fails (a tap on a node that is not there, say) ends the game with a
# non-zero status; the bench then fails loudly with the game's last words, so a stuck loop can
# never pass for a quiet one.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 GAME WxH MINUTES" >&2; exit 64; }
game=$(realpath "$1")
size=$2
minutes=$3
sample=${SAMPLE:-5}
csv=$(realpath -m "${CSV:-long-play-$size.csv}")
work=$(mktemp -d)
runner=""
cleanup() {
  [ -n "$runner" ] && kill "$runner" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Buys a Toad Eye and a Troll Moss and lays both (the alchemist throws the first before the
# panel takes the next), as the boil of bench/window-load.sh does.
body="clock +1h
$(cat "$(dirname "$0")/buy-and-lay.script")
wait 22
tap Canvas/Brewing/Result
tap Canvas/Menu/Sell
tap Canvas/SellShop/Window/Panel/List/Content/Swamp Tonic/Button
tap Canvas/SellShop/Window/Panel/List/Content/Swamp Tonic/SellMenu/Sell
tap Canvas/SellShop/Window/Panel/Close
tap Canvas/Menu/Quests
wait 1
tap Canvas/Quests/Window/Panel/Close
tap Canvas/Menu/Recipes
wait 1
tap Canvas/RecipeBook/Window/Panel/Close
tap Canvas/Menu/Achievements
wait 1
tap Canvas/Achievements/Window/Panel/Close
tap Canvas/TopBar/BoilParts/Add
wait 1
tap Canvas/BoilPartsMenu/Window/Panel/Close
tap Canvas/TopBar/Settings
wait 1
tap Canvas/SettingsMenu/Window/Panel/Close
tap Canvas/Thermometer/Folded
tap Canvas/Thermometer/Panel/Start
drag Canvas/Thermometer/Panel/Plaque/Glass 0.7
wait 1
tap Canvas/Thermometer/Panel/Stop
tap Canvas/Thermometer/Panel/Close
wait 5"
# A loop takes about 45 s; twice as many loops as the run can use, so it never runs dry.
loops=$((minutes * 60 / 22 + 10))
{
  for ((i = 1; i <= loops; i++)); do
    # A loop costs 44 coins and sells for 33 to 57; a thousand coins every 40 loops keeps the
    # wallet far from empty (and adds one boil part each time: four are not yet an upgrade).
    ((i % 40 == 1)) && echo "key K"
    echo "echo loop $i"
    echo "$body"
  done
  echo "quit"
} > "$work/long.script"

w=${size%x*}
h=${size#*x}
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
xvfb-run -a -s "-screen 0 $((w + 100))x$((h + 100))x24" "$game" --size "$size" \
  --data-dir "$work/data" --seed 1 --skip-tutorial --ads off --dev-keys \
  --script "$work/long.script" > "$work/out.log" 2>&1 &
runner=$!
pid=""
for _ in $(seq 100); do
  pid=$(pgrep -n -f "^$game --size $size --data-dir $work/data" || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || { echo "the game did not start"; cat "$work/out.log"; exit 1; }
start=$(date +%s)
sleep 1  # past the exec, so the first sample is the game's own start-up

echo "seconds,rss_kb,hwm_kb,loops" > "$csv"
deadline=$((start + minutes * 60))
first_rss=""
while :; do
  now=$(date +%s)
  status=$(cat "/proc/$pid/status" 2>/dev/null || true)
  if [ -z "$status" ]; then
    rc=0
    wait "$runner" || rc=$?
    runner=""
    echo "FAILED: the game ended after $((now - start)) s of $((minutes * 60)) (exit status $rc)," \
      "at loop $(grep -c '^loop ' "$work/out.log" || true); its last lines:" >&2
    tail -n 15 "$work/out.log" >&2
    exit 1
  fi
  rss=$(awk '/^VmRSS/ {print $2}' <<< "$status")
  hwm=$(awk '/^VmHWM/ {print $2}' <<< "$status")
  done_loops=$(grep -c '^loop ' "$work/out.log" || true)
  [ -z "$first_rss" ] && first_rss=$rss
  echo "$((now - start)),$rss,$hwm,$done_loops" >> "$csv"
  [ "$now" -ge "$deadline" ] && break
  sleep "$sample"
done
kill "$pid" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
runner=""

awk -F, -v size="$size" -v csv="$csv" '
  BEGIN { n = 0 }
  NR == 1 { next }
  { t[n] = $1; r[n] = $2; p[n] = $3; l[n] = $4; n++ }
  END {
    printf "long play %s: %d s, %d loops; resident %.1f MB at the start, peak %.1f MB (VmHWM), %.1f MB at the end\n",
      size, t[n - 1], l[n - 1], r[0] / 1024, p[n - 1] / 1024, r[n - 1] / 1024
    printf "%8s %10s %10s %6s\n", "seconds", "rss MB", "peak MB", "loops"
    step = int((n + 11) / 12); if (step < 1) step = 1
    for (i = 0; i < n; i += step) printf "%8d %10.1f %10.1f %6d\n", t[i], r[i] / 1024, p[i] / 1024, l[i]
    if ((n - 1) % step) printf "%8d %10.1f %10.1f %6d\n", t[n - 1], r[n - 1] / 1024, p[n - 1] / 1024, l[n - 1]
    printf "every sample: %s\n", csv
  }' "$csv"
