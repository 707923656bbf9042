#!/bin/bash
# The game's threads as a player's runs start them, for the ThreadSanitizer build: a
# first start on an empty picture store (the rasterising workers, the store's writers,
# the label thread, the screenshot's helpers), a start that reads all of it back, the
# bot's battles, trips to the shop and videos (the scene worker, the ad network's
# thread), and the two starts again in a window when Xvfb is there. Any race ends the
# run that met it.
set -euo pipefail
game=$1
here=$(dirname "${BASH_SOURCE[0]}")
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tsan.supp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
launch=("$game")
run() {
  echo "== $*"
  "${launch[@]}" --save :memory: --seed 7 "$@" || { echo "FAILED: the run $* ended with $?" >&2; exit 1; }
}

for start in first again; do run --headless --frames 30 --screenshot "$work/$start.png"; done
run --headless --bot --frames 40000 --ad-latency 0.3 --ad-length 1
if command -v xvfb-run >/dev/null; then
  rm -rf "$XDG_CACHE_HOME"
  launch=(xvfb-run -a -s "-screen 0 1600x900x24 -nolisten tcp" env SDL_AUDIODRIVER=dummy "$game")
  for start in first again; do run --frames 30; done
fi
