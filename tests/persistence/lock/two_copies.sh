#!/usr/bin/env bash
# Two copies of the game on one data folder. Started together, one holds the workshop and plays;
# the other says the workshop is open elsewhere and writes nothing, so the files are exactly
# those of the winner playing alone. A holder killed with SIGKILL leaves the folder free for
# the next start, and the save tool will not write under a game that holds it.
# Usage: two_copies.sh GAME SAVE-TOOL WORK
set -euo pipefail
game=$1
tool=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
# Each copy buys something else, then steps through game time that takes it a while of real
# time, so that the two runs surely overlap.
for item in "Troll Moss" "Bat Wing"; do
  cat >"$work/${item// /_}.script" <<SCRIPT
tap Canvas/Menu/Shop
tap Canvas/IngredientShop/Window/Panel/List/Content/$item/Button
tap Canvas/IngredientShop/Window/Panel/Detail/Buttons/Buy
tap Canvas/IngredientShop/Window/Panel/Close
wait 120
quit
SCRIPT
done
script_of() {  # RUN
  if [ "$1" = a ]; then echo "$work/Troll_Moss.script"; else echo "$work/Bat_Wing.script"; fi
}
play() {  # FOLDER RUN
  "$game" --headless --seed 1 --skip-tutorial --script "$(script_of "$2")" --data-dir "$1" \
    --log "$work/$2.log" >"$work/$2.out" 2>"$work/$2.err"
}
# What the files hold, less the wall-clock times that two runs cannot share.
state() {  # FOLDER
  "$tool" dump "$1/save.gamesave"
  grep -v -e removeBuyCapTick "$1/prefs.json"
  ls "$1"
}

# Each copy alone, for what the files hold when it wins.
for run in a b; do
  mkdir "$work/alone-$run"
  play "$work/alone-$run" "$run"
  state "$work/alone-$run" >"$work/alone-$run.state"
done

mkdir "$work/shared"
set +e
play "$work/shared" a &
a=$!
play "$work/shared" b &
b=$!
wait $a; status_a=$?
wait $b; status_b=$?
set -e
locked=()
for run in a b; do
  if grep -q "This workshop is already open in another window" "$work/$run.err"; then
    locked+=("$run")
  fi
done
if [ "${#locked[@]}" -ne 1 ]; then
  echo "expected exactly one copy locked out, found ${#locked[@]} (status a=$status_a b=$status_b)"
  cat "$work"/a.err "$work"/b.err
  exit 1
fi
winner=$([ "${locked[0]}" = a ] && echo b || echo a)
winner_status=$([ "$winner" = a ] && echo $status_a || echo $status_b)
[ "$winner_status" -eq 0 ] || { echo "the copy that held the workshop failed"; cat "$work/$winner.err"; exit 1; }
state "$work/shared" >"$work/shared.state"
if ! diff -u "$work/alone-$winner.state" "$work/shared.state"; then
  echo "the files differ from those of the winner playing alone"
  exit 1
fi

# A holder killed outright: the kernel lets go of its lock, and the next start plays.
mkdir "$work/killed"
"$game" --headless --seed 1 --skip-tutorial --script "$work/Troll_Moss.script" \
  --data-dir "$work/killed" >/dev/null 2>&1 &
holder=$!
held=0
for _ in $(seq 1 200); do
  if [ -e "$work/killed/workshop.lock" ] && ! flock -n "$work/killed/workshop.lock" true; then
    held=1
    break
  fi
  sleep 0.02
done
[ $held = 1 ] || { kill -KILL $holder; echo "the game never held its lock file"; exit 1; }
# Nor does the save tool write a save under a game that plays on it.
"$tool" dump "$work/alone-a/save.gamesave" >"$work/dump.txt"
if "$tool" write "$work/dump.txt" "$work/killed/save.gamesave" 2>"$work/tool.err"; then
  kill -KILL $holder
  echo "the save tool wrote into a workshop the game had open"
  exit 1
fi
grep -q "the game has this workshop open" "$work/tool.err"
kill -KILL $holder
wait $holder 2>/dev/null || true
play "$work/killed" a
if grep -q "already open" "$work/a.err"; then
  echo "the lock outlived the process that held it"
  exit 1
fi
echo "two copies: one played, the other wrote nothing; a killed holder left the folder free"
