#!/usr/bin/env bash
# The game started in a window on a sound card that is not there (ALSA's card 99, as on
# a machine with none): it says in one line of its own that it plays on silent, and
# nothing of the sound system's own.
#
#   sound_start.sh [path/to/crosstown]
#
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or python3, or no game binary).

set -u
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-${CROSSTOWN_BIN:-$here/../../build/crosstown}}

. "$here/window_setup.sh"
. "$here/xvfb.sh"
game=$(with_kept_driver "$game")

SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 timeout 60 "$game" --frames 30 --save :memory: >"$work/game.log" 2>&1 ||
  fail "the game exited with $?"
[ "$(wc -l <"$work/game.log")" -eq 1 ] && grep -q '^crosstown: no sound (' "$work/game.log" ||
  fail "the game did not say in one line of its own that it plays on silent"
echo "passed: $(cat "$work/game.log")"
