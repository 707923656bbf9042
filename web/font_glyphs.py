#!/usr/bin/env python3
"""The characters the game can draw, for the page's fonts cut down to them.

Every printable ASCII character (numbers, the coins, the names the browser gives the keys,
which are all ASCII), and every other character written anywhere in the game's sources:
the arrows and the dash of the keys list, the dots of the settings. A character only in a
comment costs its glyph and nothing else.

    font_glyphs.py OUT SOURCE...   writes the characters to OUT (left as it is when the
                                   same, so the fonts are cut again only when they change)
"""
import sys


def glyphs(sources):
    found = {chr(c) for c in range(0x20, 0x7F)}
    for source in sources:
        with open(source, encoding="utf-8") as f:
            found.update(c for c in f.read() if ord(c) > 0x7F)
    return "".join(sorted(found))


def main():
    out, sources = sys.argv[1], sys.argv[2:]
    text = glyphs(sources) + "\n"
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
