#!/usr/bin/env bash
# A session in a real X11 window under Xvfb, recorded with --record while a script and
# xdotool play it at the window's own pace (frame times as the clock measures them), is
# played again headless from the recording: both keys logs must be the same, line for
# line. The session's kept replay beside the save is the same recording; a recording
# damaged in one line stops at that line.
#
#   replay_window.sh [path/to/crosstown]
#
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or python3, or no game binary).

set -u
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-${CROSSTOWN_BIN:-$here/../../build/crosstown}}

. "$here/window_setup.sh"

# A battle: fire held, a walk to the left and back, a reload, coins written by the
# script, and whatever xdotool does meanwhile.
cat >"$work/session.txt" <<SCRIPT
0 set coinvalue 40
30 await 600 active StartMenu true
0 screenshot $work/menu.png
0 await 3600 active ControlButton true
0 press OnPointerDownShot
90 release OnPointerDownShot
0 press OnPointerDownLeft
40 release OnPointerDownLeft
0 click OnPointerDownReload
20 press OnPointerDownRight
30 release OnPointerDownRight
# the fire button is back once the reload is done, however long the frames were
0 await 600 active ShotButton true
0 press OnPointerDownShot
120 release OnPointerDownShot
0 key down space
3 key up space
60 quit
SCRIPT

. "$here/xvfb.sh"
game=$(with_kept_driver "$game")

SDL_AUDIODRIVER=dummy "$game" --save "$work/save.db" --seed 11 --script "$work/session.txt" \
  --record "$work/session.run" --keys-log "$work/window-keys.log" >"$work/game.log" 2>&1 &
game_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name Crosstown 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no game window appeared"
for _ in $(seq 30); do [ -f "$work/menu.png" ] && break; sleep 0.5; done
[ -f "$work/menu.png" ] || fail "the start menu did not show"
# A real click through the X server starts the battle.
xdotool mousemove --window "$window" 640 360 click 1 2>/dev/null

timeout 60 tail --pid="$game_pid" -f /dev/null
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the windowed session exited with $status"

rec="$work/session.run"
times=$(grep -c ' time ' "$rec")
[ "$times" -ge 2 ] || fail "the frame times did not vary in the window ($times time lines)"
grep -q '^option seed 11$' "$rec" || fail "the recording does not name the seed"
cmp -s "$rec" "$work/replays/last-1.run" || fail "the kept replay beside the save is not the recording"

SDL_AUDIODRIVER=dummy timeout 60 "$game" --headless --save :memory: --script "$rec" \
  --keys-log "$work/replay-keys.log" >"$work/replay.log" 2>&1 ||
  { sed 's/^/  replay: /' "$work/replay.log"; fail "the headless replay"; }
[ "$(wc -l <"$work/window-keys.log")" -ge 3 ] || fail "the session wrote too few saved keys to compare"
diff "$work/window-keys.log" "$work/replay-keys.log" >"$work/keys.diff" ||
  { head -20 "$work/keys.diff"; fail "the replay's keys log differs from the window's"; }

# A damaged line: the replay stops there and names it.
line=$(grep -n -m1 ' pointer down ' "$rec" | cut -d: -f1)
[ -n "$line" ] || fail "the recording holds no pointer down"
sed "${line}s/pointer down .*/pointer down here/" "$rec" >"$work/damaged.run"
SDL_AUDIODRIVER=dummy timeout 60 "$game" --headless --save :memory: --script "$work/damaged.run" \
  >"$work/damaged.log" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "a damaged replay exited with $status, not 2"
grep -q "damaged.run:$line: " "$work/damaged.log" || fail "the damaged replay did not name line $line: $(cat "$work/damaged.log")"
echo "passed ($times frame times, $(wc -l <"$work/window-keys.log") keys log lines)"
