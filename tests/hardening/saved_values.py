"""Any saved values: every key of the store set to random 32-bit values, and to the edge
values -1, 0, 14, 2^31-1 and -2^31, then each scene played for 600 frames by the monkey
(and the street by the bot too). Nothing may index out of bounds (the sanitizer build
reports it), crash, or break a rule of the game.

    saved_values.py CROSSTOWN"""

import os
import random
import shutil
import sys

from harden import KEYS, Game, check, keys, remove, script, temp_dir

FRAMES = 600


def cases():
    rng = random.Random(1)
    for n in range(2):
        yield f"random values {n + 1}", {k: rng.randint(-2**31, 2**31 - 1) for k in KEYS}
    for v in (-1, 0, 14, 2**31 - 1, -2**31):
        yield f"every key {v}", {k: v for k in KEYS}


def main():
    game = Game(sys.argv[1])
    work = temp_dir()
    try:
        for name, values in cases():
            save = os.path.join(work, "save.db")
            for suffix in ("", "-wal", "-shm"):
                if os.path.exists(save + suffix):
                    os.remove(save + suffix)
            setter = script(work, "set.txt", [f"0 set {k} {v}" for k, v in values.items()])
            code, err = game.run("--scene", 3, "--frames", 1, "--save", save, "--script", setter)
            check(code == 0 and keys(save) == values, f"{name}: the save was not written as asked: {err}")
            runs = [("--monkey", scene) for scene in range(4)] + [("--bot", 0)]
            for player, scene in runs:
                copy = os.path.join(work, f"play{scene}.db")
                shutil.copy(save, copy)
                code, err = game.run(player, "--seed", 3 + scene, "--scene", scene, "--frames", FRAMES,
                                     "--save", copy)
                check(code == 0, f"{name}: {player} in scene {scene} ended with exit code {code}:\n{err}")
                os.remove(copy)
            print(f"{name}: every scene played {FRAMES} frames")
    finally:
        remove(work)
    print("saved values: 7 passed, 0 failed")


main()
