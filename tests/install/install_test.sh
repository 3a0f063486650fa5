#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the installed game headless from another
# folder, then again after the whole prefix has moved, and once more with the game's files
# named on the command line; checks the menu entry with desktop-file-validate.
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work/elsewhere" "$work/save"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/cauldron bin/cauldron-save share/cauldron/data/recipes.json \
         share/cauldron/assets/sprites/potions/flask_round.svg \
         share/applications/cauldron.desktop share/icons/hicolor/scalable/apps/cauldron.svg; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
if [ -L "$prefix/share/cauldron/data" ] || [ -L "$prefix/share/cauldron/assets" ]; then
  echo "the installed data must be copies, not links into the build tree"; exit 1
fi
desktop-file-validate "$prefix/share/applications/cauldron.desktop"
grep -q '^Exec=cauldron$' "$prefix/share/applications/cauldron.desktop"
# The icon is the flask in the game's colours, with none of the sprite's swap colours left.
if grep -qi 'ff00ff' "$prefix/share/icons/hicolor/scalable/apps/cauldron.svg"; then
  echo "the icon still carries the sprite's placeholder colour"; exit 1
fi

# A short scenario that draws (so pictures and fonts must be found) and checks the scene.
cat > "$work/look.script" <<'SCRIPT'
wait 0.5
expect shown Canvas
shot look.png
quit
SCRIPT

play() {  # play BINARY [ARGS...]: the scenario from the elsewhere folder, must leave a picture
  local game=$1
  shift
  rm -f "$work/elsewhere/look.png"
  (cd "$work/elsewhere" && "$game" --headless --seed 1 --script "$work/look.script" \
     --data-dir "$work/save" "$@")
  [ -s "$work/elsewhere/look.png" ] || { echo "no screenshot from $game $*"; exit 1; }
}

play "$prefix/bin/cauldron"
(cd "$work/elsewhere" && "$prefix/bin/cauldron" --headless --data-dir "$work/save")

# A relocated copy: the whole prefix moved somewhere else still finds its files.
mv "$prefix" "$work/moved"
play "$work/moved/bin/cauldron"

# A lone executable finds nothing beside it, says so and where to point it.
mkdir -p "$work/lone"
cp "$work/moved/bin/cauldron" "$work/lone/"
set +e
message=$(cd "$work/elsewhere" && "$work/lone/cauldron" --headless --data-dir "$work/save" 2>&1)
status=$?
set -e
[ "$status" -ne 0 ] || { echo "a game without its files started anyway"; exit 1; }
echo "$message" | grep -q -- "--resources" || { echo "unhelpful message: $message"; exit 1; }
play "$work/lone/cauldron" --resources "$work/moved/share/cauldron"

"$work/moved/bin/cauldron" --version | grep -Eq '^cauldron [0-9]+\.[0-9]+\.[0-9]+$'
"$work/moved/bin/cauldron-save" --version | grep -Eq '^cauldron-save [0-9]+\.[0-9]+\.[0-9]+$'
echo "installed, relocated and pointed-at games all started"
