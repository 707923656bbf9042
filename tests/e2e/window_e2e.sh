#!/usr/bin/env bash
# The game in a real X11 window under Xvfb, driven from outside like a player would:
# xdotool clicks the start menu and presses Escape, the game's own script checks that
# the bound operations ran (the battle starts, then pauses) and takes a screenshot,
# which must be 1280x720, not blank, and show the pause panel as a headless run of the
# same steps draws it.
#
#   window_e2e.sh [path/to/crosstown]
#
# With E2E_KEEP=DIR the screenshots and the game's log are kept there.
#
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or python3, or no game binary).

set -u
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-${CROSSTOWN_BIN:-$here/../../build/crosstown}}

. "$here/window_setup.sh"

# The same steps as the player's, for the reference picture of the pause panel.
cat >"$work/reference.txt" <<SCRIPT
30 await 600 active StartMenu true
60 click TapToStart
0 await 600 active ControlButton true
30 click GamePause
0 await 600 active Pause true
30 screenshot $work/reference.png
0 quit
SCRIPT
SDL_AUDIODRIVER=dummy timeout 60 "$game" --headless --save :memory: --seed 7 --script "$work/reference.txt" \
  >"$work/reference.log" 2>&1 || { sed 's/^/  headless: /' "$work/reference.log"; fail "the headless reference run"; }

# The windowed run waits for what the shell does through the X server.
cat >"$work/player.txt" <<SCRIPT
30 await 600 active StartMenu true
0 screenshot $work/menu.png
# xdotool clicks the middle of the start menu
0 await 3600 active ControlButton true
0 screenshot $work/started.png
# xdotool presses Escape
0 await 3600 active Pause true
0 screenshot $work/paused.png
0 quit
SCRIPT

. "$here/xvfb.sh"
game=$(with_kept_driver "$game")

SDL_AUDIODRIVER=dummy "$game" --save :memory: --seed 7 --script "$work/player.txt" >"$work/game.log" 2>&1 &
game_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name Crosstown 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no game window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null

# Waits for a file the game writes, doing `action` every second meanwhile.
wait_for() {
  local file=$1 action=$2
  for _ in $(seq 30); do
    [ -f "$file" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    eval "$action"
    sleep 1
  done
  return 1
}
wait_for "$work/menu.png" ':' || fail "the start menu did not show"
wait_for "$work/started.png" 'xdotool mousemove --window "$window" 640 360 click 1' ||
  fail "the click on the start menu did not start a battle"
wait_for "$work/paused.png" 'xdotool mousemove --window "$window" 640 360 key Escape' ||
  fail "Escape did not pause the battle"

timeout 20 tail --pid="$game_pid" -f /dev/null
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with $status"

python3 "$here/png_check.py" "$work/paused.png" 1280 720 "$work/reference.png" || fail "the screenshot"
echo "passed"
