#!/usr/bin/env python3
"""Draws the document-processing module's pictures: a page with a script
mark, at 32, 24 and 16 pixels square. Run from this folder."""
import struct
import zlib


def png(size, pixel):
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y, size)) for x in range(size)) for y in range(size))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def page(x, y, size):
    edge = max(1, size // 8)
    inside = edge <= x < size - edge and 0 <= y < size
    if not inside:
        return (0, 0, 0, 0)
    if x in (edge, size - edge - 1) or y in (0, size - 1):
        return (64, 64, 64, 255)
    # Two script lines in blue.
    if y in (size // 3, size // 2, 2 * size // 3) and edge + 2 <= x < size - edge - 2:
        return (40, 90, 200, 255)
    return (255, 255, 255, 255)


for size, name in ((32, "docprocess_32.png"), (24, "docprocess_24.png"),
                   (16, "docprocess_16.png")):
    with open(name, "wb") as out:
        out.write(png(size, page))
