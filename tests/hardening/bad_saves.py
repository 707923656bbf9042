"""Bad save files, end to end through the game: each case starts the game, which must
play on with one clear line about the file, keep a bad file aside under a new name with
its bytes as they were, and lose nothing that was saved before. Changes the file cannot
take are kept beside it for the next start, or said to be lost with exit code 3.

    bad_saves.py CROSSTOWN"""

import json
import os
import random
import resource
import shutil
import signal
import sqlite3
import subprocess
import sys
import threading
import time
from contextlib import closing

from harden import NOBODY, Game, check, integrity, keys, lines_about, remove, script, temp_dir

PROGRESS = {"coinvalue": 4321, "p9b": 1, "gun": 2, "highscorevalue": 900}


def saved_progress(game, work, path):
    """A save that the game itself wrote: some coins, a gun bought and in hand."""
    setter = script(work, "progress.txt", [f"0 set {k} {v}" for k, v in PROGRESS.items()])
    code, err = game.run("--scene", 3, "--frames", 2, "--save", path, "--script", setter)
    check(code == 0, f"could not write a save to begin with: {err}")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def play(game, work, path, expect=None, user=None, preexec=None):
    """A short battle on the save at `path`, with expectations on what it reads."""
    lines = [f"0 expect key {k} == {v}" for k, v in (expect or {}).items()]
    lines += ["1 click TapToStart", "0 await 60 active ControlButton true", "60 quit"]
    return game.run("--seed", 3, "--save", path, "--script", script(work, "play.txt", lines), user=user,
                    preexec=preexec)


def one_line(err, path, says):
    found = lines_about(err, path)
    check(len(found) == 1, f"expected one line about {path}, found {len(found)}:\n{err}")
    check(says in found[0], f"the line does not say '{says}': {found[0]}")
    return found[0]


def kept_aside(game, work, name, damage):
    """A file the game cannot read: kept aside whole, and a fresh save works."""
    path = os.path.join(work, name, "save.db")
    os.makedirs(os.path.dirname(path))
    saved_progress(game, work, path)
    damage(path)
    bad = read(path)
    code, err = play(game, work, path, expect={"coinvalue": 0})
    check(code == 0, f"{name}: exit code {code}:\n{err}")
    line = one_line(err, path, "was unreadable (")
    aside = line.split("kept it as ")[1].split(" and started a fresh save")[0]
    check(read(aside) == bad, f"{name}: the file kept aside is not the bad file as it was")
    check(integrity(path) == "ok" and keys(path).get("gun") is None, f"{name}: the fresh save is not sound")
    code, err = play(game, work, path)
    check(code == 0 and not lines_about(err, path), f"{name}: the fresh save does not open quietly:\n{err}")
    print(f"{name}: {line}")


def truncate(path):
    write(path, read(path)[:os.path.getsize(path) // 2])


def random_bytes(path):
    write(path, random.Random(2).randbytes(8192))


def index_missing_keys(path):
    """A save whose key index lost two of its keys (found by the store's fuzzer): its rows
    read fine, but every write of those keys would go in as a second row."""
    shutil.copy(os.path.join(os.path.dirname(__file__), "..", "fuzz", "corpus", "store", "index_missing_keys.db"), path)


def one_byte(path):
    """SQLite reads a file shorter than a page as an empty database."""
    write(path, b"x")


def trigger(path):
    """The game's own save with a trigger that wipes every key at the first update."""
    with closing(sqlite3.connect(path)) as db, db:
        db.execute("CREATE TRIGGER wipe AFTER UPDATE ON store BEGIN DELETE FROM store; END")
    with closing(sqlite3.connect(path)) as db:
        db.execute("PRAGMA wal_checkpoint(TRUNCATE)")


def other_schema(path):
    os.remove(path)
    with closing(sqlite3.connect(path)) as db, db:
        db.execute("CREATE TABLE scores(name TEXT, points INTEGER)")
        db.execute("INSERT INTO scores VALUES('ann', 10)")


def empty_file(game, work):
    """An empty file is a new save that was never written: it starts quietly and saves."""
    path = os.path.join(work, "empty.db")
    write(path, b"")
    code, err = play(game, work, path)
    check(code == 0 and not lines_about(err, path), f"empty file: exit code {code}:\n{err}")
    check(keys(path).get("PlayerHP") == 100, "empty file: the battle was not saved into it")
    print("empty file: starts as a new save, no message")


def odd_values(game, work):
    """Text and blob values read 0, with one line; the other keys are kept."""
    path = os.path.join(work, "odd.db")
    saved_progress(game, work, path)
    with closing(sqlite3.connect(path)) as db, db:
        db.execute("UPDATE store SET value = 'lots' WHERE key = 'coinvalue'")
        db.execute("INSERT INTO store VALUES('helmet', x'00ff')")
    code, err = play(game, work, path, expect={"coinvalue": 0, "helmet": 0, "p9b": 1, "gun": 2})
    check(code == 0, f"text and blob values: exit code {code}:\n{err}")
    line = one_line(err, path, "holds 2 value(s) that are not integers")
    after = keys(path)
    check(after["p9b"] == 1 and after["highscorevalue"] == 900, "text and blob values: other keys were lost")
    print(f"text and blob values: {line}")


def ended_saying(code, err, path, name):
    """The last line about the save tells what became of the changes it could not take:
    kept beside it (exit code 0) or lost (exit code 3). Returns that line."""
    found = lines_about(err, path)
    check(found, f"{name}: nothing said about {path}:\n{err}")
    last = found[-1]
    if code == 0:
        check(f"kept them in {path}-unsaved, which the next start writes in" in last,
              f"{name}: exit code 0 but the changes are not said to be kept: {last}")
    else:
        check(code == 3 and "and are lost: " in last, f"{name}: exit code {code}, last line: {last}\n{err}")
    return last


def unwritable(game, work, name, lock, code_wanted, user=None):
    """A save the game can read but not write: it plays on in memory, says at exit what
    became of its changes (kept beside the save where the folder takes them, exit code
    0, else lost, exit code 3), and the file keeps everything it held."""
    folder = os.path.join(work, name)
    os.makedirs(folder)
    path = os.path.join(folder, "save.db")
    saved_progress(game, work, path)
    before = read(path)
    lock(folder, path)
    try:
        code, err = play(game, work, path, expect=PROGRESS, user=user)
        check(code == code_wanted, f"{name}: exit code {code}:\n{err}")
        found = lines_about(err, path)
        check(len(found) == 2 and "playing on without saving" in found[0],
              f"{name}: expected a line at start and one at exit about {path}:\n{err}")
        line = ended_saying(code, err, path, name)
    finally:
        os.chmod(folder, 0o755)
    check(integrity(path) == "ok", f"{name}: the file is damaged")
    after = keys(path)
    check(all(after.get(k) == v for k, v in PROGRESS.items()), f"{name}: what was saved before is lost: {after}")
    check(read(path) == before, f"{name}: the file changed")
    print(f"{name}: {line}")


def read_only(game, work):
    """As root every file can be written: the read-only cases run as another player, on
    a copy of the game that player can reach."""
    user = None
    if os.geteuid() == 0:
        game, why = game.for_every_user(work)
        if not game:
            print(f"read-only file, read-only folder: skipped, {why}")
            return
        user = NOBODY
    unwritable(game, work, "read-only file", read_only_file, 0, user=user)
    unwritable(game, work, "read-only folder", read_only_folder, 3, user=user)


def read_only_file(folder, path):
    os.chmod(folder, 0o777)  # the folder takes new files: only the save itself is locked
    os.chmod(path, 0o444)


def read_only_folder(folder, path):
    os.chmod(path, 0o644)
    os.chmod(folder, 0o555)


def fill(folder, spare):
    """Fills the disk of `folder`, then frees `spare` bytes of it again."""
    filler = os.path.join(folder, "filler")
    try:
        with open(filler, "ab") as f:
            while True:
                f.write(b"\0" * 4096)
                f.flush()
    except OSError:
        pass
    os.truncate(filler, max(0, os.path.getsize(filler) - spare))


def full_disk(game, work):
    """No room: at start the game plays from what it read; when the room runs out during
    play, each frame's writes fail, are kept and tried again, with one line, and the file
    stays sound with what it held. A small tmpfs where the machine lets us mount one,
    else a file size limit that makes writes past it fail."""
    folder = os.path.join(work, "full")
    os.makedirs(folder)
    mounted = os.geteuid() == 0 and subprocess.run(
        ["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", folder], capture_output=True).returncode == 0
    path = os.path.join(folder, "save.db")

    def limit(size):
        return None if mounted else lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))

    def room():
        if mounted:
            os.remove(os.path.join(folder, "filler"))

    try:
        saved_progress(game, work, path)
        if mounted:
            fill(folder, 0)
        code, err = play(game, work, path, expect=PROGRESS, preexec=limit(0))
        check("playing on without saving" in lines_about(err, path)[0], f"full disk at start:\n{err}")
        print("full disk at start: " + ended_saying(code, err, path, "full disk at start"))
        room()
        written_in(game, work, path, PROGRESS, "full disk at start")
        if mounted:
            fill(folder, 49152)
        report = os.path.join(work, "full.json")
        code, err = game.run("--bot", "--seed", 4, "--frames", 20000, "--save", path, "--stats", report,
                             preexec=limit(65536))
        check("keeping the changes and trying again" in lines_about(err, path)[0], f"full disk in play:\n{err}")
        print("full disk in play: " + ended_saying(code, err, path, "full disk in play"))
        check(integrity(path) == "ok", "full disk: the file is damaged")
        after = keys(path)
        check(after.get("p9b") == 1 and after.get("highscorevalue", 0) >= 900, f"full disk: progress lost: {after}")
        room()
        if code == 0:
            with open(report) as f:
                written_in(game, work, path, json.load(f)["keys"], "full disk in play")
    finally:
        if mounted:
            subprocess.run(["umount", folder], check=True)
    print(f"full disk: {'a 256 KiB tmpfs' if mounted else 'a file size limit'}")


def written_in(game, work, path, expect, name):
    """A start with room writes the kept changes in: the file then holds `expect`."""
    code, err = game.run("--scene", 3, "--frames", 2, "--save", path)
    check(code == 0 and not os.path.exists(path + "-unsaved"), f"{name}: the kept changes stay:\n{err}")
    after = keys(path)
    wrong = {k: (after.get(k), v) for k, v in expect.items() if after.get(k) != v}
    check(not wrong, f"{name}: the save after the next start differs from the run's end: {wrong}")


def size_limit(game, work):
    """A file size limit (ulimit -f) fails the write that would pass it, as a full disk
    does: the game must not die of SIGXFSZ, and keeps what the file could not take."""
    path = os.path.join(work, "limit", "save.db")
    os.makedirs(os.path.dirname(path))
    saved_progress(game, work, path)
    report = os.path.join(work, "limit.json")
    limit = lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (65536, 65536))
    code, err = game.run("--bot", "--seed", 4, "--frames", 20000, "--save", path, "--stats", report, preexec=limit)
    check(code != -signal.SIGXFSZ, f"file size limit: killed by SIGXFSZ:\n{err}")
    check(code == 0, f"file size limit: exit code {code}:\n{err}")
    line = ended_saying(code, err, path, "file size limit")
    with open(report) as f:
        written_in(game, work, path, json.load(f)["keys"], "file size limit")
    print(f"file size limit: {line[:160]}")


def busy_at_start(game, work):
    """Another program holds the file for 2 s as the game starts: it waits, then saves."""
    path = os.path.join(work, "busy-start.db")
    saved_progress(game, work, path)
    db = sqlite3.connect(path, isolation_level=None, check_same_thread=False)
    db.execute("BEGIN IMMEDIATE")
    threading.Timer(2.0, lambda: db.execute("ROLLBACK")).start()
    code, err = play(game, work, path, expect=PROGRESS)
    db.close()
    check(code == 0, f"busy at start: exit code {code}:\n{err}")
    line = one_line(err, path, "is busy; waiting up to 5 s for it")
    check(keys(path).get("PlayerHP") == 100, "busy at start: the battle was not saved")
    print(f"busy at start: {line}")


def busy_at_exit(game, work):
    """Another program takes the file during play and holds it past the game's exit: the
    game waits, then keeps what it could not write, and the next start writes it in."""
    path = os.path.join(work, "busy-exit.db")
    saved_progress(game, work, path)
    report = os.path.join(work, "busy.json")
    run = subprocess.Popen([game.binary, "--headless", "--bot", "--seed", "5", "--frames", "30000", "--save", path,
                            "--stats", report], stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    time.sleep(0.3)
    db = sqlite3.connect(path, isolation_level=None, timeout=10)
    db.execute("BEGIN IMMEDIATE")
    err = run.communicate(timeout=120)[1]
    db.execute("ROLLBACK")
    db.close()
    check(run.returncode == 0, f"busy at exit: exit code {run.returncode}:\n{err}")
    check(any("waiting up to 5 s to write the last changes" in l for l in lines_about(err, path)),
          f"busy at exit: the wait is not said:\n{err}")
    line = ended_saying(run.returncode, err, path, "busy at exit")
    with open(report) as f:
        written_in(game, work, path, json.load(f)["keys"], "busy at exit")
    print(f"busy at exit: {line[:160]}")


def named_pipe(game, work):
    """A named pipe at the save path would block the open: refused at once."""
    path = os.path.join(work, "pipe.db")
    os.mkfifo(path)
    code, err = play(game, work, path)
    check(code == 3, f"named pipe: exit code {code}:\n{err}")
    found = lines_about(err, path)
    check(f"({path} is not a regular file); playing on without saving" in found[0], f"named pipe:\n{err}")
    print(f"named pipe: {found[0]}")


def odd_key(game, work):
    """A saved key that is not UTF-8: the report (JSON) names it escaped."""
    path = os.path.join(work, "odd-key.db")
    saved_progress(game, work, path)
    with closing(sqlite3.connect(path)) as db, db:
        db.execute("INSERT INTO store VALUES(CAST(x'6bff' AS TEXT), 3)")
    report = os.path.join(work, "odd-key.json")
    for run in range(2):
        code, err = game.run("--scene", 3, "--frames", 2, "--save", path, "--stats", report)
        check(code == 0, f"key not UTF-8, run {run + 1}: exit code {code}:\n{err}")
        with open(report) as f:
            check(json.load(f)["keys"].get("k\\xff") == 3, "key not UTF-8: not in the report")
    print("key not UTF-8: reported as k\\xff, twice")


def main():
    game = Game(sys.argv[1])
    work = temp_dir()
    try:
        kept_aside(game, work, "truncated", truncate)
        kept_aside(game, work, "random bytes", random_bytes)
        kept_aside(game, work, "another schema", other_schema)
        kept_aside(game, work, "index missing keys", index_missing_keys)
        kept_aside(game, work, "one byte", one_byte)
        kept_aside(game, work, "a trigger", trigger)
        empty_file(game, work)
        odd_values(game, work)
        read_only(game, work)
        full_disk(game, work)
        size_limit(game, work)
        busy_at_start(game, work)
        busy_at_exit(game, work)
        named_pipe(game, work)
        odd_key(game, work)
    finally:
        remove(work)
    print("bad saves: 17 passed, 0 failed")


main()
