#!/usr/bin/env bash
# A second copy of the game opened in a window on a save that another copy plays on:
# its window opens at once (it waits for the other copy only as long as one that is
# closing takes), its title says that it does not save, a banner in the game says so on
# the screen, and it leaves with exit code 3.
#
#   second_copy_window.sh [path/to/crosstown]
#
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or python3, or no game binary).

set -u
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-${CROSSTOWN_BIN:-$here/../../build/crosstown}}

. "$here/window_setup.sh"
. "$here/xvfb.sh"
game=$(with_kept_driver "$game")

# The first copy plays headless until this test ends.
"$game" --headless --bot --seed 3 --save "$work/save.db" --keys-log "$work/first.log" \
  >"$work/first.err" 2>&1 &
game_pid=$!  # ended by the cleanup
for _ in $(seq 100); do [ -s "$work/first.log" ] && break; sleep 0.05; done
[ -s "$work/first.log" ] || fail "the first copy did not start: $(cat "$work/first.err")"

# The banner shows on the start menu, and still in the shop.
cat >"$work/second.txt" <<SCRIPT
0 await 600 active StartMenu true
0 expect active NotSaving true
0 expect text /Canvas/StatusSigns/NotSaving/says "THIS COPY DOES NOT SAVE: ANOTHER IS PLAYING"
30 screenshot $work/banner.png
0 click PausegoShop
0 await 600 scene 1
0 expect active NotSaving true
1 quit
SCRIPT

SDL_AUDIODRIVER=dummy timeout 120 "$game" --save "$work/save.db" --script "$work/second.txt" >"$work/game.log" 2>&1 &
second_pid=$!
title=""
for _ in $(seq 400); do
  title=$(xdotool search --name "not saving" getwindowname 2>/dev/null | head -n1)
  [ -n "$title" ] && break
  sleep 0.025
done
wait "$second_pid"
code=$?
[ -n "$title" ] || fail "no window says that it does not save"
case "$title" in
  *"another copy of the game is playing on this save"*) ;;
  *) fail "the title does not say why: $title" ;;
esac
# A moment for a copy that is closing, not the five seconds a busy save is waited for.
grep -q "waiting up to 500 ms for it to close" "$work/game.log" || fail "the lock's wait: $(cat "$work/game.log")"
! grep "expected" "$work/game.log" || fail "the banner is not as it should be"
[ "$code" -eq 3 ] || fail "the second copy exited with $code, not 3: $(cat "$work/game.log")"
grep -q "this copy plays on from its progress without saving" "$work/game.log" || fail "the log does not say it"
python3 "$here/png_check.py" "$work/banner.png" 1280 720 >/dev/null || fail "the banner's picture: $(python3 "$here/png_check.py" "$work/banner.png" 1280 720)"
kill -0 "$game_pid" 2>/dev/null || fail "the first copy stopped"
echo "passed: the second copy's window reads \"$title\", shows the banner, exit code 3"
