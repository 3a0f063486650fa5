#!/usr/bin/env bash
# CTest's side of the browser test: checks that the page and the browser are there, then plays.
#   run_browser_test.sh WEB_DIR OUT_DIR GAME
# GAME is the desktop build, whose headless screenshots the page's screens are compared with.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=${CAULDRON_WEB_BUILD:-$1}
out=$2
game=$3

if [ "${CAULDRON_SKIP_WEB:-}" = 1 ] && [ "${CI:-}" != true ]; then
  echo "browser test: skipped (CAULDRON_SKIP_WEB=1)"
  exit 77
fi
if [ ! -f "$web/index.html" ]; then
  echo "browser test: no web build in $web: scripts/test builds it (scripts/web --build-only)" >&2
  exit 1
fi
"$here/setup"
rm -rf "$out"
# Two desktop scenarios through the page's ?script=: one whole first game with a restart, one
# of keys; their expect lines check the browser build as they check the desktop's.
exec node "$here/browser_test.js" --game "$game" "$web" "$out" \
  tests/trade/scenarios/buy_brew_take_sell.script \
  tests/trade/scenarios/escape_closes_menus.script
