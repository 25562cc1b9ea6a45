#!/usr/bin/env python3
"""Draws the pictures of the "FreeText" module: the typewriter, text box and
callout tools at 16, 24 and 32 pixels, and the two 32-pixel cursors (a cross
with a small "T" beside it, whose hot spots the resource script gives).
Flat shapes in a 32-unit square (see scripts/icon_painter.py); run from this
folder, the outputs are committed beside it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "scripts"))
from icon_painter import bar, png, poly, rect, render, union  # noqa: E402

INK = (30, 30, 30, 255)
BLUE = (40, 80, 200, 255)
RED = (210, 40, 40, 255)
PAPER = (255, 255, 240, 255)
WHITE = (255, 255, 255, 255)


def letter_t(x, y, w, h, stroke):
    # A sans "T" with its top left corner at (x, y).
    return union(rect(x, y, x + w, y + stroke), rect(x + (w - stroke) / 2, y, x + (w + stroke) / 2, y + h))


def frame(l, t, r, b, width):
    return union(rect(l, t, r, t + width), rect(l, b - width, r, b), rect(l, t, l + width, b),
                 rect(r - width, t, r, b))


TYPEWRITER = [(letter_t(5, 4, 16, 20, 3.5), BLUE), (rect(20, 22, 28, 25), INK)]
TEXTBOX = [(rect(3, 6, 29, 26), PAPER), (frame(3, 6, 29, 26, 2), RED), (letter_t(9, 9, 14, 14, 3), BLUE)]
CALLOUT = [(rect(10, 3, 30, 20), PAPER), (frame(10, 3, 30, 20, 2), RED),
           (letter_t(15, 6, 10, 11, 2.5), BLUE),
           (union(bar(11, 16, 4, 27, 1.2), poly((2, 29), (3, 22), (8, 27))), RED)]


def cursor(hx, hy):
    # A cross centred on the hot spot, outlined in white so it shows on ink.
    arm = 6
    outline = union(rect(hx - arm - 1, hy - 1.5, hx + arm + 1, hy + 1.5), rect(hx - 1.5, hy - arm - 1, hx + 1.5, hy + arm + 1))
    cross = union(rect(hx - arm, hy - 0.5, hx + arm, hy + 0.5), rect(hx - 0.5, hy - arm, hx + 0.5, hy + arm))
    return [(outline, WHITE), (cross, INK), (letter_t(hx + 5, hy + 5, 9, 11, 2), BLUE)]


PICTURES = [("typewriter", TYPEWRITER), ("textbox", TEXTBOX), ("callout", CALLOUT)]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, layers in PICTURES:
        for size in (16, 24, 32):
            png(os.path.join(here, "%s%d.png" % (name, size)), size, render(layers, size))
    png(os.path.join(here, "cur_freetext.png"), 32, render(cursor(4.5, 8.5), 32))
    png(os.path.join(here, "cur_freetext2.png"), 32, render(cursor(8.5, 8.5), 32))
