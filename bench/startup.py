#!/usr/bin/env python3
"""Start-up against the floor: the game's first frame beside the bare SDL program's.

Runs each program as a whole process, side by side in one run (every round runs each
kind once, in an order of its own, so the machine's load falls on all alike), and prints the medians: seconds
from launch to exit and the process's peak memory, each as a multiple of the floor's.

  window    a real window under a private Xvfb: `crosstown --frames 1` against
            `crosstown_sdl_floor` (which opens a window, clears, presents and exits);
            "window one picture" is the floor drawing one small picture as well, the
            least a window costs that shows a picture (a GL driver that rasterises in
            software compiles its shaders at the first draw)
  headless  the first frame drawn offscreen (`--headless --frames 1 --screenshot`,
            which draws the scene once and writes it as a PNG) against
            `crosstown_sdl_floor --headless`
  cold      the same with an empty picture store (a player's first start): every
            picture of the first frame is rasterised instead of read back (the GL
            driver's shader cache is the warm runs')

    bench/startup.py [--build build/release] [--runs 7] [--before OTHER_BUILD/crosstown]

With --before, another build of the game (say, of the commit before a change) runs
warm and cold beside it in every round; its warm start's "x warm" is its time as a
multiple of this build's, its cold start's a multiple of its own warm one.

The load average at the start and the end is printed with the table: start-up times on
a shared machine are noisy, and only figures of one run compare.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from xvfb import start_xvfb


def run_once(argv, env):
    """Seconds from launch to exit, and the peak resident memory in KiB, of one process."""
    began = time.perf_counter()
    child = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - began
    err = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"startup: {' '.join(argv)} exited {child.returncode}:\n{err}")
    return seconds, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--before", help="another build of the game, beside it in every round (a change's before)")
    args = parser.parse_args()
    game = os.path.abspath(os.path.join(args.build, "crosstown"))
    floor = os.path.abspath(os.path.join(args.build, "bench", "crosstown_sdl_floor"))
    for program in (game, floor):
        if not os.access(program, os.X_OK):
            sys.exit(f"startup: {program} is not built")

    work = tempfile.mkdtemp(prefix="crosstown-startup-")
    xvfb, display = start_xvfb("startup")
    try:
        base = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"))
        base.pop("DISPLAY", None)
        warm = dict(base, XDG_CACHE_HOME=os.path.join(work, "warm"),
                    MESA_SHADER_CACHE_DIR=os.path.join(work, "warm", "mesa_shader_cache"))
        # The GL driver makes only the last folder of its cache's path.
        os.makedirs(os.path.join(work, "warm"))
        shot = os.path.join(work, "first.png")
        headless = [game, "--headless", "--frames", "1", "--seed", "7", "--screenshot", shot]
        windowed = [game, "--frames", "1", "--seed", "7"]

        def cold_env(extra=None, folder="cold"):
            fresh = os.path.join(work, folder)
            shutil.rmtree(fresh, ignore_errors=True)
            # Only the picture store is empty: the GL driver's shader cache stays warm.
            env = dict(base, XDG_CACHE_HOME=fresh, MESA_SHADER_CACHE_DIR=os.path.join(work, "warm", "mesa_shader_cache"))
            env.update(extra or {})
            return env

        on_display = {"DISPLAY": display}
        kinds = [
            ("window floor", lambda: ([floor], dict(base, **on_display))),
            ("window one picture", lambda: ([floor, "--picture"], dict(base, **on_display))),
            ("window game", lambda: (windowed, dict(warm, **on_display))),
            ("window game cold", lambda: (windowed, cold_env(on_display))),
            ("headless floor", lambda: ([floor, "--headless"], base)),
            ("headless game", lambda: (headless, warm)),
            ("headless game cold", lambda: (headless, cold_env())),
        ]
        if args.before:
            before = os.path.abspath(args.before)
            # A picture store of its own: another build may keep its pictures otherwise.
            before_warm = dict(base, XDG_CACHE_HOME=os.path.join(work, "before"),
                               MESA_SHADER_CACHE_DIR=os.path.join(work, "warm", "mesa_shader_cache"))
            kinds += [
                ("window before", lambda: ([before] + windowed[1:], dict(before_warm, **on_display))),
                ("headless before", lambda: ([before] + headless[1:], before_warm)),
                ("window before cold", lambda: ([before] + windowed[1:], cold_env(on_display, "before_cold"))),
                ("headless before cold", lambda: ([before] + headless[1:], cold_env(folder="before_cold"))),
            ]
        # One start of each fills the warm picture store and the page cache.
        for _, make in kinds:
            run_once(*make())
        load_before = os.getloadavg()
        results = {name: [] for name, _ in kinds}
        for round_ in range(args.runs):
            # A new order every round: a kind that always ran after the same other kind
            # would inherit what that one left the machine (caches, clocks).
            order = list(kinds)
            random.Random(round_).shuffle(order)
            for name, make in order:
                results[name].append(run_once(*make()))
        load_after = os.getloadavg()
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    def median(name, i):
        return statistics.median(r[i] for r in results[name])

    print(f"start-up, medians of {args.runs}; load average {load_before[0]:.1f} at the start, "
          f"{load_after[0]:.1f} at the end, {os.cpu_count()} cores")
    print(f"{'':20} {'seconds':>8} {'x floor':>8} {'x warm':>7} {'peak MB':>8} {'x floor':>8}")
    for name, _ in kinds:
        mode = name.split()[0]
        floor_name = mode + " floor"
        s, kb = median(name, 0), median(name, 1)
        ratio = "" if name == floor_name else f"{s / median(floor_name, 0):8.2f}"
        mem_ratio = "" if name == floor_name else f"{kb / median(floor_name, 1):8.2f}"
        warm = mode + (" before" if "before" in name and name.endswith("cold") else " game")
        warm_ratio = f"{s / median(warm, 0):7.2f}" if name.endswith(("cold", "before")) else ""
        print(f"{name:20} {s:8.3f} {ratio:>8} {warm_ratio:>7} {kb / 1024:8.1f} {mem_ratio:>8}")


if __name__ == "__main__":
    main()
