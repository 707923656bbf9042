#!/usr/bin/env bash
# A second copy of the game opened in a window on a save that another copy plays on:
# its title says that it does not save, and it leaves with exit code 3.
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

SDL_AUDIODRIVER=dummy timeout 120 "$game" --save "$work/save.db" --frames 120 >"$work/game.log" 2>&1 &
second_pid=$!
title=""
for _ in $(seq 200); do
  title=$(xdotool search --name "not saving" getwindowname 2>/dev/null | head -n1)
  [ -n "$title" ] && break
  sleep 0.1
done
wait "$second_pid"
code=$?
[ -n "$title" ] || fail "no window says that it does not save"
case "$title" in
  *"another copy of the game is playing on this save"*) ;;
  *) fail "the title does not say why: $title" ;;
esac
[ "$code" -eq 3 ] || fail "the second copy exited with $code, not 3"
grep -q "this copy plays on from its progress without saving" "$work/game.log" || fail "the log does not say it"
kill -0 "$game_pid" 2>/dev/null || fail "the first copy stopped"
echo "passed: the second copy's window reads \"$title\", exit code 3"
