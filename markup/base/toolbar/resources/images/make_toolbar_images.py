#!/usr/bin/python3
"""Draws the comment property bars' pictures: the Format and Property
buttons at 24 pixels (classic toolbar mode, 26015-26025, 26029, 26030) and
at 32 pixels (tabbed toolbar mode, 26101-26113), and the two toolbar strips
(format_strip.png, property_strip.png). The text, border and fill colour
pictures carry the placeholder colours that the bars replace by the
current colour: (0, 153, 255) for text and border, (180, 239, 76) for
fill. Only the standard library is needed; the PNG files are committed."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CLEAR = (0, 0, 0, 0)
INK = (50, 50, 60, 255)
GREY = (140, 140, 150, 255)
TEXT_MARK = (0, 153, 255, 255)
FILL_MARK = (180, 239, 76, 255)


def png(path, width, height, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + bytes(c for p in pixels[y] for c in p) for y in range(height))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def canvas(size):
    return [[CLEAR] * size for _ in range(size)]


def box(p, left, top, right, bottom, colour):
    for y in range(max(top, 0), min(bottom, len(p))):
        for x in range(max(left, 0), min(right, len(p))):
            p[y][x] = colour


def frame(p, left, top, right, bottom, colour, width=1):
    box(p, left, top, right, top + width, colour)
    box(p, left, bottom - width, right, bottom, colour)
    box(p, left, top, left + width, bottom, colour)
    box(p, right - width, top, right, bottom, colour)


def letter_a(p, s, colour):
    # A capital A from strokes in the upper part of the picture.
    top, bottom = s // 8, s * 5 // 8
    for y in range(top, bottom):
        half = (y - top) * (s // 4) // max(bottom - top, 1)
        mid = s // 2
        box(p, mid - half - 1, y, mid - half + 1, y + 1, colour)
        box(p, mid + half - 1, y, mid + half + 1, y + 1, colour)
    box(p, s * 3 // 8, (top + bottom) // 2 + 1, s * 5 // 8, (top + bottom) // 2 + 2, colour)


def text_colour(s):
    p = canvas(s)
    letter_a(p, s, INK)
    box(p, s // 8, s * 3 // 4, s * 7 // 8, s * 7 // 8 + 1, TEXT_MARK)
    return p


def border_colour(s):
    p = canvas(s)
    frame(p, s // 8, s // 8, s * 7 // 8, s * 5 // 8, GREY)
    box(p, s // 8, s * 3 // 4, s * 7 // 8, s * 7 // 8 + 1, TEXT_MARK)
    return p


def fill_colour(s):
    p = canvas(s)
    frame(p, s // 8, s // 8, s * 7 // 8, s * 5 // 8, GREY)
    box(p, s // 8, s * 3 // 4, s * 7 // 8, s * 7 // 8 + 1, FILL_MARK)
    return p


def bold(s):
    p = canvas(s)
    box(p, s * 3 // 8, s // 8, s * 7 // 16, s * 7 // 8, INK)
    box(p, s * 3 // 8, s // 8, s * 5 // 8, s // 8 + 3, INK)
    box(p, s * 3 // 8, s // 2 - 1, s * 5 // 8, s // 2 + 2, INK)
    box(p, s * 3 // 8, s * 7 // 8 - 3, s * 5 // 8, s * 7 // 8, INK)
    box(p, s * 5 // 8, s // 8, s * 11 // 16, s * 7 // 8, INK)
    return p


def italic(s):
    p = canvas(s)
    for y in range(s // 8, s * 7 // 8):
        x = s * 5 // 8 - (y - s // 8) * s // (4 * s // 3)
        box(p, x - 1, y, x + 1, y + 1, INK)
    box(p, s * 7 // 16, s // 8, s * 3 // 4, s // 8 + 1, INK)
    box(p, s // 4, s * 7 // 8 - 1, s * 9 // 16, s * 7 // 8, INK)
    return p


def align(s, where):
    p = canvas(s)
    for i, length in enumerate((6, 4, 6, 3, 5)):
        width = s * length // 8
        if where == 0:
            left = s // 8
        elif where == 1:
            left = (s - width) // 2
        else:
            left = s * 7 // 8 - width
        top = s // 8 + i * s * 3 // 20
        box(p, left, top, left + width, top + 2, INK)
    return p


def spacing(s):
    p = canvas(s)
    letter_a(p, s, INK)
    box(p, s // 8, s * 3 // 4, s * 7 // 8, s * 3 // 4 + 1, GREY)
    box(p, s // 8, s * 3 // 4 - 2, s // 8 + 1, s * 3 // 4 + 3, GREY)
    box(p, s * 7 // 8 - 1, s * 3 // 4 - 2, s * 7 // 8, s * 3 // 4 + 3, GREY)
    return p


def scale(s):
    p = canvas(s)
    frame(p, s // 8, s // 4, s * 7 // 8, s * 3 // 4, INK)
    box(p, s // 4, s // 2, s * 3 // 4, s // 2 + 1, GREY)
    return p


def leading(s):
    p = canvas(s)
    for i in range(3):
        top = s // 4 + i * s // 4
        box(p, s * 3 // 8, top, s * 7 // 8, top + 2, INK)
    box(p, s // 8, s // 4, s // 8 + 2, s * 3 // 4 + 2, GREY)
    return p


def colour(s):
    p = canvas(s)
    box(p, s // 8, s // 8, s * 7 // 8, s * 5 // 8, (240, 220, 80, 255))
    frame(p, s // 8, s // 8, s * 7 // 8, s * 5 // 8, GREY)
    box(p, s // 8, s * 3 // 4, s * 7 // 8, s * 7 // 8 + 1, TEXT_MARK)
    return p


def opacity(s):
    p = canvas(s)
    for x in range(s // 8, s * 7 // 8):
        shade = 255 - (x - s // 8) * 200 // (s * 3 // 4)
        box(p, x, s // 4, x + 1, s * 3 // 4, (shade, shade, shade, 255))
    frame(p, s // 8, s // 4, s * 7 // 8, s * 3 // 4, INK)
    return p


# (classic id, tabbed id, drawing) in the Format bar's button order, then
# the Property bar's.
FORMAT = [
    (26015, 26113, text_colour),
    (26016, 26106, border_colour),
    (26017, 26104, fill_colour),
    (26018, 26105, bold),
    (26019, 26110, italic),
    (26020, 26102, lambda s: align(s, 0)),
    (26021, 26101, lambda s: align(s, 1)),
    (26022, 26103, lambda s: align(s, 2)),
    (26023, 26107, spacing),
    (26024, 26109, scale),
    (26025, 26111, leading),
]
PROPERTY = [
    (26029, 26108, colour),
    (26030, 26112, opacity),
]


def strip(path, drawings):
    pictures = [d(24) for d in drawings]
    width = 24 * len(pictures)
    rows = [[px for p in pictures for px in p[y]] for y in range(24)]
    png(path, width, 24, rows)


def main():
    for classic, tabbed, draw in FORMAT + PROPERTY:
        png(os.path.join(HERE, "%d.png" % classic), 24, 24, draw(24))
        png(os.path.join(HERE, "%d.png" % tabbed), 32, 32, draw(32))
    # The font boxes use the text colour picture in the strip too.
    format_drawings = [text_colour, text_colour] + [d for _, _, d in FORMAT]
    strip(os.path.join(HERE, "format_strip.png"), format_drawings)
    strip(os.path.join(HERE, "property_strip.png"), [d for _, _, d in PROPERTY])


if __name__ == "__main__":
    main()
