#!/bin/bash
# A first start that ends right after its first frame still keeps every picture it
# rasterised (they are written on a thread while that frame is drawn, and the process
# ends without unwinding) and every label it rendered: the next start reads them all from
# the store, rasterises and renders none and draws the same frame, without loading
# SDL_ttf or SDL_image at all (the loader's own record of the libraries it opens,
# LD_DEBUG=files, says which it loaded).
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
# The first start renders its labels and rasterises its pictures, so it loads both: else
# the record shows nothing.
for library in libSDL2_ttf libSDL2_image; do
  loaded first $library || { echo "the loader's record names no $library for the first start" >&2; exit 1; }
  if loaded again $library; then
    echo "the second start loaded $library although everything it draws was in the store" >&2
    exit 1
  fi
done
python3 - "$work/first.json" "$work/again.json" <<'PY'
import json, sys
first, again = (json.load(open(p))["startup_ms"]["rasterising"] for p in sys.argv[1:])
if first <= 0:
    sys.exit(f"the first start rasterised nothing ({first} ms): its store was not empty")
if again != 0:
    sys.exit(f"the second start rasterised for {again} ms: the first one's pictures were not all kept")
PY
cmp "$work/first.png" "$work/again.png"
