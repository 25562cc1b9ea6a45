#!/usr/bin/python3
"""Draws the pictures of the text tools: the select-text tool's three
cursors (over the selection, rectangle selection, dragging text), the
"Select Text" tool at 16, 24 and 32 pixels, the search button at 24 and
32 pixels, and the search bar's two 24-pixel buttons with their hot and
pressed backgrounds. Only the standard library is needed; the PNG files
are committed."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
BLUE = (40, 90, 180, 255)
LIGHT = (176, 207, 226, 255)
GREY = (120, 120, 120, 255)
GREEN = (40, 140, 60, 255)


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
    def __init__(self, size, fill=CLEAR):
        self.size = size
        self.px = [[fill] * size for _ in range(size)]

    def put(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y0, colour)
            self.put(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.put(x0, y, colour)
            self.put(x1, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def save(self, name):
        png(name, self.px)


def arrow(c, x, y):
    # A small pointer with its tip at (x, y).
    for i in range(12):
        c.line(x, y + i, x + i // 2 + 1, y + i, BLACK)
    c.line(x, y, x, y + 12, WHITE)


def beam(c, x, y, h):
    c.rect(x - 2, y, x + 2, y, BLACK)
    c.rect(x, y, x, y + h, BLACK)
    c.rect(x - 2, y + h, x + 2, y + h, BLACK)


def text_lines(c, x0, y0, width, rows, colour):
    for r in range(rows):
        c.rect(x0, y0 + r * 4, x0 + width - (r % 2) * width // 3, y0 + r * 4 + 1, colour)


# The cursors (32 x 32).
over = Canvas(32)
arrow(over, 2, 1)
over.rect(12, 16, 28, 26, LIGHT)
text_lines(over, 14, 18, 12, 2, BLUE)
over.save("cur_over_selection.png")

rect = Canvas(32)
beam(rect, 8, 2, 14)
for x in range(14, 30, 2):
    rect.put(x, 14, BLACK)
    rect.put(x, 28, BLACK)
for y in range(14, 30, 2):
    rect.put(14, y, BLACK)
    rect.put(29, y, BLACK)
rect.save("cur_rect.png")

drag = Canvas(32)
arrow(drag, 2, 1)
drag.rect(12, 18, 26, 28, WHITE)
drag.frame(12, 18, 26, 28, BLACK)
text_lines(drag, 14, 20, 10, 2, BLUE)
drag.save("cur_drag_text.png")


def tool(size):
    c = Canvas(size)
    s = size / 16.0
    text_lines(c, int(2 * s), int(3 * s), int(11 * s), 3, GREY)
    c.rect(int(2 * s), int(7 * s), int(13 * s), int(9 * s), LIGHT)
    beam(c, int(8 * s), int(5 * s), int(8 * s))
    return c


tool(16).save("select16.png")
tool(24).save("select24.png")
tool(32).save("select32.png")


def search(size):
    c = Canvas(size)
    s = size / 24.0
    r = int(6 * s)
    cx, cy = int(10 * s), int(10 * s)
    for y in range(size):
        for x in range(size):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if r - 1.5 <= d <= r + 0.5:
                c.put(x, y, BLUE)
    c.line(int(14 * s), int(14 * s), int(21 * s), int(21 * s), BLUE)
    c.line(int(15 * s), int(14 * s), int(21 * s), int(20 * s), BLUE)
    return c


search(24).save("ask24.png")
search(32).save("ask32.png")
search(24).save("bar_search.png")

prefs = Canvas(24)
prefs.frame(4, 4, 19, 19, GREY)
for y in (8, 12, 16):
    prefs.rect(7, y, 16, y, GREEN)
prefs.rect(9, 7, 10, 9, BLACK)
prefs.rect(13, 11, 14, 13, BLACK)
prefs.rect(8, 15, 9, 17, BLACK)
prefs.save("bar_prefs.png")

hot = Canvas(24, (225, 236, 245, 255))
hot.frame(0, 0, 23, 23, (120, 160, 200, 255))
hot.save("bar_hot.png")
pressed = Canvas(24, (190, 212, 232, 255))
pressed.frame(0, 0, 23, 23, (70, 110, 160, 255))
pressed.save("bar_pressed.png")
