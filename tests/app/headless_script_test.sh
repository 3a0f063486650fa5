#!/usr/bin/env bash
# A scenario runs headless to its end; a bad one stops at its line with status 2.
set -euo pipefail
game=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/data"

cat > "$work/good.txt" <<SCRIPT
# a player's bug report could look like this
echo start
frames 3
wait 1.5
key Space
shot $work/headless.png
echo done
expect text Canvas/Menu/Shop/Caption "Shop"   # the button's caption
tap Canvas/Menu/Shop
expect shown Canvas/IngredientShop/Window
expect log "/20"   # the date of the price timer's first time stamp
tap Canvas/IngredientShop/Window/Panel/Close
clock +3h
restart
echo again
expect coins 7 500
tap Canvas/Menu/Shop
expect log "/20"
quit
echo never
SCRIPT
# Past the guided tour, which would keep the shop shut on this first launch.
"$game" --headless --seed 7 --script "$work/good.txt" --data-dir "$work/data" \
  --log "$work/good.log" --skip-tutorial > "$work/good.out"
diff <(printf 'start\ndone\nagain\n') "$work/good.out"
# The restarted game's log goes on after the first one's.
[ "$(grep -c "/20" "$work/good.log")" -ge 2 ]
python3 "$here/png_check.py" "$work/headless.png" 540 960

expect_error() {  # script text, expected message
  printf '%s\n' "$1" > "$work/bad.txt"
  set +e
  "$game" --headless --script "$work/bad.txt" --data-dir "$work/data" > /dev/null 2> "$work/bad.err"
  status=$?
  set -e
  if [ "$status" -ne 2 ]; then echo "expected status 2, got $status for: $1"; exit 1; fi
  if ! grep -qF "$2" "$work/bad.err"; then
    echo "expected \"$2\" in:"; cat "$work/bad.err"; exit 1
  fi
}
expect_error $'frames 1\nwiat 3' 'line 2: unknown command "wiat"'
expect_error $'wait soon' 'line 1: wait needs a number of seconds'
expect_error $'frames 1\ntap Canvas/NoSuchThing' 'line 2: no node at Canvas/NoSuchThing'
expect_error $'tap Canvas/Brewing/Result' 'line 1: node Canvas/Brewing/Result is hidden'
expect_error $'tap World/Background' 'has nothing to tap'
expect_error $'shot picture.jpg' 'line 1: shot needs a file name ending in .png'
expect_error $'clock 90' 'line 1: clock needs a time to move by'
expect_error $'restart now' 'line 1: restart takes nothing after it'
expect_error $'expect seen Canvas' 'line 1: unknown check "seen"'
expect_error $'expect text Canvas/Menu/Shop/Label Shop' 'line 1: expect text needs a path and a text in double quotes'
expect_error $'expect coins many' 'line 1: expect coins needs whole numbers'

# A check that does not hold names its line and what it found instead.
expect_error $'frames 1\nexpect shown Canvas/Brewing/Result' \
  'line 2: expected Canvas/Brewing/Result shown, but it is hidden'
expect_error $'expect shown Canvas/IngredientShop/Window/Panel/Close' \
  'but it is hidden (Canvas/IngredientShop/Window is hidden)'
expect_error $'expect shown Canvas/NoSuchThing' 'expected Canvas/NoSuchThing shown, but there is no such node'
expect_error $'expect hidden Canvas/Menu/Shop' 'line 1: expected Canvas/Menu/Shop hidden, but it is shown'
expect_error $'expect gone Canvas/Menu/Shop' 'line 1: expected Canvas/Menu/Shop gone, but it is there (shown)'
expect_error $'expect text Canvas/TopBar/Coins/Amount "499"' \
  'line 1: expected text "499" at Canvas/TopBar/Coins/Amount, found "500"'
# A '#' inside quotes is text, not a comment.
expect_error $'expect text Canvas/TopBar/Coins/Amount "#1" # a comment' 'expected text "#1" at'
expect_error $'expect text Canvas/Menu/Shop "Shop"' 'but that node has no text'
expect_error $'expect coins 499' 'line 1: expected 499 coins, found 500'
expect_error $'expect coins 1 2' 'line 1: expected one of 1, 2 coins, found 500'
expect_error $'expect log "nothing of the kind"' 'line 1: no debug log line contains "nothing of the kind"'
expect_error $'expect value World/Cauldron/Fire1 startSize 3' \
  'line 1: expected startSize 3 at World/Cauldron/Fire1, found 0.95'
expect_error $'expect value World/Cauldron/Fire1 colour 3' 'has no value named colour'
expect_error $'expect value World/Cauldron/Fire1 startSize' 'expect value needs a path, a name and a number'

# A drag goes through the same input as a finger: a slider under an open menu is out of reach.
expect_error $'drag Canvas/Menu/Shop 0.5' 'line 1: node Canvas/Menu/Shop has no slider to drag'
expect_error $'drag Canvas/Thermometer/Panel/Plaque/Glass 2' 'line 1: drag needs the path of a slider'
expect_error $'drag Canvas/Thermometer/Panel/Plaque/Glass 0.5' 'Glass is hidden'
expect_error $'tap Canvas/Thermometer/Folded\ntap Canvas/Menu/Shop\ndrag Canvas/Thermometer/Panel/Plaque/Glass 0.9' \
  'line 3: the drag did not move the slider at Canvas/Thermometer/Panel/Plaque/Glass (Canvas/IngredientShop/'

# Every node is listed with whether it is shown.
"$game" --headless --list-nodes --data-dir "$work/data" > "$work/nodes.txt"
grep -qx "shown World/Cauldron/Pot" "$work/nodes.txt"
grep -qx "hidden Canvas/Brewing/Result" "$work/nodes.txt"
# The shop's row template goes at the end of the first frame: no script could reach it.
if grep -q "IngredientShop/Window/Panel/List/Content/Template" "$work/nodes.txt"; then
  echo "--list-nodes lists the shop's row template, which is queued for destruction" >&2
  exit 1
fi
grep -qx "hidden Canvas/IngredientShop/Window/Panel/List/Content/Toad Eye" "$work/nodes.txt"
echo "headless scripts ok"
