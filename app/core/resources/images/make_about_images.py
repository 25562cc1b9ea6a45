#!/usr/bin/env python3
"""Writes the about box's built-in pictures: the credits background (564),
a soft vertical gradient that the credits control stretches."""
import os
import struct
import zlib


def write_png(path, width, height, pixel, alpha=False):
    """pixel(x, y) gives (r, g, b), or (r, g, b, a) with alpha."""
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def credits_background(x, y):
    t = y / 63.0
    return (int(236 - 40 * t), int(242 - 30 * t), 250)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_png(os.path.join(here, "credits_background.png"), 64, 64, credits_background)
