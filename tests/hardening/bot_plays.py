"""The bot plays several battles from a fresh save: it scores, loses, restarts, buys in
the shop and equips in the inventory, and a second run of the same seed replays the
first exactly.

    bot_plays.py CROSSTOWN [FRAMES]"""

import json
import os
import sys

from harden import ADDON_KEYS, GUN_KEYS, Game, check, keys, remove, script, temp_dir


def visit(game, work, scene, start, frames=1500):
    """The bot on one screen, from a save holding `start`; the keys it leaves."""
    save = os.path.join(work, f"visit{scene}.db")
    setter = script(work, "start.txt", [f"0 set {k} {v}" for k, v in start.items()])
    code, err = game.run("--bot", "--seed", 5, "--scene", scene, "--frames", frames, "--save", save,
                         "--script", setter)
    check(code == 0, f"the bot's visit of scene {scene} ended with exit code {code}:\n{err}")
    return keys(save)


def screens(game, work):
    # The shop: the dearest gun it can pay for (72000), the dearest helmet then (20000),
    # and the stronger healing items with what is left (700, 1000, 3000).
    after = visit(game, work, 1, {"coinvalue": 100000})
    print(f"shop with 100000 coins: {after}")
    check(after.get("akmg") == 1 and after.get("gun") == 4, "the bot did not buy the dearest gun it could pay for")
    check(after.get("h2") == 1 and after.get("helmet") == 3, "the bot did not buy the best helmet left to it")
    check([after.get(k) for k in ("apk", "adn", "f")] == [2, 2, 2], "the bot did not buy the stronger healing items")
    check(after["coinvalue"] == 3300, f"the wallet holds {after['coinvalue']}, not 3300")
    # The inventory: the best of what it owns.
    after = visit(game, work, 2, {"p9g": 1, "mini": 1, "h0": 1, "h2": 1, "pk": 1, "pk2": 1, "adr": 1})
    print(f"inventory: {after}")
    check(after.get("gun") == 7 and after.get("helmet") == 3 and after.get("PlayerHP") == 150,
          "the bot did not equip its best gun and helmet")
    check(after.get("apk") == 2 and after.get("adn") == 1, "the bot did not select its healing items")
    # A battle with three healing items: low on health, it uses them.
    after = visit(game, work, 0, {"fakb": 1, "f": 2, "adr2": 1, "adn": 2, "pk2": 1, "apk": 2}, frames=12000)
    print(f"battle with healing items: {after}")
    check([after.get(k) for k in ("fakb", "adr2", "pk2")] == [0, 0, 0], "the bot did not heal when it was low")


def main():
    game = Game(sys.argv[1])
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 40000
    work = temp_dir()
    try:
        reports = []
        for run in range(2):
            save, report = os.path.join(work, f"save{run}.db"), os.path.join(work, f"report{run}.json")
            code, err = game.run("--bot", "--seed", 11, "--frames", frames, "--save", save, "--stats", report)
            check(code == 0, f"the bot's run ended with exit code {code}:\n{err}")
            with open(report) as f:
                reports.append(json.load(f))
            check(keys(save) == reports[-1]["keys"], "the save file differs from the keys the run ended with")
        first = reports[0]
        battles, bought = first["bot"]["battles"], [k for k in GUN_KEYS + ADDON_KEYS if first["keys"].get(k) == 1]
        print(f"{frames} frames: {battles} battles, high score {first['keys'].get('highscorevalue')}, "
              f"{first['keys'].get('coinvalue')} coins, owns {bought}, gun {first['keys'].get('gun', 0)}")
        check(battles >= 3, f"only {battles} battles")
        check(first["keys"].get("highscorevalue", 0) > 1000, "the bot hardly scored")
        check(any(first["keys"].get(k) == 1 for k in GUN_KEYS), "the bot bought no gun")
        check(first["keys"].get("gun", 0) != 0, "the bot does not carry what it bought")
        for part in ("keys", "frames", "objects", "tags", "bot"):
            check(reports[0][part] == reports[1][part], f"the same seed played differently ({part})")
        screens(game, work)
    finally:
        remove(work)
    print("bot plays: 4 passed, 0 failed")


main()
