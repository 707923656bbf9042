"""Two copies of the game on one save, as real processes: one writer at a time. A copy
started while another plays waits a few seconds for it, then plays on from the save's
progress without saving, says so, and ends with exit code 3; the save ends as the first
copy left it, never lowered. A copy started while the other is closing waits its turn,
then opens the save as the other left it and saves.

    one_writer.py CROSSTOWN"""

import fcntl
import json
import os
import select
import subprocess
import sys

from harden import Game, check, fail, keys, lines_about, remove, script, temp_dir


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
    err = run.stderr.read()  # after what waiting() read of it
    run.wait(timeout=600)
    with open(report) as f:
        return run.returncode, err, json.load(f)["keys"]


class Held:
    """A copy that holds the save until the test lets it go. Its keys log is a pipe with
    room for a page: the test reads until the first line (the copy has opened the save),
    then reads no more, and the copy's next lines fill the pipe until it waits in its
    frame, the save still its own. Letting it go reads the rest, and the copy plays on
    to its end. It writes a key every frame, many pages over."""

    FRAMES = 600

    def __init__(self, game, work, name, save):
        log = os.path.join(work, name + ".pipe")
        os.mkfifo(log)
        # Opened and made small before the copy writes anything into it.
        self.pipe = os.open(log, os.O_RDONLY | os.O_NONBLOCK)
        fcntl.fcntl(self.pipe, fcntl.F_SETPIPE_SZ, 4096)
        lines = [f"1 set coinvalue {40000 + frame}" for frame in range(1, self.FRAMES)]
        self.report = os.path.join(work, name + ".json")
        self.run = subprocess.Popen([game.binary, "--headless", "--save", save, "--script",
                                     script(work, name + ".txt", lines), "--stats", self.report, "--keys-log", log],
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                    text=True)
        read = b""
        while b"\n" not in read:
            chunk = os.read(self.pipe, 4096) if select.select([self.pipe], [], [], 1)[0] else None
            if chunk == b"" or self.run.poll() is not None:
                fail(f"{name}: it ended before it held the save:\n{self.run.communicate()[1]}")
            read += chunk or b""
        check(read.startswith(b"0 "), f"{name}: its keys log does not begin at frame 0")

    def let_go(self):
        os.set_blocking(self.pipe, True)
        while os.read(self.pipe, 65536):
            pass
        os.close(self.pipe)
        return ended(self.run, self.report, "held")


def second_copy_does_not_save(game, work, save):
    first = Held(game, work, "first", save)
    second, second_report, second_log = start(game, work, "second", 11, 3000, save)
    code, err, _ = ended(second, second_report, "second")
    check(first.run.poll() is None, "the first copy ended before it was let go")
    check(code == 3, f"second copy: exit code {code}:\n{err}")
    said = lines_about(err, save)
    check(any("this copy plays on from its progress without saving" in l for l in said),
          f"second copy: it does not say it plays without saving:\n{err}")
    check("and are lost: " in said[-1], f"second copy: it does not say its changes are lost:\n{err}")
    check(first_line(second_log), "second copy: it did not play from the save's progress")
    code, err, final = first.let_go()
    check(code == 0, f"first copy: exit code {code}:\n{err}")
    check(final.get("coinvalue") == 40000 + Held.FRAMES - 1, f"first copy: it did not play to its end: {final}")
    check(keys(save) == final, f"the save is not as the first copy left it: {keys(save)} against {final}")
    check(not os.path.exists(save + "-unsaved"), "the second copy kept changes beside the save")
    print(f"second copy: played without saving (exit code 3); the save ends as the first copy left it "
          f"(coinvalue {final.get('coinvalue')}, highscorevalue {final.get('highscorevalue')})")


def waiting(run):
    """Reads the copy's standard error up to its line that it waits for the other copy."""
    said = []
    for line in run.stderr:
        said.append(line)
        if "waiting up to" in line:
            return said
    fail(f"next copy: it did not wait for the other:\n{''.join(said)}")


def copy_waits_its_turn(game, work, save):
    closing = Held(game, work, "closing", save)
    second, second_report, second_log = start(game, work, "next", 22, 3000, save)
    said = waiting(second)
    code, err, closing_keys = closing.let_go()
    check(code == 0, f"closing copy: exit code {code}:\n{err}")
    code, err, final = ended(second, second_report, "next")
    err = "".join(said) + err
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
