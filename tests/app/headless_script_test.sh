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
quit
echo never
SCRIPT
"$game" --headless --seed 7 --script "$work/good.txt" --data-dir "$work/data" > "$work/good.out"
diff <(printf 'start\ndone\n') "$work/good.out"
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

# Every node is listed with whether it is shown.
"$game" --headless --list-nodes --data-dir "$work/data" > "$work/nodes.txt"
grep -qx "shown World/Cauldron/Pot" "$work/nodes.txt"
grep -qx "hidden Canvas/Brewing/Result" "$work/nodes.txt"
echo "headless scripts ok"
