#!/usr/bin/env python3
"""The release build lays the functions of app/first_frame_order.txt out together.

    first_frame_order.py GAME LIST

Fails when the listed functions the game holds lie scattered (the linker was not given
the list, or did not follow it), or when most listed names are no longer the game's (the
list is out of date: run scripts/first-frame-order).
"""

import subprocess
import sys


def main():
    game, order = sys.argv[1], sys.argv[2]
    listed = [line.strip() for line in open(order) if line.strip() and not line.startswith("#")]
    symbols = {}
    for line in subprocess.run(["nm", "-S", "--defined-only", game], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[2] in "tTwW":
            symbols[parts[3]] = (int(parts[0], 16), int(parts[1], 16))
    held = [symbols[name] for name in listed if name in symbols]
    if len(held) < len(listed) * 4 // 5:
        sys.exit(f"only {len(held)} of the {len(listed)} functions listed are the game's: "
                 "run scripts/first-frame-order")
    size = sum(s for _, s in held)
    span = max(a + s for a, s in held) - min(a for a, _ in held)
    # Functions are aligned in the binary: a little room between them, no more.
    if span > size * 5 // 4:
        sys.exit(f"the {len(held)} functions listed ({size} bytes) lie over {span} bytes of the game's code")
    print(f"{len(held)} of {len(listed)} listed functions, {size} bytes over {span}")


if __name__ == "__main__":
    main()
