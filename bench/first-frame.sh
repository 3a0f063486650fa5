#!/usr/bin/env bash
# Start to first frame drawn, split into its stages (median of RUNS runs, in ms):
#   bench/first-frame.sh GAME WxH headless   on a bitmap, no display
#   bench/first-frame.sh GAME WxH window     in a real window under Xvfb (needs xvfb-run)
# process: exec to main (loading the libraries); renderer: the window or bitmap and its
# renderer; session: data folder, content, scene layout, nodes, start-up passes; frame: the first
# update and drawing, of which raster is rasterising pictures and present handing the frame to
# the display; total: exec to the first frame presented. CACHE=cold empties the raster cache
# before every run (a first start); the default, warm, keeps what the first run left there.
set -euo pipefail
game=$(realpath "${1:-build/release/cauldron}")
size=${2:-540x960}
mode=${3:-headless}
runs=${RUNS:-11}
cache=${CACHE:-warm}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=(--startup-times --size "$size" --data-dir "$work/data" --seed 1 --skip-tutorial)
[ "$mode" = headless ] && args+=(--headless)
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 XDG_CACHE_HOME="$work/cache"
cat > "$work/runs.sh" <<SCRIPT
set -e
"$game" ${args[*]} >/dev/null  # the first start of a data folder makes its save; warm the file cache
for _ in \$(seq $runs); do
  [ "$cache" = cold ] && rm -rf "$work/cache"
  launched=\$(date +%s%N)
  line=\$("$game" ${args[*]})
  ended=\$(date +%s%N)
  echo "\$line launched-ns=\$launched ended-ns=\$ended"
done
SCRIPT
if [ "$mode" = window ]; then
  w=${size%x*}
  h=${size#*x}
  xvfb-run -a -s "-screen 0 $((w + 100))x$((h + 100))x24" bash "$work/runs.sh" > "$work/lines"
else
  bash "$work/runs.sh" > "$work/lines"
fi
python3 - "$work/lines" "$mode $cache" "$size" <<'PY'
import statistics, sys
rows = []
for line in open(sys.argv[1]):
    fields = dict(f.split('=') for f in line.split()[1:])
    row = {k: float(v) for k, v in fields.items() if not k.endswith('-ns')}
    row['process'] = (int(fields['main-at-ns']) - int(fields['launched-ns'])) / 1e6
    row['total'] += row['process']
    row['exit'] = (int(fields['ended-ns']) - int(fields['launched-ns'])) / 1e6 - row['total']
    rows.append(row)
keys = ['process', 'renderer', 'session', 'content', 'layout', 'build', 'start', 'frame', 'raster',
        'rasters', 'present', 'total', 'exit']
med = {k: statistics.median(r[k] for r in rows) for k in keys}
print(f"first frame, {sys.argv[2]} {sys.argv[3]} (median of {len(rows)}, ms): " +
      ", ".join(f"{k} {med[k]:.0f}" if k == 'rasters' else f"{k} {med[k]:.1f}" for k in keys))
PY
