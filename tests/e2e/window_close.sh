#!/usr/bin/env bash
# The game's window destroyed from outside (xdotool windowclose, as a window manager's
# kill does it) while a battle runs, after a flood of clicks and keys: the game must
# leave as if the player had closed it, exit 0, say why, with the saved keys on disk
# and the report written, and no X error ending it before.
#
#   window_close.sh [path/to/crosstown]
#
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or python3, or no game binary).

set -u
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-${CROSSTOWN_BIN:-$here/../../build/crosstown}}

. "$here/window_setup.sh"

cat >"$work/player.txt" <<SCRIPT
30 await 600 active StartMenu true
0 set coinvalue 4321
0 click TapToStart
0 await 600 active ControlButton true
10 screenshot $work/ready.png
SCRIPT

. "$here/xvfb.sh"
game=$(with_kept_driver "$game")

SDL_AUDIODRIVER=dummy "$game" --save "$work/save.db" --seed 7 --frames 10000000 --script "$work/player.txt" \
  --stats "$work/report.json" >"$work/game.log" 2>&1 &
game_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name Crosstown 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no game window appeared"
for _ in $(seq 60); do
  [ -f "$work/ready.png" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window was closed"
  sleep 0.5
done
[ -f "$work/ready.png" ] || fail "the battle did not start"

# An impatient player first: a flood of clicks and of bound keys, some within a frame.
xdotool mousemove --window "$window" 640 360 click --repeat 60 --delay 5 1 2>/dev/null
xdotool key --window "$window" --delay 3 Return j Return ctrl Escape j r a d Escape Return j j Escape 2>/dev/null
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game did not survive the clicks and keys"

xdotool windowclose "$window" 2>/dev/null
timeout 20 tail --pid="$game_pid" -f /dev/null || fail "the game did not leave after its window was destroyed"
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with $status"
grep -q "X Error" "$work/game.log" && fail "an X error ended the game"
grep -q "closed from outside" "$work/game.log" || fail "the game did not say why it left"
python3 - "$work/report.json" "$work/save.db" <<'PY' || fail "the report or the save"
import json, sqlite3, sys
report = json.load(open(sys.argv[1]))
assert report["keys"].get("coinvalue") == 4321, report["keys"]
saved = dict(sqlite3.connect(sys.argv[2]).execute("select key, value from store"))
assert saved.get("coinvalue") == 4321, saved
PY
echo "passed"
