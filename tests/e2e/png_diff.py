#!/usr/bin/env python3
"""Compares two screenshots of the same frame, pixel by pixel, for a change of drawing
that should leave the picture as it was.

    png_diff.py BEFORE AFTER [MOVED_LIMIT [MOVED_SHARE]]

Prints how many pixels differ, the largest difference in any channel, and the largest
difference left once each changed pixel may match a neighbour (a turned picture sampled
differently moves its edge by up to a pixel). Exit 1 when that neighbourly difference
passes MOVED_LIMIT (default 255: report only), or when more than MOVED_SHARE (default 1)
of the pixels differ at all.
"""
import sys

from png_check import read_png


def neighbourly(rows, w, h, x, y, p):
    best = 255
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            if 0 <= x + dx < w and 0 <= y + dy < h:
                q = rows[y + dy][x + dx]
                best = min(best, max(abs(p[i] - q[i]) for i in range(3)))
    return best


def main():
    limit = int(sys.argv[3]) if len(sys.argv) > 3 else 255
    share = float(sys.argv[4]) if len(sys.argv) > 4 else 1.0
    w, h, before = read_png(sys.argv[1])
    w2, h2, after = read_png(sys.argv[2])
    if (w, h) != (w2, h2):
        print(f"{sys.argv[2]}: {w2}x{h2}, the other {w}x{h}")
        return 1
    changed, largest, moved = 0, 0, 0
    for y in range(h):
        a, b = before[y], after[y]
        if a == b:
            continue
        for x in range(w):
            if a[x] != b[x]:
                changed += 1
                largest = max(largest, max(abs(a[x][i] - b[x][i]) for i in range(3)))
                moved = max(moved, neighbourly(before, w, h, x, y, b[x]))
    print(f"{sys.argv[2]}: {changed} of {w * h} pixels differ ({100.0 * changed / (w * h):.3f}%), "
          f"largest {largest}, within a pixel's move {moved}")
    return 1 if moved > limit or changed > share * w * h else 0


if __name__ == "__main__":
    sys.exit(main())
