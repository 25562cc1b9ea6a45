#!/usr/bin/python3
"""Draws the bookmark module's images: the panel icons (a page with a blue
ribbon) at 16 and 24 pixels, the cursor shown while a bookmark is pressed
(a small ribbon), and the tree's image strip of five 16 x 16 images on
black, which is the strip's mask colour: 0 unused, 1 the cut mark, 2 a
bookmark, 3 the current bookmark, 4 the current bookmark's cut mark."""
import struct
import zlib


def png(path, width, height, pixels, alpha=True):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    size = 4 if alpha else 3
    rows = b"".join(b"\x00" + bytes(sum((list(p[:size]) for p in row), [])) for row in pixels)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)


def canvas(width, height, fill=CLEAR):
    return [[fill] * width for _ in range(height)]


def ribbon(pixels, x0, y0, w, h, colour):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            notch = y >= y0 + h - w // 2 and abs(x - (x0 + w // 2)) < (y - (y0 + h - w // 2)) + 1
            if not notch:
                pixels[y][x] = colour


def panel_icon(size):
    pixels = canvas(size, size)
    edge = (70, 80, 100, 255)
    paper = (250, 250, 250, 255)
    for y in range(1, size - 1):
        for x in range(size // 6, size - size // 6):
            border = y in (1, size - 2) or x in (size // 6, size - size // 6 - 1)
            pixels[y][x] = edge if border else paper
    ribbon(pixels, size // 2, 0, max(4, size // 4), size * 2 // 3, (40, 90, 200, 255))
    return pixels


def strip():
    pixels = canvas(80, 16, BLACK)
    blue = (40, 90, 200, 255)
    gold = (230, 170, 30, 255)
    scissors = (120, 120, 120, 255)
    # 2 a bookmark, 3 the current one (gold), both ribbons.
    ribbon(pixels, 32 + 5, 1, 6, 14, blue)
    ribbon(pixels, 48 + 5, 1, 6, 14, gold)
    # 1 and 4: a dimmed ribbon crossed by a cut line.
    for index, colour in ((1, (150, 170, 210, 255)), (4, (235, 210, 150, 255))):
        ribbon(pixels, index * 16 + 5, 1, 6, 14, colour)
        for i in range(12):
            pixels[2 + i][index * 16 + 2 + i] = scissors
    return pixels


def cursor():
    pixels = canvas(32, 32)
    for y in range(0, 18):
        for x in range(0, 2 + y // 2):
            pixels[y][x] = BLACK if x in (0, 1 + y // 2) or y == 17 else (255, 255, 255, 255)
    ribbon(pixels, 14, 14, 8, 16, (40, 90, 200, 255))
    return pixels


png("bookmark16.png", 16, 16, panel_icon(16))
png("bookmark24.png", 24, 24, panel_icon(24))
png("tree_images.png", 80, 16, strip(), alpha=False)
png("press_cursor.png", 32, 32, cursor())
