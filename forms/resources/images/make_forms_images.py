#!/usr/bin/python3
"""Draws the Forms module's pictures: the message bar's form icon (27002)
and the toolbar pictures of "FormOrder", "ResetForm" and
"ExportAndImport" in the tabbed layout (27005-27007, 24 pixels), the
classic layout (27010, 27012, 27008, 16 pixels) and the small menu size
(27011, 27013, 27009, 16 pixels). Only the standard library is needed; the
PNG files are committed."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CLEAR = (0, 0, 0, 0)
INK = (40, 70, 140, 255)
FIELD = (255, 236, 150, 255)
FRAME = (110, 110, 110, 255)
RED = (200, 50, 40, 255)


def png(path, size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + bytes(c for p in pixels[y] for c in p) for y in range(size))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def canvas(size):
    return [[CLEAR] * size for _ in range(size)]


def box(pixels, left, top, right, bottom, colour):
    for y in range(top, bottom):
        for x in range(left, right):
            if 0 <= y < len(pixels) and 0 <= x < len(pixels):
                pixels[y][x] = colour


def frame(pixels, left, top, right, bottom, colour):
    box(pixels, left, top, right, top + 1, colour)
    box(pixels, left, bottom - 1, right, bottom, colour)
    box(pixels, left, top, left + 1, bottom, colour)
    box(pixels, right - 1, top, right, bottom, colour)


def form_icon(size):
    """A page with two highlighted fields."""
    s = size / 16.0
    p = canvas(size)
    box(p, int(2 * s), int(1 * s), int(14 * s), int(15 * s), (255, 255, 255, 255))
    frame(p, int(2 * s), int(1 * s), int(14 * s), int(15 * s), FRAME)
    for top in (4, 9):
        box(p, int(4 * s), int(top * s), int(12 * s), int((top + 3) * s), FIELD)
        frame(p, int(4 * s), int(top * s), int(12 * s), int((top + 3) * s), INK)
    return p


def order_icon(size):
    """Three numbered rows: the calculation order."""
    s = size / 16.0
    p = canvas(size)
    for row in range(3):
        top = int((2 + row * 5) * s)
        box(p, int(1 * s), top, int(4 * s), top + int(3 * s), INK)
        box(p, int(6 * s), top, int(15 * s), top + int(3 * s), FIELD)
        frame(p, int(6 * s), top, int(15 * s), top + int(3 * s), FRAME)
    return p


def reset_icon(size):
    """A field with a red cross over it."""
    s = size / 16.0
    p = form_icon(size)
    for i in range(int(3 * s), int(13 * s)):
        for t in range(max(1, int(s))):
            box(p, i + t, i, i + t + 1, i + 1, RED)
            box(p, size - 1 - i - t, i, size - i - t, i + 1, RED)
    return p


def exchange_icon(size):
    """Two arrows, out of and into a field."""
    s = size / 16.0
    p = canvas(size)
    box(p, int(5 * s), int(5 * s), int(11 * s), int(11 * s), FIELD)
    frame(p, int(5 * s), int(5 * s), int(11 * s), int(11 * s), FRAME)
    for i in range(int(4 * s)):
        box(p, int(1 * s) + i, int(2 * s) - i // 2, int(1 * s) + i + 1, int(2 * s) + i // 2 + 1, INK)
        box(p, int(15 * s) - i - 1, int(13 * s) - i // 2, int(15 * s) - i, int(13 * s) + i // 2 + 1,
            INK)
    return p


PICTURES = [
    ("form_bar16.png", form_icon, 16),
    ("order24.png", order_icon, 24),
    ("reset24.png", reset_icon, 24),
    ("exchange24.png", exchange_icon, 24),
    ("exchange16.png", exchange_icon, 16),
    ("exchange_menu16.png", exchange_icon, 16),
    ("order16.png", order_icon, 16),
    ("order_menu16.png", order_icon, 16),
    ("reset16.png", reset_icon, 16),
    ("reset_menu16.png", reset_icon, 16),
]

for name, draw, size in PICTURES:
    png(os.path.join(HERE, name), size, draw(size))
