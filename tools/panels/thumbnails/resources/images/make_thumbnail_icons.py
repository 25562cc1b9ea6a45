#!/usr/bin/python3
"""Draws the "Pages" panel icons (two small pages side by side) as 32-bit
PNG files at 24 and 16 pixels."""
import struct
import zlib


def png(path, size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + bytes(sum((list(p) for p in row), [])) for row in pixels)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


def draw(size):
    clear = (0, 0, 0, 0)
    edge = (70, 90, 120, 255)
    paper = (250, 250, 250, 255)
    line = (150, 170, 200, 255)
    pixels = [[clear] * size for _ in range(size)]
    width = size * 5 // 12
    top, bottom = size // 6, size - size // 6
    for left in (size // 12, size // 2 + size // 24):
        right = left + width
        for y in range(top, bottom):
            for x in range(left, right):
                border = y in (top, bottom - 1) or x in (left, right - 1)
                pixels[y][x] = edge if border else paper
        for y in range(top + 3, bottom - 2, 3):
            for x in range(left + 2, right - 2):
                pixels[y][x] = line
    return pixels


for size in (24, 16):
    png("pages%d.png" % size, size, draw(size))
