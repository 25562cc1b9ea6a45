#!/usr/bin/env python3
"""Writes the small PNG fixtures of the resource tests (standard library only)."""
import struct
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, color_type, bit_depth, rows, palette=None):
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    out += chunk(b"IDAT", zlib.compress(raw, 9))
    out += chunk(b"IEND", b"")
    return out


PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]

if __name__ == "__main__":
    w, h = 5, 3
    idx = [[(x + 5 * y) % 16 for x in range(w)] for y in range(h)]
    open("palette16.png", "wb").write(png(w, h, 3, 8, idx, PALETTE))
    rgb = [[v for x in range(w) for v in (x * 40, y * 80, 200 - x * 30)] for y in range(h)]
    open("rgb.png", "wb").write(png(w, h, 2, 8, rgb))
    rgba = [[v for x in range(w) for v in (x * 50, 255 - y * 60, x * y * 10, 60 * y + 10)]
            for y in range(h)]
    open("rgba.png", "wb").write(png(w, h, 6, 8, rgba))
    icon = [[v for x in range(16) for v in (x * 16, 0, 255, 255)] for y in range(16)]
    open("icon16.png", "wb").write(png(16, 16, 6, 8, icon))
    icon32 = [[v for x in range(32) for v in (0, x * 8, 255, 255)] for y in range(32)]
    open("icon32.png", "wb").write(png(32, 32, 6, 8, icon32))
