#!/bin/bash
# A first start that ends right after its first frame still keeps every picture it
# rasterised (they are written on a thread while that frame is drawn, and the process
# ends without unwinding) and every label it rendered: the next start reads them from
# the store, renders no label, rasterises only what is too small to keep, and draws the
# same frame, without loading SDL_ttf at all (the loader's own record of the libraries it opens, LD_DEBUG=files, says
# which it loaded). Neither loads SDL_image: a first frame's pictures are rasterised by
# the rasteriser it builds in, built into the game.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
for run in first again; do
  LD_DEBUG=files LD_DEBUG_OUTPUT="$work/$run.libraries" \
    "$game" --headless --frames 1 --seed 7 --save :memory: --screenshot "$work/$run.png" --stats "$work/$run.json"
done
loaded() { grep -q "file=$2" "$work/$1.libraries".*; }
# The first start renders its labels, so it loads SDL_ttf: else the record shows nothing.
loaded first libSDL2_ttf || { echo "the loader's record names no SDL_ttf for the first start" >&2; exit 1; }
if loaded again libSDL2_ttf; then
  echo "the second start loaded SDL_ttf although every label was in the store" >&2
  exit 1
fi
for run in first again; do
  if loaded $run libSDL2_image; then
    echo "the $run start loaded SDL_image for pictures the game rasterises itself" >&2
    exit 1
  fi
done
python3 - "$work/first.json" "$work/again.json" <<'PY'
import json, sys
first, again = (json.load(open(p))["startup_ms"]["rasterising"] for p in sys.argv[1:])
if first <= 0:
    sys.exit(f"the first start rasterised nothing ({first} ms): its store was not empty")
# Pictures too small for the store (a figure's hands in the street's far view) are
# rasterised again, as fast as they would be read: a few percent of the first start's.
if again > first / 10:
    sys.exit(f"the second start rasterised for {again} ms of the first's {first}: its pictures were not all kept")
PY
cmp "$work/first.png" "$work/again.png"
