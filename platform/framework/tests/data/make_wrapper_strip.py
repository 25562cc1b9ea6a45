#!/usr/bin/env python3
"""Writes wrapper_strip.png: two 16 x 16 cells side by side, the first red,
the second blue, each with a white one-pixel border (the key colour the
image-list tests mask out). Standard library only."""
import struct
import zlib

W, H = 32, 16


def pixel(x, y):
    cell_x = x % 16
    if cell_x in (0, 15) or y in (0, 15):
        return (255, 255, 255)
    return (255, 0, 0) if x < 16 else (0, 0, 255)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(W)) for y in range(H))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open("wrapper_strip.png", "wb") as f:
    f.write(png)
