"""The picture store from outside: first starts killed with SIGKILL at random moments
leave nothing behind once a start has run whole, and a store whose files were damaged
in every way that still looks well formed (noise in the pixels, a header of another
size, the opaque flag on a see-through picture, a named pipe, a label linked to a
picture) starts without waiting, says each damaged file once, draws the same frame as
a sound store and keeps the files made anew, so that the next start says nothing.

    picture_store.py CROSSTOWN [KILLS]"""

import os
import random
import re
import shutil
import signal
import struct
import sys
import time

from harden import Game, check, remove, script, temp_dir

# Headless, the game draws only the frames it shoots; a raster the first drawn frame
# found damaged is made anew for it and kept after it, once a second frame is drawn (as
# a window draws every frame). The last frame's picture is the one compared.
SHOTS = ["1 screenshot {work}/{name}-first.png", "29 screenshot {work}/{name}.png"]


def is_temporary(name):
    """A file a writer of the store makes before renaming it: NAME.PID.XXXXXX (or NAME.PID)."""
    return re.search(r"\.(raw|label)\.\d+(\.\w{6})?$", name) is not None


def start(game, work, name):
    shots = script(work, name + ".txt", [line.format(work=work, name=name) for line in SHOTS])
    code, err = game.run("--seed", 7, "--save", ":memory:", "--script", shots, timeout=60)
    check(code == 0, f"{name}: exit {code}: {err}")
    with open(os.path.join(work, name + ".png"), "rb") as f:
        return err, f.read()


def killed_first_starts(game, work, store, kills):
    rng = random.Random(26)
    first = ["--frames", 1, "--seed", 7, "--save", ":memory:", "--screenshot", os.path.join(work, "killed.png")]
    began = time.monotonic()
    check(game.run(*first)[0] == 0, "a first start failed")
    whole = time.monotonic() - began  # the kills fall within as long, most while files are written
    shutil.rmtree(store)
    left = set()
    for kill in range(kills):
        run = game.start(*first)
        time.sleep(rng.uniform(0.3, 1.0) * whole)
        run.send_signal(signal.SIGKILL)
        run.wait()
        # Every start a first start: what was kept goes, what was half written stays.
        if os.path.isdir(store):
            for name in os.listdir(store):
                if is_temporary(name):
                    left.add(name)
                else:
                    os.remove(os.path.join(store, name))
    start(game, work, "after-kills")
    stays = [n for n in os.listdir(store) if is_temporary(n)]
    check(not stays, f"after {kills} kills a whole start left {stays}")
    print(f"{kills} killed first starts left {len(left)} temporary files; the next start removed them")


def damage(store):
    """Damages files of the store, each its own way; returns their names."""
    rasters = sorted((n for n in os.listdir(store) if n.endswith(".raw")),
                     key=lambda n: -os.path.getsize(os.path.join(store, n)))
    labels = sorted(n for n in os.listdir(store) if n.endswith(".label"))
    check(len(rasters) >= 4 and labels, f"the store holds too little to damage: {os.listdir(store)}")
    path = lambda n: os.path.join(store, n)
    # Noise all over the largest picture, a few pixels every 4 KB: a frame may draw only a
    # strip of a wide layer, and what is never drawn needs no word.
    noisy, flagged, huge, piped = rasters[:4]
    with open(path(noisy), "r+b") as f:
        for at in range(64 * 1024, os.path.getsize(path(noisy)) - 16, 4096):
            f.seek(at)
            f.write(os.urandom(16))
    with open(path(flagged), "r+b") as f:  # the opaque flag turned
        f.seek(20)
        flags = struct.unpack("<I", f.read(4))[0]
        f.seek(20)
        f.write(struct.pack("<I", flags ^ 1))
    with open(path(huge), "r+b") as f:  # a header claiming 16384x16384
        f.seek(4)
        f.write(struct.pack("<II", 16384, 16384))
        f.truncate(40 + 16384 * 256 * 4 + 16384 * 16384 * 4)
    os.remove(path(piped))
    os.mkfifo(path(piped))
    os.remove(path(labels[0]))
    os.symlink(path(noisy), path(labels[0]))
    return [noisy, flagged, huge, piped, labels[0]]


def main():
    game = Game(sys.argv[1])
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    work = temp_dir()
    os.environ["XDG_CACHE_HOME"] = os.path.join(work, "cache")
    store = os.path.join(work, "cache", "crosstown", "pictures")
    try:
        killed_first_starts(game, work, store, kills)
        shutil.rmtree(store)
        start(game, work, "first")
        err, sound = start(game, work, "sound")
        check(not err, f"a start on a sound store said: {err}")

        damaged = damage(store)
        began = time.monotonic()
        err, shown = start(game, work, "damaged")
        check(time.monotonic() - began < 20, f"the start on a damaged store took {time.monotonic() - began:.1f} s")
        for name in damaged:
            said = [line for line in err.splitlines() if name in line]
            check(len(said) == 1, f"{name} is said {len(said)} times: {err}")
            check(os.path.isfile(os.path.join(store, name)) and not os.path.islink(os.path.join(store, name)),
                  f"{name} was not made anew")
        check(shown == sound, "the frame drawn from a damaged store differs from a sound store's")
        err, shown = start(game, work, "again")
        check(not err, f"the start after the files were made anew said: {err}")
        check(shown == sound, "the frame drawn from the files made anew differs")
        print("a damaged store: each file said once and made anew, the same frame drawn")
    finally:
        remove(work)


main()
