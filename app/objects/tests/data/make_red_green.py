#!/usr/bin/env python3
"""Writes red_green.png: 2 x 2 RGBA pixels, each row red then green."""
import struct
import zlib

ROW = b"\x00" + bytes([255, 0, 0, 255, 0, 255, 0, 255])


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 6, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(ROW * 2)) + chunk(b"IEND", b""))
with open("red_green.png", "wb") as out:
    out.write(png)
