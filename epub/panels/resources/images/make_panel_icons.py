#!/usr/bin/env python3
"""Draws the book panels' pictures: the Pages and Bookmarks tabs at 24
pixels, the bookmark tree's 16-pixel image strip (seven images; 2 is a plain
bookmark, 3 the current one; black is drawn transparent) and the press
cursor at 32. Flat shapes in a 32-unit square (see scripts/icon_painter.py);
run from this folder, the outputs are committed beside it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "scripts"))
import struct
import zlib

from icon_painter import png, poly, rect, render, union  # noqa: E402

INK = (50, 60, 80, 255)
PAPER = (250, 250, 245, 255)
BLUE = (40, 100, 200, 255)
ORANGE = (230, 130, 20, 255)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


def strip_png(path, pixels):
    """An opaque RGB PNG of any width: the tree's image list masks black."""
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px[:3]) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def sheet(l, t, r, b):
    return [(rect(l, t, r, b), INK), (rect(l + 2, t + 2, r - 2, b - 2), PAPER)]


RIBBON = poly((10, 2), (22, 2), (22, 30), (16, 23), (10, 30))
PAGES = sheet(4, 2, 20, 24) + sheet(12, 8, 28, 30)
BOOKMARKS = sheet(4, 2, 28, 30) + [(poly((16, 2), (24, 2), (24, 18), (20, 14), (16, 18)), BLUE)]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    png(os.path.join(here, "pages24.png"), 24, render(PAGES, 24))
    png(os.path.join(here, "bookmarks24.png"), 24, render(BOOKMARKS, 24))
    # The strip: images 0, 1 and 4-6 stay empty (black, so transparent).
    plain = render([(RIBBON, BLUE)], 16)
    current = render([(RIBBON, ORANGE)], 16)
    empty = render([], 16)
    strip = []
    for row in range(16):
        line = []
        for image in (empty, empty, plain, current, empty, empty, empty):
            line.extend(image[row])
        strip.append(line)
    # Soft edges would leave dark fringes once black is masked: hard ones.
    strip = [[px if px[3] >= 128 else (0, 0, 0, 255) for px in row] for row in strip]
    strip_png(os.path.join(here, "bookmark_strip.png"), strip)
    hand = union(rect(9, 6, 12, 18), rect(13, 3, 16, 17), rect(17, 4, 20, 17), rect(21, 7, 24, 18),
                 rect(9, 15, 24, 26))
    png(os.path.join(here, "cursor_press.png"), 32, render([(hand, WHITE)], 32))
