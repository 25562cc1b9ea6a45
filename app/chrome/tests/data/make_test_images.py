#!/usr/bin/env python3
"""Writes the pictures of chrometest.rcs beside this script.

toolbar.png: a 16-colour palette strip of two 16 x 15 buttons on light grey
(0xC0C0C0) with black, dark grey and white marks; icon16.png, icon32.png:
RGBA icons; cursor.png: a 32 x 32 RGBA cursor; picture.png: a 5 x 3 RGBA
picture for the RCDATA entry; button24.png: a 24 x 24 RGBA toolbar picture
with a gradient, so stretching it shows.
"""
import os
import struct
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(w, h, colour_type, rows, extra=b""):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    head = struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + extra +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rgba(w, h, fn):
    return png(w, h, 6, [[v for x in range(w) for v in fn(x, y)] for y in range(h)])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    palette = [(0xC0, 0xC0, 0xC0), (0, 0, 0), (0x80, 0x80, 0x80), (0xFF, 0xFF, 0xFF),
               (0xFF, 0, 0), (0, 0, 0xFF)]
    plte = chunk(b"PLTE", b"".join(bytes(c) for c in palette))

    def index(x, y):
        if y == 0 or x in (0, 16):
            return 3  # white edge
        if x < 16 and 4 <= x < 12 and 4 <= y < 11:
            return 1  # black mark
        if x >= 16 and 20 <= x < 28 and 4 <= y < 11:
            return 4 if y < 7 else 2
        return 0  # light grey face
    with open(os.path.join(here, "toolbar.png"), "wb") as f:
        f.write(png(32, 15, 3, [[index(x, y) for x in range(32)] for y in range(15)], plte))
    with open(os.path.join(here, "icon16.png"), "wb") as f:
        f.write(rgba(16, 16, lambda x, y: (200, 40, 40, 255)))
    with open(os.path.join(here, "icon32.png"), "wb") as f:
        f.write(rgba(32, 32, lambda x, y: (40, 40, 200, 255 if (x + y) % 2 == 0 else 128)))
    with open(os.path.join(here, "cursor.png"), "wb") as f:
        f.write(rgba(32, 32, lambda x, y: (0, 0, 0, 255 if x == y else 0)))
    with open(os.path.join(here, "button24.png"), "wb") as f:
        f.write(rgba(24, 24, lambda x, y: (x * 10, y * 10, 120, 255 if x < 20 else 100)))
    with open(os.path.join(here, "picture.png"), "wb") as f:
        f.write(rgba(5, 3, lambda x, y: (x * 50, y * 100, 30, 255 - x * 20)))


if __name__ == "__main__":
    main()
