"""Crashes: a bot session on a real save file, killed with SIGKILL at random moments and
started again on what it left. After every kill the file must open and pass SQLite's
integrity check, and hold exactly the saved keys of a whole frame of that run: the last
one its keys log shows, or the next one that saved. The same run replayed (a seeded run
replays exactly) gives those frames' keys, so no frame's writes (a purchase: the item,
the coins, the selection) are ever found split.

    crash_kills.py CROSSTOWN [KILLS]"""

import os
import random
import shutil
import signal
import sys
import time

from harden import Game, check, integrity, keys, remove, script, temp_dir

# Frames the replay runs past the kill's last logged frame, to reach the next that saved.
MARGIN = 20000


def logged_frames(path):
    """The keys log of a run: {frame: {key: value}}."""
    frames = {}
    with open(path) as f:
        for line in f:
            frame, *pairs = line.split()
            frames[int(frame)] = {k: int(v) for k, v in (p.split("=") for p in pairs)}
    return frames


def main():
    game = Game(sys.argv[1])
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    rng = random.Random(20)
    work = temp_dir()
    save, before = os.path.join(work, "save.db"), os.path.join(work, "before.db")
    try:
        # A wallet to shop with, so the session buys, uses and buys again.
        setter = script(work, "rich.txt", ["0 set coinvalue 400000"])
        check(game.run("--scene", 3, "--frames", 1, "--save", save, "--script", setter)[0] == 0, "no save to begin")
        frames_seen, in_shop, purchases = [], 0, 0
        for kill in range(kills):
            shutil.copy(save, before)  # the file as this run found it, its journal folded in
            seed = 100 + kill
            # It logs its keys too: the last whole line tells how far it got.
            killed_log = os.path.join(work, "killed.log")
            if os.path.exists(killed_log):
                os.remove(killed_log)  # a run killed before it opens its log must not read the last one's
            run = game.start("--bot", "--seed", seed, "--save", save, "--keys-log", killed_log)
            time.sleep(rng.uniform(0.05, 0.6))
            run.send_signal(signal.SIGKILL)
            run.wait()
            check(integrity(save) == "ok", f"kill {kill}: the save fails its integrity check")
            found = keys(save)
            reached = 0  # killed before its log was opened: it has saved nothing yet
            if os.path.exists(killed_log):
                with open(killed_log) as f:
                    reached = max([int(line.split()[0]) for line in f if line.endswith("\n")] or [0])

            # The same run again from the same file, logging its keys after every frame.
            # The killed file holds the keys of the last frame its log shows, or of the
            # next frame that saved (it can die between the save and the log line).
            log = os.path.join(work, "keys.log")
            replay = os.path.join(work, "replay.db")
            shutil.copy(before, replay)
            code, err = game.run("--bot", "--seed", seed, "--save", replay, "--frames", reached + MARGIN,
                                 "--keys-log", log)
            check(code == 0, f"kill {kill}: the replay ended with exit code {code}:\n{err}")
            logged = logged_frames(log)
            later = [f for f in logged if f > reached]
            whole = [f for f in [reached] + later[:1] if logged.get(f) == found]
            check(whole, f"kill {kill}: the killed save is not the keys of frame {reached} or of the next frame "
                         f"that saved ({later[:1]}): {found}")
            frames = whole
            frames_seen.append(frames[0])
            start = logged[min(logged)]
            owned = lambda state: sum(1 for k, v in state.items() if v == 1 and k not in ("gun", "helmet", "restart"))
            purchases += max(0, owned(found) - owned(start))
            in_shop += int(found.get("coinvalue", 0) != start.get("coinvalue", 0))
            for suffix in ("-wal", "-shm"):
                if os.path.exists(replay + suffix):
                    os.remove(replay + suffix)
        code, err = game.run("--frames", 5, "--save", save)
        check(code == 0 and "save file" not in err, f"the last save does not open quietly:\n{err}")
        seen = sorted(frames_seen)
        print(f"{kills} kills: every file sound and whole, each at a whole frame (frames {seen[0]} to {seen[-1]}, "
              f"median {seen[len(seen) // 2]}); {in_shop} with the wallet changed, {purchases} more items owned")
    finally:
        remove(work)
    print(f"crash kills: {kills} passed, 0 failed")


main()
