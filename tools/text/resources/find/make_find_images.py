#!/usr/bin/python3
"""Draws the find module's pictures: the magnifier of "Full Search", the
find next and previous arrows, the options funnel of "Filter" (small
24-pixel and large 32-pixel forms, 16-pixel menu forms), the three result
kinds of the results tree, the two strips and the module's icons. Only the
standard library is needed; the PNG files are committed."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
BLUE = (40, 90, 180, 255)
LIGHT = (176, 207, 226, 255)
GREEN = (40, 140, 60, 255)
ORANGE = (220, 140, 30, 255)
GREY = (120, 120, 120, 255)


def png(name, pixels):
    height = len(pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    width = len(pixels[0])
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


class Canvas:
    def __init__(self, width, height=None):
        self.w = width
        self.h = height or width
        self.px = [[CLEAR] * self.w for _ in range(self.h)]

    def put(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = colour

    def line(self, x0, y0, x1, y1, colour, thick=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for dx in range(thick):
                for dy in range(thick):
                    self.put(x + dx, y + dy, colour)

    def ring(self, cx, cy, r, colour, fill=None):
        for y in range(self.h):
            for x in range(self.w):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if fill and d < r - 1:
                    self.put(x, y, fill)
                elif abs(d - r) < 0.9:
                    self.put(x, y, colour)

    def save(self, name):
        png(name, self.px)


def magnifier(n):
    c = Canvas(n)
    r = n * 0.28
    c.ring(n * 0.4, n * 0.4, r, BLUE, LIGHT)
    c.line(int(n * 0.6), int(n * 0.6), n - 3, n - 3, BLACK, max(2, n // 10))
    return c


def arrow(n, forward):
    c = Canvas(n)
    mid = n // 2
    for i in range(n // 3):
        x = mid + i if forward else mid - i
        c.line(x, mid - (n // 3 - i), x, mid + (n // 3 - i), GREEN)
    tail = range(3, mid) if forward else range(mid, n - 3)
    for x in tail:
        c.line(x, mid - n // 10, x, mid + n // 10, GREEN)
    return c


def funnel(n):
    c = Canvas(n)
    top = n // 5
    for y in range(top, n - 3):
        half = max(n // 10, (n // 2 - 2) * (n - 3 - y) // (n - 3 - top))
        if y > n // 2:
            half = n // 10
        c.line(n // 2 - half, y, n // 2 + half, y, ORANGE)
    return c


def page(n, colour):
    c = Canvas(n)
    for y in range(2, n - 2):
        c.line(3, y, n - 4, y, (255, 255, 255, 255))
    for x in range(3, n - 3):
        c.put(x, 2, GREY)
        c.put(x, n - 3, GREY)
    for y in range(2, n - 2):
        c.put(3, y, GREY)
        c.put(n - 4, y, GREY)
    for y in range(5, n - 5, 3):
        c.line(5, y, n - 6, y, colour)
    return c


def strip(count, n, makers):
    c = Canvas(n * count, n)
    for i, make in enumerate(makers):
        one = make(n)
        for y in range(n):
            for x in range(n):
                c.px[y][i * n + x] = one.px[y][x]
    return c


funnel(24).save("filter24.png")
funnel(32).save("filter32.png")
arrow(24, True).save("next24.png")
arrow(32, True).save("next32.png")
arrow(16, True).save("next16.png")
arrow(16, False).save("prev16.png")
arrow(24, False).save("prev24.png")
arrow(32, False).save("prev32.png")
magnifier(16).save("search16.png")
magnifier(24).save("search24.png")
magnifier(32).save("search32.png")
page(16, BLUE).save("result_text.png")
page(16, GREEN).save("result_bookmark.png")
page(16, ORANGE).save("result_comment.png")
strip(3, 16, [lambda n: page(n, BLUE), lambda n: page(n, GREEN),
              lambda n: page(n, ORANGE)]).save("tree_strip.png")
strip(2, 16, [magnifier, funnel]).save("pane_strip.png")
magnifier(16).save("icon16.png")
magnifier(32).save("icon32.png")
page(16, BLUE).save("doc16.png")
page(32, BLUE).save("doc32.png")
