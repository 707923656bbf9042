#!/usr/bin/env python3
"""Checks a screenshot of the game: its size, that it is not blank, and that a region
of it matches the same region of a reference screenshot (the panel that should show).

    png_check.py SHOT WIDTH HEIGHT [REFERENCE]

Exit 0 when every check passes, 1 with a line on what failed.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlace is read here")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def centre(rows, width, height):
    """The middle fifth of the screen each way: where a menu panel sits."""
    return [rows[y][x] for y in range(height * 2 // 5, height * 3 // 5, 2) for x in range(width * 2 // 5, width * 3 // 5, 2)]


def main():
    shot, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    w, h, rows = read_png(shot)
    if (w, h) != (width, height):
        print(f"{shot}: {w}x{h}, expected {width}x{height}")
        return 1
    colours = {p for row in rows[::8] for p in row[::8]}
    if len(colours) < 16:
        print(f"{shot}: looks blank ({len(colours)} colours)")
        return 1
    if len(sys.argv) > 4:
        rw, rh, ref = read_png(sys.argv[4])
        if (rw, rh) != (w, h):
            print(f"reference {sys.argv[4]} is {rw}x{rh}, the shot {w}x{h}")
            return 1
        a, b = centre(rows, w, h), centre(ref, w, h)
        close = sum(1 for p, q in zip(a, b) if max(abs(p[i] - q[i]) for i in range(3)) <= 48)
        if close < 0.6 * len(a):
            print(f"{shot}: the centre matches the reference in {close} of {len(a)} pixels")
            return 1
    print(f"{shot}: {w}x{h}, {len(colours)} colours, as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
