#!/usr/bin/python3
"""Draws the Undo and Redo pictures of the "Undo" module at 16, 24 and 32
pixels: a bent arrow pointing left (Undo) or right (Redo). Only the
standard library is needed; the PNG files are committed."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
BLUE = (32, 96, 192, 255)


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


def arrow(size, left):
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    s = size / 16.0

    def put(x, y):
        x = int(x)
        y = int(y)
        if 0 <= x < size and 0 <= y < size:
            pixels[y][x if left else size - 1 - x] = BLUE

    thick = max(2, int(2 * s))
    # The shaft: across at the middle, then down on the right side.
    for x in range(int(4 * s), int(13 * s)):
        for t in range(thick):
            put(x, 6 * s + t)
    for y in range(int(6 * s), int(13 * s)):
        for t in range(thick):
            put(13 * s - t, y)
    # The head: a triangle pointing left.
    for i in range(int(5 * s)):
        for y in range(int(7 * s - i), int(7 * s + i) + 1):
            put(i, y)
    return pixels


for size in (16, 24, 32):
    png(os.path.join(HERE, "undo%d.png" % size), size, arrow(size, True))
    png(os.path.join(HERE, "redo%d.png" % size), size, arrow(size, False))
