#!/usr/bin/env python3
"""Memory and frame times of a window under a flood of input, beside a plain session.

Each session is the game in a real window under a private Xvfb (1920x1080) on a save
of its own, for the same number of seconds, ended as a player's system would end it
(SIGTERM, which SDL turns into a quit). Kinds of session:

  plain    the window left alone on the start menu
  calm     the bot plays (battles, videos, the shop, the inventory), and once a second
           one of the flood's own actions below comes, drawn alike: the same scenes and
           the same shapes as a flood, at a player's pace. It goes full screen (F11) at
           its start and back a third of the way in, so it holds the largest shape a
           flood reaches for a while, as a flood does
  flood    the bot plays, and xdotool adds as fast as it goes: the pointer moved,
           clicked and held, keys pressed (the walk and fire keys, Enter, Esc, M, F11,
           Alt+Enter), the window resized to any size, the focus given to a second
           window and back, the window hidden and shown again
  resizes  the bot plays, and only the window is resized, as fast as xdotool goes

The calm session is the reference: what a flood adds is the flood's peak over the calm
one's, like with like (the plain one, on the start menu at one size, holds neither the
battle's pictures nor those of full screen). The bot sessions share their seed.

Before the sessions one run fills the picture store (the bot for a few seconds at the
window's first size), so every session starts warm.
While a session runs its resident memory is read from /proc every quarter second; at its
end the `--stats` report gives the frame times and the most memory the process held.

    bench/input_flood.py [--build build/release] [--seconds 60] [--kinds plain,calm,flood,resizes]
                         [--seed 1] [--wrap COMMAND]

--wrap runs each session's game under a command, e.g. a script that runs
`heaptrack -o /tmp/flood-$$ "$@"` (a file a session).

Prints a line a session: the peak and the last ten seconds' median of the memory read,
the report's peak_rss_kb, the frame times' p50/p99/max, the frames run, the seconds of
battle the bot played, and the report's peak as a multiple of the plain and the calm
sessions'. The load average is printed with it: frame times on a shared machine are noisy.

A frame's time is the game's own frame (the report's frame_ms): its steps and its
drawing, not the wait for the window's events before it. Turning full screen on or off
costs SDL itself some 100 ms under an X server with no window manager (it waits for one
to answer), in the frame when the settings turn it, between frames for F11: the bare SDL
program crosstown_sdl_floor, toggling full screen ten times under the same X server, is
printed first as that floor.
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

from xvfb import start_xvfb

KEYS = ["a", "d", "Left", "Right", "space", "j", "Control_L", "r", "Return", "Escape", "m", "F11", "alt+Return",
        "Up", "Down", "Tab", "x"]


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


def flood_chain(rng, window, other, resizes_only, actions=20):
    """One xdotool command line of `actions` actions."""
    chain = []
    for _ in range(actions):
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
    bot = [] if kind == "plain" else ["--bot"]
    child = subprocess.Popen(wrap + [game, "--save", os.path.join(folder, "s.db"), "--stats", stats,
                                     "--seed", str(seed)] + bot, env=env, stdout=log, stderr=log)
    window = find_window(env, ["--name", "^Crosstown"])
    pid = window and window_pid(env, window)
    if not pid:
        child.kill()
        sys.exit(f"input_flood: the {kind} session's window did not show")
    other = subprocess.Popen(["xmessage", "-geometry", "300x100+0+0", "the other window"], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    rng = random.Random(seed)
    calm_steps = 0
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
        if kind == "plain":
            time.sleep(0.05)
            continue
        if other_window is None:
            other_window = find_window(env, ["--pid", str(other.pid)], timeout=5) or window
        if kind == "calm":
            if now - began >= calm_steps:
                step = (["xdotool", "windowfocus", "--sync", window, "key", "F11"]
                        if calm_steps in (0, int(seconds / 3)) else flood_chain(rng, window, other_window, False, 1))
                subprocess.run(step, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                calm_steps += 1
            time.sleep(0.05)
            continue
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
        "battle_s": sum(b.get("seconds", 0) for b in report.get("bot", {}).get("battle_log", [])),
    }


def fullscreen_floor(build, env):
    """(toggle ms, present ms) of each of ten full screen toggles in the bare SDL program."""
    floor = os.path.abspath(os.path.join(build, "bench", "crosstown_sdl_floor"))
    if not os.access(floor, os.X_OK):
        return []
    out = subprocess.run([floor, "--fullscreen", "10"], env=env, capture_output=True, text=True).stdout
    return [tuple(float(v) for v in line.split()) for line in out.splitlines() if len(line.split()) == 2]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--kinds", default="plain,calm,flood,resizes")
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
    xvfb, display = start_xvfb("input_flood", "1920x1080")
    env = dict(os.environ, DISPLAY=display, XDG_CACHE_HOME=os.path.join(work, "cache"),
               XDG_DATA_HOME=os.path.join(work, "data"), SDL_AUDIODRIVER="dummy")
    try:
        subprocess.run([game, "--save", ":memory:", "--frames", "600", "--bot", "--seed", str(args.seed)], env=env,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        toggles = fullscreen_floor(args.build, env)
        load_before = os.getloadavg()[0]
        results = [session(game, args.wrap.split(), work, env, kind, args.seconds, args.seed) for kind in args.kinds.split(",")]
        load_after = os.getloadavg()[0]
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    by_kind = {r["kind"]: r for r in results}
    print(f"{args.seconds:g} s a session, load average {load_before:.1f} at the start, {load_after:.1f} at the end")
    if toggles:
        print(f"full screen on or off in the bare SDL program: median {statistics.median(t for t, _ in toggles):.1f} ms, "
              f"max {max(t for t, _ in toggles):.1f} ms; the present after it: max {max(p for _, p in toggles):.1f} ms")
    print(f"{'session':<10} {'peak MB':>8} {'last 10 s':>9} {'report MB':>9} {'p50 ms':>7} {'p99 ms':>7} "
          f"{'max ms':>7} {'frames':>7} {'battle s':>8} {'x plain':>7} {'x calm':>7}")
    for r in results:
        ms = r["frame_ms"]
        ratios = [f"{r['peak_rss_kb'] / by_kind[k]['peak_rss_kb']:.2f}" if k in by_kind else "-"
                  for k in ("plain", "calm")]
        print(f"{r['kind']:<10} {r['peak_sampled_kb'] / 1024:8.0f} {r['plateau_kb'] / 1024:9.0f} "
              f"{r['peak_rss_kb'] / 1024:9.0f} {ms.get('p50', 0):7.1f} {ms.get('p99', 0):7.1f} "
              f"{ms.get('max', 0):7.1f} {r['frames']:7d} {r['battle_s']:8.0f} {ratios[0]:>7} {ratios[1]:>7}")

if __name__ == "__main__":
    main()
