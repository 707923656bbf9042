"""Two copies of the game on one save, as real processes: one writer at a time. A copy
started while another plays waits a few seconds for it, then plays on from the save's
progress without saving, says so, and ends with exit code 3; the save ends as the first
copy left it, never lowered. A copy started while the other is closing waits its turn,
then opens the save as the other left it and saves.

    one_writer.py CROSSTOWN"""

import json
import os
import subprocess
import sys
import time

from harden import Game, check, keys, lines_about, remove, script, temp_dir


def first_line(path):
    """The keys-log line of frame 0: what the store opened with."""
    with open(path) as f:
        frame, *pairs = f.readline().split()
    check(frame == "0", f"{path} does not begin at frame 0")
    return {k: int(v) for k, v in (p.split("=") for p in pairs)}


def start(game, work, name, seed, frames, save):
    report, log = os.path.join(work, name + ".json"), os.path.join(work, name + ".log")
    run = subprocess.Popen([game.binary, "--headless", "--bot", "--seed", str(seed), "--frames", str(frames),
                            "--save", save, "--stats", report, "--keys-log", log],
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return run, report, log


def ended(run, report, name):
    err = run.communicate(timeout=600)[1]
    with open(report) as f:
        return run.returncode, err, json.load(f)["keys"]


def wait_for_log(log, run):
    while run.poll() is None and not (os.path.exists(log) and os.path.getsize(log) > 0):
        time.sleep(0.01)


def second_copy_does_not_save(game, work, save):
    first, first_report, first_log = start(game, work, "first", 7, 400000, save)
    wait_for_log(first_log, first)  # the first copy holds the save
    second, second_report, second_log = start(game, work, "second", 11, 3000, save)
    code, err, _ = ended(second, second_report, "second")
    check(first.poll() is None, "the first copy ended before the second one did: make it play longer")
    check(code == 3, f"second copy: exit code {code}:\n{err}")
    said = lines_about(err, save)
    check(any("this copy plays on from its progress without saving" in l for l in said),
          f"second copy: it does not say it plays without saving:\n{err}")
    check("and are lost: " in said[-1], f"second copy: it does not say its changes are lost:\n{err}")
    check(first_line(second_log), "second copy: it did not play from the save's progress")
    code, err, final = ended(first, first_report, "first")
    check(code == 0, f"first copy: exit code {code}:\n{err}")
    check(keys(save) == final, f"the save is not as the first copy left it: {keys(save)} against {final}")
    check(not os.path.exists(save + "-unsaved"), "the second copy kept changes beside the save")
    print(f"second copy: played without saving (exit code 3); the save ends as the first copy left it "
          f"(coinvalue {final.get('coinvalue')}, highscorevalue {final.get('highscorevalue')})")


def frames_lasting(game, work, seconds):
    """How many bot frames this build plays in about `seconds` on this machine now: the
    closing copy must end well inside the next copy's patience (5 s), in a fast build
    and a sanitizer build under load alike."""
    probe = os.path.join(work, "probe.db")
    began = time.monotonic()
    game.run("--bot", "--seed", 21, "--frames", 2000, "--save", probe)
    took = max(time.monotonic() - began, 0.01)
    return max(200, int(2000 * seconds / took))


def copy_waits_its_turn(game, work, save):
    first, first_report, first_log = start(game, work, "closing", 21, frames_lasting(game, work, 1.0), save)
    wait_for_log(first_log, first)
    second, second_report, second_log = start(game, work, "next", 22, 3000, save)
    code, err, closing_keys = ended(first, first_report, "closing")
    check(code == 0, f"closing copy: exit code {code}:\n{err}")
    code, err, final = ended(second, second_report, "next")
    check(code == 0, f"next copy: exit code {code}:\n{err}")
    said = lines_about(err, save)
    check(any("this copy saves" in l for l in said), f"next copy: it does not say it waited:\n{err}")
    check(first_line(second_log) == closing_keys,
          f"next copy: it opened {first_line(second_log)}, not the save the other left {closing_keys}")
    check(keys(save) == final, f"the save is not as the next copy left it: {keys(save)} against {final}")
    print("copy started while another closes: waits its turn, opens the save as the other left it, saves")


def main():
    game = Game(sys.argv[1])
    work = temp_dir()
    try:
        save = os.path.join(work, "save.db")
        setter = script(work, "rich.txt", ["0 set coinvalue 40000", "0 set highscorevalue 4980"])
        check(game.run("--scene", 3, "--frames", 1, "--save", save, "--script", setter)[0] == 0, "no save to begin")
        second_copy_does_not_save(game, work, save)
        copy_waits_its_turn(game, work, save)
    finally:
        remove(work)
    print("one writer: 2 passed, 0 failed")


main()
