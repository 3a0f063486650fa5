#!/usr/bin/env bash
# Plays one scenario script headless on a fresh data folder, as CTest runs every tests/**/*.script:
# the script's expect lines are its checks. When NAME.dump sits beside NAME.script, every line
# of it (blank lines and # comments aside) must also be in the save tool's dump of the save
# file the run leaves behind. When a NAME.data folder sits beside NAME.script, its files are
# the data folder's first contents: a workshop as a player left it, for a script to start from.
# A NAME.setup beside it is run instead as `NAME.setup GAME DATA-FOLDER` to write such contents
# when they are too large to keep (a save of thousands of potions). A NAME.args beside it holds
# further options for the game, one a line (`--ads house`, for a script that plays the ads).
# A NAME.resources beside it is run as `bash NAME.resources DIR` on a copy of the game's data/
# and assets/ in DIR, which the game then plays instead (--resources): content of the tests'
# own, such as a visitor the game does not ship.
set -euo pipefail
game=$1
save_tool=$2
script=$3
work=$4
rm -rf "$work"
mkdir -p "$work/data"
seed="${script%.script}.data"
if [ -d "$seed" ]; then
  cp -R "$seed/." "$work/data/"
fi
setup="${script%.script}.setup"
if [ -f "$setup" ]; then
  bash "$setup" "$game" "$work/data"
fi
cd "$work"
set +e
# A first launch runs the guided tour; scripts start past it unless they live in a folder
# named tutorial/, which plays the tour itself.
skip=(--skip-tutorial)
case "$script" in */tutorial/*) skip=() ;; esac
extra=()
resources="${script%.script}.resources"
if [ -f "$resources" ]; then
  root="$(cd "$(dirname "$0")/../.." && pwd)"
  mkdir -p "$work/resources"
  cp -R "$root/data" "$root/assets" "$work/resources/"
  bash "$resources" "$work/resources"
  extra+=(--resources "$work/resources")
fi
args="${script%.script}.args"
if [ -f "$args" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in ''|'#'*) continue ;; esac
    read -r -a words <<< "$line"
    extra+=("${words[@]}")
  done < "$args"
fi
"$game" --headless --seed 1 --script "$script" --data-dir "$work/data" --log "$work/log.txt" \
  "${skip[@]}" "${extra[@]}"
status=$?
set -e
if [ "$status" -ne 0 ]; then
  echo "the game stopped with status $status; the last lines of its debug log ($work/log.txt):"
  tail -n 15 "$work/log.txt" || true
  exit 1
fi
dump_expect="${script%.script}.dump"
if [ -f "$dump_expect" ]; then
  "$save_tool" dump "$work/data/save.gamesave" > "$work/save.dump"
  missing=0
  while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in ''|'#'*) continue ;; esac
    if ! grep -qxF -- "$line" "$work/save.dump"; then
      echo "not in the save's dump: $line"
      missing=1
    fi
  done < "$dump_expect"
  if [ "$missing" -ne 0 ]; then
    echo "the dump ($work/save.dump):"
    cat "$work/save.dump"
    exit 1
  fi
fi
