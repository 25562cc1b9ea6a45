#!/usr/bin/env python3
"""Writes the information dialog's built-in pictures as 8-bit palette PNGs:
the background (867, 500 x 320) and the four tab pictures (1375-1378,
142 x 43, the fourth 142 x 45), each tab a coloured bar with as many
marks as its position."""
import os
import struct
import zlib


def write_palette_png(path, width, height, palette, index):
    """index(x, y) gives a palette index; palette is a list of (r, g, b)."""
    rows = b"".join(
        b"\x00" + bytes(index(x, y) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    plte = b"".join(bytes(c) for c in palette)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", plte) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def background():
    # 0-63: a vertical blue-grey ramp; 64: the band behind the tabs; 65: its
    # edge line.
    palette = [(int(244 - 30 * t / 63), int(246 - 24 * t / 63), 252) for t in range(64)]
    palette += [(206, 216, 232), (150, 166, 196)]

    def index(x, y):
        if x < 142:
            return 65 if x == 141 else 64
        return min(63, y * 64 // 320)
    return palette, index


TAB_COLOURS = [(58, 110, 165), (70, 140, 96), (176, 112, 48), (128, 84, 150)]


def tab(n, height):
    base = TAB_COLOURS[n]
    light = tuple(min(255, c + 60) for c in base)
    palette = [base, light, (255, 255, 255), (40, 40, 40)]

    def index(x, y):
        if y < 3:
            return 1
        if y == height - 1 or x == 141:
            return 3
        # n + 1 white squares of 7 pixels, 5 apart, centred vertically.
        top = (height - 7) // 2
        if top <= y < top + 7 and 14 <= x < 14 + 12 * (n + 1) and (x - 14) % 12 < 7:
            return 2
        return 0
    return palette, index


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_palette_png(os.path.join(here, "info_background.png"), 500, 320, *background())
    for n in range(4):
        height = 45 if n == 3 else 43
        write_palette_png(os.path.join(here, "info_tab%d.png" % (n + 1)), 142, height,
                          *tab(n, height))
