"""What the hardening tests share: running the game, and reading and shaping its save
files with SQLite, as a player's machine would hold them."""

import os
from contextlib import closing
import shutil
import sqlite3
import subprocess
import sys
import tempfile

NOBODY = 65534  # a player without root's right to write anywhere

# Every key the game keeps (the ownership keys of the 24 items in the shop's order).
GUN_KEYS = ["p9b", "p9g", "mg19", "rev", "mg19b", "mg19g", "sa", "sb", "akm", "akmb", "mg416", "akmg", "mini"]
ADDON_KEYS = ["pk", "adr", "pk2", "adr2", "fak", "fakb", "h0", "h1", "h2", "h3", "h4"]
KEYS = (["coinvalue", "score", "highscorevalue", "Bullets", "isLeft", "rew", "restart", "gender", "gun",
         "helmet", "PlayerHP", "apk", "adn", "f"] + GUN_KEYS + ADDON_KEYS)


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


class Game:
    """The game binary, run headless."""

    def __init__(self, binary):
        self.binary = binary

    def run(self, *args, timeout=600, user=None, preexec=None):
        """Runs to the end; returns (exit code, standard error)."""
        command = [self.binary, "--headless", *map(str, args)]
        if user is not None:
            command = ["setpriv", "--reuid", str(user), "--regid", str(user), "--clear-groups", *command]
        done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=timeout, preexec_fn=preexec, text=True, errors="replace")
        return done.returncode, done.stderr

    def for_every_user(self, work):
        """The game copied with its pictures to a folder in `work` that every user can
        reach: a build in a folder closed to other users (a clone in a `mktemp -d`
        folder) is out of their reach. None, with the reason, where even the copy
        cannot be run by another user (a work folder mounted noexec)."""
        folder = os.path.join(work, "for-every-user")
        os.makedirs(folder)
        binary = shutil.copy(self.binary, folder)
        note = os.path.join(os.path.dirname(self.binary), "crosstown-pictures")
        if os.path.exists(note):  # a build reads the source tree's pictures
            with open(note) as f:
                pictures = f.readline().strip()
        else:
            pictures = os.path.join(os.path.dirname(self.binary), "..", "share", "crosstown")
        shutil.copytree(pictures, os.path.join(folder, "pictures"))
        with open(os.path.join(folder, "crosstown-pictures"), "w") as f:
            f.write(os.path.join(folder, "pictures") + "\n")
        for root, dirs, files in os.walk(folder):
            for name in dirs + files:
                path = os.path.join(root, name)
                os.chmod(path, 0o755 if os.path.isdir(path) or name == "crosstown" else 0o644)
        copy = Game(binary)
        code, err = copy.run("--frames", 0, "--save", ":memory:", user=NOBODY)
        if code != 0:
            return None, f"the game copied to {folder} cannot be run by another user: {err.strip()}"
        return copy, None

    def start(self, *args):
        return subprocess.Popen([self.binary, "--headless", *map(str, args)], stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def script(directory, name, lines):
    """Writes a run script and returns its path."""
    path = os.path.join(directory, name)
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")
    return path


def keys(path):
    """Every saved key of a save file, read with SQLite (which also folds in its journal)."""
    with closing(sqlite3.connect(path)) as db:
        return dict(db.execute("SELECT key, value FROM store"))


def integrity(path):
    with closing(sqlite3.connect(path)) as db:
        return db.execute("PRAGMA integrity_check").fetchone()[0]


def lines_about(text, path):
    """The lines of the game's standard error that speak of a file."""
    return [line for line in text.splitlines() if path in line]


def temp_dir():
    directory = tempfile.mkdtemp(prefix="crosstown-harden-")
    os.chmod(directory, 0o755)  # an unprivileged player reaches into it
    return directory


def remove(directory):
    for root, dirs, files in os.walk(directory):
        for name in dirs + files:
            try:
                os.chmod(os.path.join(root, name), 0o755)
            except OSError:
                pass
    shutil.rmtree(directory, ignore_errors=True)
