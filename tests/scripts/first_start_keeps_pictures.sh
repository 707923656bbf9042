#!/bin/bash
# A first start that ends right after its first frame still keeps every picture it
# rasterised (they are written on a thread while that frame is drawn, and the process
# ends without unwinding) and every label it rendered: the next start reads them from
# the store, renders no label, keeps no picture anew (it rasterises only what is too
# small to keep) and draws the same frame, without loading SDL_ttf at all (the loader's
# own record of the libraries it opens, LD_DEBUG=files, says which it loaded).
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
for run in first again; do
  LD_DEBUG=files LD_DEBUG_OUTPUT="$work/$run.libraries" \
    "$game" --headless --frames 1 --seed 7 --save :memory: --screenshot "$work/$run.png" --stats "$work/$run.json"
  ls "$XDG_CACHE_HOME/crosstown/pictures" > "$work/$run.kept"
done
loaded() { grep -q "file=$2" "$work/$1.libraries".*; }
# The first start renders its labels and rasterises its pictures, so it loads both: else
# the record shows nothing.
for library in libSDL2_ttf libSDL2_image; do
  loaded first $library || { echo "the loader's record names no $library for the first start" >&2; exit 1; }
done
if loaded again libSDL2_ttf; then
  echo "the second start loaded SDL_ttf although every label was in the store" >&2
  exit 1
fi
python3 - "$work/first.json" <<'PY'
import json, sys
first = json.load(open(sys.argv[1]))["startup_ms"]["rasterising"]
if first <= 0:
    sys.exit(f"the first start rasterised nothing ({first} ms): its store was not empty")
PY
# Pictures too small for the store (the street's far lamps and stars) are rasterised
# again, as fast as they would be read; every other one the second start found kept, so
# it kept none of its own.
if ! cmp -s "$work/first.kept" "$work/again.kept"; then
  echo "the second start kept pictures the first had not: $(comm -13 "$work/first.kept" "$work/again.kept" | head -3)" >&2
  exit 1
fi
cmp "$work/first.png" "$work/again.png"
