"""Long battles: the bot in the highest score band (5) for a long stretch of game time,
headless at a fixed step. Its health is made too deep to fall (a tampered save: the best
helmet with two billion health) and it carries the heavy gun, so the battle never ends.
Runs of 5, 15 and 30 minutes (the same seed, so each is the start of the next) report
the peak memory, the frame cost percentiles and what is alive at the end; memory and
the objects alive must stay bounded.

    long_battle.py CROSSTOWN MINUTES..."""

import json
import os
import sys

from harden import Game, check, remove, script, temp_dir

STAGE = ["0 set helmet 5", "0 set PlayerHP 2000000000", "0 set gun 7",
         "0 await 600 active ControlButton true", "0 set score 25001"]
MOST_RSS_KB = 400 * 1024  # far above what the game needs; a leak of a frame's worth passes it
MOST_FIGHTERS = 150       # enemies and bullets alive: a street that never clears passes it


def sanitized(binary):
    """A sanitizer build keeps freed memory in quarantine: its peak memory says nothing of
    the game's (LeakSanitizer looks for leaks at its exit instead)."""
    with open(binary, "rb") as f:
        return b"__asan_init" in f.read()


def main():
    game = Game(sys.argv[1])
    weigh = not sanitized(sys.argv[1])
    minutes = [int(m) for m in sys.argv[2:]] or [5]
    work = temp_dir()
    try:
        stage = script(work, "band5.txt", STAGE)
        results = []
        for m in minutes:
            report = os.path.join(work, f"band5-{m}.json")
            code, err = game.run("--bot", "--seed", 55, "--fixed-dt", 1 / 60, "--frames", m * 3600,
                                 "--save", ":memory:", "--script", stage, "--stats", report, timeout=3600)
            check(code == 0, f"{m} minutes: exit code {code}:\n{err}")
            with open(report) as f:
                r = json.load(f)
            ms, tags = r["frame_ms"], r["tags"]
            print(f"{m} minutes in band 5: peak RSS {r['peak_rss_kb']} KiB, frame ms p50 {ms['p50']:.4f} "
                  f"p90 {ms['p90']:.4f} p99 {ms['p99']:.4f} max {ms['max']:.2f}, score {r['keys']['score']}, "
                  f"{r['objects']} objects alive, tags {tags}")
            check(r["keys"]["score"] > 25001, f"{m} minutes: the bot killed nobody")
            check(r["scene"] == 0 and r["keys"].get("highscorevalue", 0) == 0, f"{m} minutes: the battle ended")
            check(not weigh or r["peak_rss_kb"] < MOST_RSS_KB, f"{m} minutes: peak RSS {r['peak_rss_kb']} KiB")
            fighters = sum(n for tag, n in tags.items() if tag == "Enemy" or tag.startswith("Bullet"))
            check(fighters < MOST_FIGHTERS, f"{m} minutes: {fighters} enemies and bullets alive")
            results.append(r)
        # The sanitizer's quarantine of freed blocks fills over a long run: growth then
        # says nothing of the game's.
        if weigh and len(results) > 1:
            first, last = results[0]["peak_rss_kb"], results[-1]["peak_rss_kb"]
            check(last < first * 1.25 + 8192, f"memory grows with the battle: {first} KiB, then {last} KiB")
    finally:
        remove(work)
    print(f"long battle: {len(minutes)} passed, 0 failed")


main()
