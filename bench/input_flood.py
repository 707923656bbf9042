#!/usr/bin/env python3
"""Memory and frame times of a window under a flood of input, beside a plain session.

Each session is the game in a real window under a private Xvfb (1920x1080) on a save
of its own, for the same number of seconds, ended as a player's system would end it
(SIGTERM, which SDL turns into a quit). Kinds of session:

  plain    the window left alone on the start menu
  fullscreen  the same, switched to full screen (F11) first: the largest shape a flood
           reaches, whose pictures any session at that shape holds
  flood    xdotool as fast as it goes: the pointer moved, clicked and held, keys pressed
           (the walk and fire keys, Enter, Esc, M, F11, Alt+Enter), the window resized
           to any size, the focus given to a second window and back, the window hidden
           and shown again
  resizes  only the window resized

Before the sessions one short run fills the picture store, so every session starts warm.
While a session runs its resident memory is read from /proc every quarter second; at its
end the `--stats` report gives the frame times and the most memory the process held.

    bench/input_flood.py [--build build/release] [--seconds 60] [--kinds plain,fullscreen,flood,resizes]
                         [--seed 1] [--wrap 'heaptrack -o FILE']

Prints a line a session: the peak and the last ten seconds' median of the memory read,
the report's peak_rss_kb, the frame times' p50/p99/max, the frames run, and the report's
peak as a multiple of the plain and the full screen sessions'. The load average is printed with it: frame
times on a shared machine are noisy.
"""

import argparse
import json
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

KEYS = ["a", "d", "Left", "Right", "space", "j", "Control_L", "r", "Return", "Escape", "m", "F11", "alt+Return",
        "Up", "Down", "Tab", "x"]


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = f.readline().strip()
    if not display:
        sys.exit("input_flood: Xvfb did not start")
    return xvfb, ":" + display


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def find_window(env, search, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        out = subprocess.run(["xdotool", "search", "--onlyvisible"] + search, env=env,
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.1)
    return None


def flood_chain(rng, window, other, resizes_only):
    """One xdotool command line of some twenty actions."""
    chain = []
    for _ in range(20):
        pick = rng.random()
        if resizes_only or pick < 0.15:
            chain += ["windowsize", window, str(rng.randint(480, 1920)), str(rng.randint(270, 1080))]
        elif pick < 0.45:
            chain += ["mousemove", "--window", window, str(rng.randint(0, 1279)), str(rng.randint(0, 719))]
            if rng.random() < 0.5:
                chain += ["click", "1"]
            elif rng.random() < 0.3:
                chain += ["mousedown", "1"]
            else:
                chain += ["mouseup", "1"]
        elif pick < 0.85:
            chain += ["key", "--delay", "0", rng.choice(KEYS)]
        elif pick < 0.95:
            chain += ["windowfocus", other, "windowfocus", window]
        else:
            chain += ["windowunmap", window, "windowmap", window]
    return ["xdotool"] + chain


def window_pid(env, window):
    out = subprocess.run(["xdotool", "getwindowpid", window], env=env, capture_output=True, text=True).stdout
    return int(out) if out.strip().isdigit() else None


def session(game, wrap, work, env, kind, seconds, seed):
    folder = os.path.join(work, kind)
    os.makedirs(folder)
    stats = os.path.join(folder, "stats.json")
    log = open(os.path.join(folder, "game.log"), "w")
    child = subprocess.Popen(wrap + [game, "--save", os.path.join(folder, "s.db"), "--stats", stats], env=env,
                             stdout=log, stderr=log)
    window = find_window(env, ["--name", "^Crosstown"])
    pid = window and window_pid(env, window)
    if not pid:
        child.kill()
        sys.exit(f"input_flood: the {kind} session's window did not show")
    other = subprocess.Popen(["xmessage", "-geometry", "300x100+0+0", "the other window"], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if kind == "fullscreen":
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "F11"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    rng = random.Random(seed)
    samples = []
    began = time.monotonic()
    next_sample = began
    driver = None
    other_window = None
    while time.monotonic() - began < seconds and child.poll() is None:
        now = time.monotonic()
        if now >= next_sample:
            kb = rss_kb(pid)
            if kb:
                samples.append((now - began, kb))
            next_sample += 0.25
        if kind in ("plain", "fullscreen"):
            time.sleep(0.05)
            continue
        if other_window is None:
            other_window = find_window(env, ["--pid", str(other.pid)], timeout=5) or window
        if driver is None or driver.poll() is not None:
            driver = subprocess.Popen(flood_chain(rng, window, other_window, kind == "resizes"), env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.01)
    if driver:
        driver.wait()
    other.kill()
    other.wait()
    if child.poll() is None:
        os.kill(pid, signal.SIGTERM)
    try:
        code = child.wait(timeout=60)
    except subprocess.TimeoutExpired:
        child.kill()
        sys.exit(f"input_flood: the {kind} session did not end after SIGTERM")
    log.close()
    if code != 0 or not os.path.exists(stats):
        with open(os.path.join(folder, "game.log")) as f:
            sys.exit(f"input_flood: the {kind} session exited {code}:\n{f.read()}")
    with open(stats) as f:
        report = json.load(f)
    last = [kb for t, kb in samples if t >= seconds - 10] or [kb for _, kb in samples]
    return {
        "kind": kind,
        "peak_sampled_kb": max(kb for _, kb in samples),
        "plateau_kb": int(statistics.median(last)),
        "peak_rss_kb": report.get("peak_rss_kb", 0),
        "frame_ms": report.get("frame_ms", {}),
        "frames": report.get("frames", 0),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--kinds", default="plain,fullscreen,flood,resizes")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--wrap", default="", help="a command the game runs under, e.g. 'heaptrack -o /tmp/flood'")
    args = parser.parse_args()
    game = os.path.abspath(os.path.join(args.build, "crosstown"))
    if not os.access(game, os.X_OK):
        sys.exit(f"input_flood: {game} is not built")
    for tool in ("Xvfb", "xdotool", "xmessage"):
        if not shutil.which(tool):
            sys.exit(f"input_flood: {tool} is not installed")

    work = tempfile.mkdtemp(prefix="crosstown-flood-")
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, XDG_CACHE_HOME=os.path.join(work, "cache"),
               XDG_DATA_HOME=os.path.join(work, "data"), SDL_AUDIODRIVER="dummy")
    try:
        subprocess.run([game, "--save", ":memory:", "--frames", "30"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        load_before = os.getloadavg()[0]
        results = [session(game, args.wrap.split(), work, env, kind, args.seconds, args.seed) for kind in args.kinds.split(",")]
        load_after = os.getloadavg()[0]
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    by_kind = {r["kind"]: r for r in results}
    print(f"{args.seconds:g} s a session, load average {load_before:.1f} at the start, {load_after:.1f} at the end")
    print(f"{'session':<10} {'peak MB':>8} {'last 10 s':>9} {'report MB':>9} {'p50 ms':>7} {'p99 ms':>7} "
          f"{'max ms':>7} {'frames':>7} {'x plain':>7} {'x full':>7}")
    for r in results:
        ms = r["frame_ms"]
        ratios = [f"{r['peak_rss_kb'] / by_kind[k]['peak_rss_kb']:.2f}" if k in by_kind else "-"
                  for k in ("plain", "fullscreen")]
        print(f"{r['kind']:<10} {r['peak_sampled_kb'] / 1024:8.0f} {r['plateau_kb'] / 1024:9.0f} "
              f"{r['peak_rss_kb'] / 1024:9.0f} {ms.get('p50', 0):7.1f} {ms.get('p99', 0):7.1f} "
              f"{ms.get('max', 0):7.1f} {r['frames']:7d} {ratios[0]:>7} {ratios[1]:>7}")

if __name__ == "__main__":
    main()
