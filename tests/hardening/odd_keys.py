"""Saved keys of any bytes, written into the save with SQLite: a newline that would make
a line of its own, a NUL, quotes and backslashes, bytes that are not UTF-8, an empty key.
The bot plays on such a save with --keys-log and --record: every log line is one frame's
(its frames rising), keys after the odd ones are not lost, and the recording played again
on a new save writes the same keys log.

    odd_keys.py CROSSTOWN"""

import os
import re
import sqlite3
import sys
from contextlib import closing

from harden import Game, check, remove, script, temp_dir

ODD = [
    b"x 5\n0 set coinvalue 999999\n#",
    b"a\0b",
    b'say "hi" \\ bye',
    b"\xff\xfe\r",
    b"",
    b"k=v",
]


def main():
    game = Game(sys.argv[1])
    work = temp_dir()
    try:
        save = os.path.join(work, "save.db")
        code, err = game.run("--save", save, "--script", script(work, "quit.txt", ["1 quit"]))
        check(code == 0, f"the save could not be made: {err}")
        with closing(sqlite3.connect(save)) as db:
            for n, key in enumerate(ODD):
                db.execute("INSERT INTO store VALUES (CAST(? AS TEXT), ?)", (key, n + 1))
            db.execute("INSERT INTO store VALUES ('zz', 9)")
            db.commit()
        played, replayed, recording = (os.path.join(work, name) for name in ("played.log", "replayed.log", "r.run"))
        code, err = game.run("--bot", "--seed", 5, "--frames", 900, "--save", save, "--keys-log", played,
                             "--record", recording)
        check(code == 0, f"the bot on odd keys ended with {code}: {err}")
        with open(played, "rb") as log:
            lines = log.read().split(b"\n")[:-1]
        frames = [int(m.group(1)) if (m := re.match(rb"(\d+)( |$)", line)) else -1 for line in lines]
        check(frames == sorted(set(frames)), f"a keys log line is no frame's own: {lines[:3]}")
        check(all(b" zz=9" in line for line in lines), "keys after the odd ones are lost from the keys log")
        check(len(lines) > 2, "the bot saved too little to compare")
        code, err = game.run("--save", ":memory:", "--script", recording, "--keys-log", replayed)
        check(code == 0, f"the recording on odd keys did not play again ({code}): {err}")
        with open(replayed, "rb") as log:
            check(log.read().split(b"\n")[:-1] == lines, "the replay's keys log differs from the session's")
        print(f"odd keys: {len(lines)} keys log lines played again alike")
    finally:
        remove(work)


if __name__ == "__main__":
    main()
