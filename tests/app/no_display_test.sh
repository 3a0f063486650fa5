#!/usr/bin/env bash
# A window start with no display to show it on: SDL would fall back to its offscreen driver and
# the game would run unseen until killed. It stops at once with the clear line instead, unless
# the player asked for such a driver.
set -euo pipefail
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work/data"
printf 'frames 2\necho ran\nquit\n' > "$work/script.txt"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 60 "$game" --script "$work/script.txt" --data-dir "$work/data" \
  > "$work/out.txt" 2> "$work/err.txt"
status=$?
set -e
if [ "$status" -ne 1 ] || grep -q ran "$work/out.txt"; then
  echo "with no display the game ran on (status $status):"
  cat "$work/out.txt" "$work/err.txt"
  exit 1
fi
if ! grep -q '^cannot open the window: .* (try --headless)$' "$work/err.txt"; then
  echo "with no display the game did not say why it stopped:"
  cat "$work/err.txt"
  exit 1
fi
# Asked for by name, the offscreen driver is the player's choice.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout 60 "$game" --script "$work/script.txt" --data-dir "$work/data" > "$work/out.txt"
grep -q ran "$work/out.txt"
