#!/usr/bin/env bash
# The bot plays in a real X11 window under Xvfb, as in a headless run: its battle must
# score, with the game's rules watched every frame.
#
#   bot_window.sh [path/to/crosstown]
#
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb or python3, or no game binary).

set -u
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-${CROSSTOWN_BIN:-$here/../../build/crosstown}}

for tool in Xvfb python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$game" ] || { echo "skipped: no game binary at $game"; exit 77; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"; exit 1; }

. "$here/xvfb.sh"
game=$(with_kept_driver "$game")

SDL_AUDIODRIVER=dummy timeout 120 "$game" --bot --seed 3 --frames 1200 --save :memory: \
  --stats "$work/report.json" >"$work/game.log" 2>&1 || fail "the game exited with $?"
score=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["keys"].get("score", 0))' "$work/report.json")
[ "$score" -gt 0 ] || fail "the bot scored nothing in its window"
echo "passed: the bot scored $score in 1200 frames of a window"
