#!/usr/bin/python3
"""Draws the Comments panel's pictures: the panel icons (21601 at 24
pixels, 21737 at 16) and the tool strip buttons at 16 pixels: expand all
21602, collapse all 21603, next 21604, previous 21605, sort by 21606 and
show/hide 21739. Only the standard library is needed; the PNG files are
committed."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CLEAR = (0, 0, 0, 0)
INK = (50, 50, 60, 255)
PAPER = (250, 250, 250, 255)
BUBBLE = (255, 214, 90, 255)
BLUE = (40, 110, 200, 255)


def png(name, pixels):
    height, width = len(pixels), len(pixels[0])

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


def rect(p, x0, y0, x1, y1, fill, edge=INK):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            border = x in (x0, x1) or y in (y0, y1)
            p[y][x] = edge if border else fill


def hline(p, x0, x1, y, c=INK):
    for x in range(x0, x1 + 1):
        p[y][x] = c


def vline(p, x, y0, y1, c=INK):
    for y in range(y0, y1 + 1):
        p[y][x] = c


def bubble(p, x0, y0, x1, y1, fill):
    rect(p, x0, y0, x1, y1, fill)
    # The tail below the left part.
    for i in range(3):
        p[y1 + 1 + i][x0 + 2 + i] = INK
        if i < 2:
            p[y1 + 1 + i][x0 + 3 + i] = fill if i == 0 else INK


def bubbles(size):
    p = canvas(size)
    s = size / 24.0
    bubble(p, int(7 * s), int(2 * s), size - 2, int(12 * s), PAPER)
    bubble(p, 1, int(8 * s), int(16 * s), int(18 * s), BUBBLE)
    return p


def pages(sign):
    p = canvas(16)
    rect(p, 4, 1, 14, 11, PAPER)
    rect(p, 1, 4, 11, 14, PAPER)
    hline(p, 3, 9, 9, BLUE)
    if sign == "+":
        vline(p, 6, 6, 12, BLUE)
    return p


def arrow(direction):
    p = canvas(16)
    for i in range(6):
        for y in range(8 - i, 8 + i + 1):
            x = 3 + i if direction == "right" else 12 - i
            p[y][x] = BLUE
    hline(p, 2, 13, 8, BLUE)
    if direction == "right":
        for i in range(6):
            for y in range(8 - (5 - i), 8 + (5 - i) + 1):
                p[y][8 + i] = BLUE
        for y in range(2, 15):
            for x in range(2, 8):
                p[y][x] = CLEAR
        hline(p, 2, 8, 7, BLUE)
        hline(p, 2, 8, 8, BLUE)
        hline(p, 2, 8, 9, BLUE)
    else:
        for i in range(6):
            for y in range(8 - (5 - i), 8 + (5 - i) + 1):
                p[y][7 - i] = BLUE
        for y in range(2, 15):
            for x in range(8, 14):
                p[y][x] = CLEAR
        hline(p, 7, 13, 7, BLUE)
        hline(p, 7, 13, 8, BLUE)
        hline(p, 7, 13, 9, BLUE)
    return p


def sort_by():
    p = canvas(16)
    vline(p, 4, 2, 13, INK)
    vline(p, 11, 2, 13, INK)
    for i in range(1, 4):
        hline(p, 4 - i, 4 + i, 2 + i, INK)
        hline(p, 11 - i, 11 + i, 13 - i, INK)
    return p


def show_hide():
    p = canvas(16)
    for x in range(1, 10):
        if x % 2:
            p[1][x] = INK
            p[8][x] = INK
    for y in range(1, 9):
        if y % 2:
            p[y][1] = INK
            p[y][9] = INK
    bubble(p, 5, 5, 14, 11, BUBBLE)
    return p


png("21601.png", bubbles(24))
png("21737.png", bubbles(16))
png("21602.png", pages("+"))
png("21603.png", pages("-"))
png("21604.png", arrow("right"))
png("21605.png", arrow("left"))
png("21606.png", sort_by())
png("21739.png", show_hide())
