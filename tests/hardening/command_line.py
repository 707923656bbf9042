"""The command line as a player meets it: the options page in the game's own words, and
a bad value said as what it is, each with the hint to the options page. A number is
read in decimal, as written.

    command_line.py CROSSTOWN"""

import json
import os
import re
import subprocess
import sys

from harden import Game, check, remove, temp_dir

HINT = "run crosstown --help for the options"

# Arguments, and the line the game says before the hint (exit code 2).
REFUSED = [
    (["--frames", "abc"], "crosstown: --frames: abc is not a whole number"),
    (["--frames", "1.5"], "crosstown: --frames: 1.5 is not a whole number"),
    (["--frames", "-3"], "crosstown: --frames: must be 0 or more, not -3"),
    (["--scene", "x"], "crosstown: --scene: x is not a whole number"),
    (["--scene", "9"], "crosstown: there is no scene 9 (there are 5, from 0)"),
    (["--seed", "abc"], "crosstown: --seed: abc is not a whole number"),
    (["--seed", "-1"], "crosstown: --seed: must be from 0 to 18446744073709551615, not -1"),
    (["--seed", "18446744073709551616"],
     "crosstown: --seed: must be from 0 to 18446744073709551615, not 18446744073709551616"),
    (["--fixed-dt", "abc"], "crosstown: --fixed-dt: abc is not a number"),
    (["--fixed-dt", "0"], "crosstown: --fixed-dt: must be more than 0 and at most 0.1, not 0"),
    (["--ad-fill", "2"], "crosstown: --ad-fill: must be from 0 to 1, not 2"),
]

# An option line of the page: the option, the name of its value, what it does.
OPTION_LINE = re.compile(r"^  (-h,)?--[a-z-]+( [A-Z][A-Za-z]*)? {2,}[A-Z]")


def refused(game):
    for args, says in REFUSED:
        code, err = game.run("--save", ":memory:", *args)
        check(code == 2, f"{' '.join(args)}: exit code {code}:\n{err}")
        check(err.splitlines() == [says, HINT], f"{' '.join(args)}: it says\n{err}\nnot\n{says}\n{HINT}")
    print(f"bad values: {len(REFUSED)} said as what they are, each with the hint")


def options_page(game):
    done = subprocess.run([game.binary, "--help"], stdin=subprocess.DEVNULL, capture_output=True, text=True)
    check(done.returncode == 0 and not done.stderr, f"--help: exit code {done.returncode}:\n{done.stderr}")
    options = [line for line in done.stdout.splitlines() if line.startswith("  -")]
    check(len(options) > 10, f"--help lists {len(options)} options:\n{done.stdout}")
    for line in options:
        check(OPTION_LINE.match(line), f"--help: the line is not the game's own: {line}")
    check("not with --monkey" in done.stdout and "not with --bot" in done.stdout,
          f"--help does not say that the bot and the monkey do not play together:\n{done.stdout}")
    print(f"--help: {len(options)} options, each an option, its value and what it does")


def decimal(game):
    work = temp_dir()
    try:
        report = os.path.join(work, "report.json")
        code, err = game.run("--save", ":memory:", "--frames", "010", "--seed", "010", "--stats", report)
        check(code == 0, f"--frames 010 --seed 010: exit code {code}:\n{err}")
        with open(report) as f:
            ran = json.load(f)
        check((ran["frames"], ran["seed"]) == (10, 10), f"010 read as {ran['frames']} frames, seed {ran['seed']}")
    finally:
        remove(work)
    print("010 reads as ten")


def main():
    game = Game(sys.argv[1])
    refused(game)
    options_page(game)
    decimal(game)
    print("command line: 3 passed, 0 failed")


main()
