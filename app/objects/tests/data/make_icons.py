#!/usr/bin/env python3
"""Writes the toolbar icon fixtures: icon16.png, icon24.png and icon32.png,
squares of one RGBA colour each (the 32 px one half transparent), and
strip.png, two 24 x 24 images side by side (blue, then yellow)."""
import struct
import zlib


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png(name, width, height, pixel_at):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel_at(x)) for x in range(width))
                    for _ in range(height))
    data = (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    with open(name, "wb") as out:
        out.write(data)


png("icon16.png", 16, 16, lambda x: (0x20, 0xC0, 0x40, 0xFF))
png("icon24.png", 24, 24, lambda x: (0x20, 0x40, 0xC0, 0xFF))
png("icon32.png", 32, 32, lambda x: (0xC0, 0x20, 0x40, 0x80))
png("strip.png", 48, 24, lambda x: (0x00, 0x00, 0xFF, 0xFF) if x < 24 else (0xFF, 0xFF, 0x00, 0xFF))
