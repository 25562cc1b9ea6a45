#!/usr/bin/python3
"""Draws the reading-bookmark module's images as 32-bit PNG files: the
panel icons (an open book with a ribbon) at 24 and 16 pixels, the delete
button's icons (a cross, grey when disabled), the page markers (a hollow
and a filled ribbon) and the marker cursor (a pointing ribbon)."""
import struct
import zlib


def png(path, width, height, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + bytes(sum((list(p) for p in row), [])) for row in pixels)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


CLEAR = (0, 0, 0, 0)


def canvas(width, height):
    return [[CLEAR] * width for _ in range(height)]


def book_icon(size):
    pixels = canvas(size, size)
    edge = (60, 80, 110, 255)
    paper = (250, 250, 250, 255)
    ribbon = (210, 50, 50, 255)
    top, bottom = size // 6, size - size // 6
    for y in range(top, bottom):
        for x in range(1, size - 1):
            border = y in (top, bottom - 1) or x in (1, size - 2, size // 2)
            pixels[y][x] = edge if border else paper
    rx = size * 3 // 4
    for y in range(0, size * 2 // 3):
        for x in range(rx - size // 10, rx + size // 10 + 1):
            pixels[y][x] = ribbon
    return pixels


def cross(size, colour):
    pixels = canvas(size, size)
    for i in range(3, size - 3):
        for d in (0, 1):
            if i + d < size - 3:
                pixels[i][i + d] = colour
                pixels[i][size - 1 - i - d] = colour
    return pixels


def ribbon(width, height, filled):
    # A ribbon hanging from the top with a V notch at its lower end, drawn
    # at the right of the image so that it sits on the page's right edge;
    # the hollow one is its outline over a light fill.
    pixels = canvas(width, height)
    colour = (220, 60, 50, 255) if filled else (120, 120, 120, 255)
    band = 22 if filled else 16
    left, right = width - band - 4, width - 4
    half = band // 2
    middle = left + half

    def inside(x, y):
        if x < left or x >= right or y < 0 or y >= height:
            return False
        return y < height - half + (abs(x - middle) * half) // half

    for y in range(height):
        for x in range(width):
            if not inside(x, y):
                continue
            edge = not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            pixels[y][x] = colour if filled or edge else (255, 255, 255, 160)
    return pixels


png("book24.png", 24, 24, book_icon(24))
png("book16.png", 16, 16, book_icon(16))
png("delete_disabled.png", 16, 16, cross(16, (170, 170, 170, 255)))
png("delete_enabled.png", 16, 16, cross(16, (200, 40, 40, 255)))
png("marker_unmarked.png", 38, 28, ribbon(38, 28, False))
png("marker_marked.png", 52, 28, ribbon(52, 28, True))
png("marker_cursor.png", 32, 32, ribbon(32, 32, True))
