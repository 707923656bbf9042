"""Bad save files, end to end through the game: each case starts the game, which must
play on with one clear line about the file, keep a bad file aside under a new name with
its bytes as they were, and lose nothing that was saved before.

    bad_saves.py CROSSTOWN"""

import os
import random
import resource
import shutil
import signal
import sqlite3
import subprocess
import sys
from contextlib import closing

from harden import Game, check, integrity, keys, lines_about, remove, script, temp_dir

NOBODY = 65534  # the read-only cases run as a player without root's right to write anywhere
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


def unwritable(game, work, name, lock, user=None):
    """A save the game can read but not write: it plays on in memory and the file keeps
    everything it held."""
    folder = os.path.join(work, name)
    os.makedirs(folder)
    path = os.path.join(folder, "save.db")
    saved_progress(game, work, path)
    before = read(path)
    lock(folder, path)
    try:
        code, err = play(game, work, path, expect=PROGRESS, user=user)
        check(code == 0, f"{name}: exit code {code}:\n{err}")
        line = one_line(err, path, "playing on without saving")
    finally:
        os.chmod(folder, 0o755)
    check(integrity(path) == "ok", f"{name}: the file is damaged")
    after = keys(path)
    check(all(after.get(k) == v for k, v in PROGRESS.items()), f"{name}: what was saved before is lost: {after}")
    check(read(path) == before, f"{name}: the file changed")
    print(f"{name}: {line}")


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
        def preexec():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
        return None if mounted else preexec

    try:
        saved_progress(game, work, path)
        if mounted:
            fill(folder, 0)
        code, err = play(game, work, path, expect=PROGRESS, preexec=limit(0))
        check(code == 0, f"full disk at start: exit code {code}:\n{err}")
        print("full disk at start: " + one_line(err, path, "playing on without saving"))
        if mounted:
            os.remove(os.path.join(folder, "filler"))
            fill(folder, 49152)
        code, err = game.run("--bot", "--seed", 4, "--frames", 20000, "--save", path, preexec=limit(65536))
        check(code == 0, f"full disk in play: exit code {code}:\n{err}")
        print("full disk in play: " + one_line(err, path, "keeping the changes and trying again"))
        check(integrity(path) == "ok", "full disk: the file is damaged")
        after = keys(path)
        check(after.get("p9b") == 1 and after.get("highscorevalue", 0) >= 900, f"full disk: progress lost: {after}")
    finally:
        if mounted:
            subprocess.run(["umount", folder], check=True)
    print(f"full disk: {'a 256 KiB tmpfs' if mounted else 'a file size limit'}")


def main():
    game = Game(sys.argv[1])
    work = temp_dir()
    try:
        kept_aside(game, work, "truncated", truncate)
        kept_aside(game, work, "random bytes", random_bytes)
        kept_aside(game, work, "another schema", other_schema)
        kept_aside(game, work, "index missing keys", index_missing_keys)
        empty_file(game, work)
        odd_values(game, work)
        root = os.geteuid() == 0
        unwritable(game, work, "read-only file", read_only_file, user=NOBODY if root else None)
        unwritable(game, work, "read-only folder", read_only_folder, user=NOBODY if root else None)
        full_disk(game, work)
    finally:
        remove(work)
    print("bad saves: 10 passed, 0 failed")


main()
