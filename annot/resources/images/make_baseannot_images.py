#!/usr/bin/python3
"""Draws the pictures of the "BaseAnnot" module: the "Annot" selection
tool at 16, 24 and 32 pixels (a pointer over a note), the twelve 32-pixel
cursors of the annotation framework (resize arrows, cross, move, copy, no
drop) and the two small bitmaps. Each cursor has its own hot spot so that
tests can tell them apart. Only the standard library is needed; the PNG
files are committed."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
YELLOW = (250, 220, 80, 255)
BROWN = (150, 110, 20, 255)
RED = (200, 30, 30, 255)
BLUE = (40, 90, 180, 255)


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


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[CLEAR] * size for _ in range(size)]

    def put(self, x, y, colour):
        x, y = int(x), int(y)
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = colour

    def rect(self, x0, y0, x1, y1, fill, border):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                edge = y in (int(y0), int(y1)) or x in (int(x0), int(x1))
                self.put(x, y, border if edge else fill)

    def line(self, x0, y0, x1, y1, colour, thick=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t
            for dx in range(thick):
                for dy in range(thick):
                    self.put(x + dx, y + dy, colour)

    def outlined(self, x0, y0, x1, y1):
        """A black line with a white edge, as cursors are drawn."""
        self.line(x0 - 1, y0 - 1, x1 - 1, y1 - 1, WHITE, 3)
        self.line(x0, y0, x1, y1, BLACK)

    def pointer(self, x, y, scale):
        """The arrow pointer with its tip at (x, y)."""
        h = int(11 * scale)
        for row in range(h):
            width = row * 7 // 11
            for col in range(width + 1):
                edge = col in (0, width) or row == h - 1
                self.put(x + col, y + row, BLACK if edge else WHITE)
        for i in range(int(5 * scale)):
            self.put(x + int(3 * scale) + i // 2, y + h - 1 + i, BLACK)
            self.put(x + int(4 * scale) + i // 2, y + h - 1 + i, BLACK)


def tool_image(size):
    c = Canvas(size)
    s = size / 16.0
    c.rect(6 * s, 1 * s, 15 * s - 1, 9 * s, YELLOW, BROWN)
    for row in (3, 5, 7):
        c.line(8 * s, row * s, 13 * s, row * s, BROWN)
    c.pointer(1 * s, 4 * s, s)
    return c.px


def double_arrow(c, x0, y0, x1, y1):
    c.outlined(x0, y0, x1, y1)
    dx, dy = x1 - x0, y1 - y0
    length = max(abs(dx), abs(dy))
    ux, uy = dx / length, dy / length
    for (px, py, sx, sy) in ((x0, y0, 1, 1), (x1, y1, -1, -1)):
        # Two barbs at each end, at right angles to each other.
        for turn in (1, -1):
            bx = px + sx * 5 * (ux - turn * uy)
            by = py + sy * 5 * (uy + turn * ux)
            c.outlined(px, py, bx, by)


def cursor(kind):
    c = Canvas(32)
    if kind == "nwse":
        double_arrow(c, 6, 6, 25, 25)
    elif kind == "nesw":
        double_arrow(c, 25, 6, 6, 25)
    elif kind == "we":
        double_arrow(c, 3, 16, 28, 16)
    elif kind == "ns":
        double_arrow(c, 16, 3, 16, 28)
    elif kind == "cross":
        c.outlined(16, 4, 16, 28)
        c.outlined(4, 16, 28, 16)
    elif kind == "fourway":
        double_arrow(c, 3, 16, 28, 16)
        double_arrow(c, 16, 3, 16, 28)
    elif kind == "beam":
        c.outlined(16, 6, 16, 26)
        c.outlined(12, 6, 20, 6)
        c.outlined(12, 26, 20, 26)
    elif kind == "pen":
        c.outlined(2, 29, 24, 7)
        c.outlined(6, 29, 28, 7)
        c.outlined(24, 7, 28, 7)
        c.outlined(2, 29, 6, 29)
    elif kind == "frame":
        c.pointer(1, 1, 1.6)
        c.rect(16, 18, 28, 28, CLEAR, BLACK)
    elif kind == "copy":
        c.pointer(1, 1, 1.6)
        c.rect(18, 18, 28, 28, WHITE, BLACK)
        c.line(20, 23, 26, 23, BLACK)
        c.line(23, 20, 23, 26, BLACK)
    elif kind == "move":
        c.pointer(1, 1, 1.6)
        double_arrow(c, 15, 23, 30, 23)
        double_arrow(c, 23, 15, 23, 30)
    elif kind == "nodrop":
        for y in range(32):
            for x in range(32):
                d = ((x - 16) ** 2 + (y - 16) ** 2) ** 0.5
                if 10 <= d <= 13:
                    c.put(x, y, RED)
        c.line(8, 8, 24, 24, RED, 3)
    return c.px


def bitmap(kind):
    c = Canvas(16)
    if kind == "swatch":
        c.rect(1, 1, 14, 14, WHITE, BLACK)
        c.rect(3, 3, 12, 12, BLUE, BLUE)
    else:
        for row in range(4):
            c.line(4 + row, 6 + row, 11 - row, 6 + row, BLACK)
    # Bitmaps are opaque: fill what the drawing left clear with white.
    return [[p if p[3] else WHITE for p in r] for r in c.px]


CURSORS = ["nwse", "nesw", "we", "ns", "cross", "fourway", "beam", "pen", "frame", "copy",
           "move", "nodrop"]

if __name__ == "__main__":
    for size in (16, 24, 32):
        png("annot%d.png" % size, tool_image(size))
    for kind in CURSORS:
        png("cur_%s.png" % kind, cursor(kind))
    png("bmp_swatch.png", bitmap("swatch"))
    png("bmp_dropdown.png", bitmap("dropdown"))
