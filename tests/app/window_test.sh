#!/usr/bin/env bash
# Opens the real window under a virtual X server, lets a few frames pass, screenshots it and
# checks that the screenshot shows the workshop.
set -euo pipefail
game=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/data"
cat > "$work/script.txt" <<SCRIPT
frames 5
wait 0.5
shot $work/window.png
echo window ok
SCRIPT
# The window runs on the dummy audio driver: the test machine has no sound card.
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$game" --script "$work/script.txt" --data-dir "$work/data" --size 540x960 > "$work/out.txt"
grep -q "window ok" "$work/out.txt"
python3 "$here/png_check.py" "$work/window.png" 540 960

# Fullscreen kept from an earlier start, where the display grants none (Xvfb has no window
# manager): the game stays laid out for the window it has, turns the setting off, says so, and
# the next start is a window again.
rm -rf "$work/data"
mkdir -p "$work/data"
printf '{"fullscreen": true}\n' > "$work/data/settings.json"
settings=Canvas/SettingsMenu/Window/Panel
cat > "$work/fullscreen.txt" <<SCRIPT
frames 5
wait 1.5
expect text Canvas/Flash/Banner/Message "This screen does not allow fullscreen."
shot $work/fullscreen.png
tap Canvas/TopBar/Settings
expect text $settings/Fullscreen/Label "Fullscreen: off"
tap $settings/Fullscreen
expect text $settings/Fullscreen/Label "Fullscreen: on"
wait 1.5
expect text $settings/Fullscreen/Label "Fullscreen: off"
echo refused ok
SCRIPT
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$game" --script "$work/fullscreen.txt" --data-dir "$work/data" --size 540x960 > "$work/out.txt"
grep -q "refused ok" "$work/out.txt"
python3 "$here/png_check.py" "$work/fullscreen.png" 540 960
grep -q '"fullscreen": false' "$work/data/settings.json"
