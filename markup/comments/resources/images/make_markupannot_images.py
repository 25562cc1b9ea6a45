#!/usr/bin/env python3
"""Draws the comments module's "no colour" swatches (16 x 16): a white
square with a grey frame crossed by a red diagonal, and its disabled form in
greys. Run from this folder; writes nocolor.png and nocolor_disabled.png."""
import struct
import zlib


def png(path, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def swatch(frame, fill, cross):
    size = 16
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if x in (0, size - 1) or y in (0, size - 1):
                row.append(frame)
            elif abs((size - 1 - x) - y) <= 1:
                row.append(cross)
            else:
                row.append(fill)
        rows.append(row)
    return rows


png("nocolor.png", swatch((128, 128, 128), (255, 255, 255), (255, 0, 0)))
png("nocolor_disabled.png", swatch((160, 160, 160), (240, 240, 240), (176, 176, 176)))
