#!/usr/bin/env python3
"""Draws the pictures of the "CommentAnnot" module: one per text markup
command (highlight, underline, strike-out, squiggly, replace, insert) at 16,
24 and 32 pixels. Flat shapes in a 32-unit square (see
scripts/icon_painter.py); run from this folder, the outputs are committed
beside it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "scripts"))
from icon_painter import bar, png, poly, rect, render, union  # noqa: E402

INK = (40, 40, 40, 255)
YELLOW = (255, 230, 0, 255)
RED = (210, 40, 40, 255)
BLUE = (40, 80, 220, 255)
CYAN = (0, 170, 200, 255)
GREEN = (40, 160, 60, 255)
MAGENTA = (200, 40, 200, 255)


def letter_t(dx=0.0):
    # A sans "T" standing for a line of text.
    return union(rect(6 + dx, 6, 22 + dx, 9), rect(12.5 + dx, 6, 15.5 + dx, 24))


def letter_a():
    return union(bar(9, 24, 15, 6, 1.6), bar(15, 6, 21, 24, 1.6), rect(11, 16, 19, 18.5))


def wave(y, color):
    parts = []
    x = 3.0
    up = True
    while x < 29:
        parts.append(bar(x, y + (2 if up else -2), x + 4, y + (-2 if up else 2), 1.2))
        x += 4
        up = not up
    return (union(*parts), color)


HIGHLIGHT = [(rect(3, 4, 29, 26), YELLOW), (letter_a(), INK)]
UNDERLINE = [(letter_a(), INK), (rect(4, 26, 28, 29), RED)]
STRIKEOUT = [(letter_a(), INK), (rect(4, 14.5, 28, 17.5), CYAN)]
SQUIGGLY = [(letter_a(), INK), wave(27, BLUE)]
REPLACE = [(letter_t(-2), INK), (rect(2, 13.5, 24, 16.5), GREEN),
           (union(bar(22, 30, 26, 20, 1.4), bar(26, 20, 30, 30, 1.4)), GREEN)]
INSERT = [(letter_t(-2), INK), (union(bar(20, 30, 25, 18, 1.5), bar(25, 18, 30, 30, 1.5)), MAGENTA)]

PICTURES = [
    ("highlight", HIGHLIGHT), ("underline", UNDERLINE), ("strikeout", STRIKEOUT),
    ("squiggly", SQUIGGLY), ("replace", REPLACE), ("insert", INSERT),
]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, layers in PICTURES:
        for size in (16, 24, 32):
            png(os.path.join(here, "%s%d.png" % (name, size)), size, render(layers, size))
