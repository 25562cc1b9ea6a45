#!/usr/bin/python3
"""Draws the snapshot tool's pictures: the tool at 16, 24 and 32 pixels (a
dashed marquee over a small camera), its 32-pixel cursor (a cross with a
camera) and the copied message's icon. Only the standard library is needed;
the PNG files are committed."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
BLUE = (40, 90, 180, 255)
GREY = (110, 110, 110, 255)
LIGHT = (200, 220, 240, 255)


def png(name, pixels):
    height = len(pixels)
    width = len(pixels[0])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def canvas(size):
    return [[CLEAR] * size for _ in range(size)]


def fill(p, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(p), y1)):
        for x in range(max(0, x0), min(len(p[0]), x1)):
            p[y][x] = colour


def marquee(p, x0, y0, x1, y1):
    for x in range(x0, x1):
        if (x // 2) % 2 == 0:
            p[y0][x] = BLACK
            p[y1 - 1][x] = BLACK
    for y in range(y0, y1):
        if (y // 2) % 2 == 0:
            p[y][x0] = BLACK
            p[y][x1 - 1] = BLACK


def camera(p, x0, y0, w, h):
    fill(p, x0, y0 + h // 5, x0 + w, y0 + h, GREY)
    fill(p, x0 + w // 4, y0, x0 + w // 2 + 1, y0 + h // 5, GREY)
    r = max(1, min(w, h) // 4)
    cx, cy = x0 + w // 2, y0 + (h + h // 5) // 2
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                p[y][x] = LIGHT if (x - cx) ** 2 + (y - cy) ** 2 <= (r - 1) ** 2 else BLUE


def tool(size):
    p = canvas(size)
    marquee(p, 0, 0, size, size)
    camera(p, size // 4, size // 3, size // 2 + 1, size // 2)
    return p


def cursor():
    p = canvas(32)
    for i in range(0, 15):
        p[7][i] = BLACK
        p[i][7] = BLACK
    camera(p, 12, 14, 14, 11)
    return p


def icon():
    p = canvas(32)
    fill(p, 2, 2, 30, 30, WHITE)
    marquee(p, 2, 2, 30, 30)
    camera(p, 8, 10, 16, 13)
    return p


png("snapshot16.png", tool(16))
png("snapshot24.png", tool(24))
png("snapshot32.png", tool(32))
png("cur_snapshot.png", cursor())
png("snapshot_icon.png", icon())
