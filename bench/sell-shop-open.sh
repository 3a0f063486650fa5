#!/usr/bin/env bash
# The sell shop over a large potion inventory: writes saves of N owned potions (default 0, 1000,
# 10000 and 100000) with tools/many-potions-save.sh, plays a script headless that opens the sell shop,
# sells the first potion, drags the list's bar half-way down and quits, and times each step by
# the script's echo lines (a tap is the click and the frame after it; the drag is 8 frames). Prints the medians of 11 runs per size and the peak memory of
# such a run beside that of a run that only starts and quits.
#   bench/sell-shop-open.sh [GAME [N...]]
set -euo pipefail
game=${1:-build/release/cauldron}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(0 1000 10000 100000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_save="$(dirname "$0")/../tools/many-potions-save.sh"

rows=Canvas/SellShop/Window/Panel/List/Content
cat >"$work/quit.script" <<END
quit
END
cat >"$work/open.script" <<END
echo start
tap Canvas/Menu/Sell
echo opened
quit
END
cat >"$work/sell.script" <<END
echo start
tap Canvas/Menu/Sell
echo opened
tap $rows/Health Potion/Button
echo menu
tap $rows/Health Potion/SellMenu/Sell
echo sold
frames 1
echo frame
drag Canvas/SellShop/Window/Panel/Scroll 0.5
echo dragged
quit
END

# Milliseconds between the echo lines named, from one run.
stamps() {
  "$game" --headless --script "$1" --data-dir "$2" |
    perl -MTime::HiRes=time -ne 'chomp; printf "%s %.3f\n", $_, time * 1000'
}
between() { awk -v a="$2" -v b="$3" '$1 == a { t = $2 } $1 == b { printf "%.3f\n", $2 - t }' "$1"; }
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] }'; }
peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

for n in "${sizes[@]}"; do
  dir="$work/n$n"
  "$make_save" "$game" "$n" "$dir"
  script="$work/sell.script"
  [ "$n" -gt 0 ] || script="$work/open.script"
  : >"$work/open.ms"
  : >"$work/sell.ms"
  : >"$work/frame.ms"
  : >"$work/drag.ms"
  for i in $(seq 12); do
    rm -rf "$dir.run" && cp -R "$dir" "$dir.run"
    stamps "$script" "$dir.run" >"$work/stamps"
    [ "$i" -gt 1 ] || continue  # the first run warms the file cache
    between "$work/stamps" start opened >>"$work/open.ms"
    between "$work/stamps" menu sold >>"$work/sell.ms"
    between "$work/stamps" sold frame >>"$work/frame.ms"
    between "$work/stamps" frame dragged >>"$work/drag.ms"
  done
  rm -rf "$dir.run" && cp -R "$dir" "$dir.run"
  base=$(peak_kib "$game" --headless --script "$work/quit.script" --data-dir "$dir.run")
  rm -rf "$dir.run" && cp -R "$dir" "$dir.run"
  peak=$(peak_kib "$game" --headless --script "$script" --data-dir "$dir.run")
  line=$(printf '%7d potions: open %s ms' "$n" "$(median <"$work/open.ms")")
  if [ "$n" -gt 0 ]; then
    owned=$("$(dirname "$game")/cauldron-save" dump "$dir.run/save.gamesave" |
      grep '^PotioneData.Count=' | cut -d= -f2)
    line+=$(printf ', sell %s ms, next frame %s ms, drag half-way %s ms, %s owned after' \
      "$(median <"$work/sell.ms")" "$(median <"$work/frame.ms")" "$(median <"$work/drag.ms")" \
      "$owned")
  fi
  echo "$line, peak memory $(mib "$peak") MiB (start and quit: $(mib "$base") MiB)"
done
