#!/usr/bin/env python3
"""Writes the pictures of the shell's system image lists (files, folders,
places and volumes) as 16 x 16 and 32 x 32 RGBA PNGs. Each picture is a
list of layers (shape, colour) in a 32-unit square, painted in order and
supersampled 4 x 4 per pixel for soft edges: flat shapes, no text. Run from
this folder; the outputs are committed beside it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "scripts"))
from icon_painter import disc, png, poly, rect, render, union  # noqa: E402


WHITE = (255, 255, 255, 255)
OUTLINE = (110, 110, 110, 255)
PAPER = (250, 250, 250, 255)
FOLD = (205, 205, 205, 255)
RED = (200, 40, 40, 255)
BLUE = (40, 100, 200, 255)
GREEN = (60, 150, 70, 255)
AMBER = (230, 170, 40, 255)
DARK_AMBER = (190, 130, 20, 255)
GREY = (120, 120, 120, 255)
LIGHT = (200, 200, 200, 255)
SKY = (120, 180, 230, 255)


def page(mark=None, colour=None):
    # A sheet with a folded corner, and an optional mark across its middle.
    layers = [(poly((6, 2), (20, 2), (27, 9), (27, 30), (6, 30)), OUTLINE),
              (poly((7, 3), (19.5, 3), (26, 9.5), (26, 29), (7, 29)), PAPER),
              (poly((19.5, 3), (26, 9.5), (19.5, 9.5)), FOLD)]
    if mark:
        layers.append((mark, colour))
    return layers


def folder(open_=False):
    back = poly((2, 6), (12, 6), (14, 9), (30, 9), (30, 27), (2, 27))
    front = (poly((5, 13), (31, 13), (28, 27), (2, 27)) if open_ else rect(2, 12, 30, 27))
    return [(back, DARK_AMBER), (rect(3, 10, 29, 26), PAPER), (front, AMBER)]


def drive(stripe):
    return [(rect(2, 10, 30, 24), OUTLINE), (rect(3, 11, 29, 23), LIGHT),
            (rect(5, 19, 20, 21), stripe), (disc(25, 20, 1.6), GREEN)]


LINES = union(rect(10, 13, 23, 14.5), rect(10, 17, 23, 18.5), rect(10, 21, 23, 22.5),
              rect(10, 25, 19, 26.5))
ICONS = [
    ('file', page()),
    ('pdf', page(union(rect(9, 14, 24, 24)), RED)),
    ('text', page(LINES, GREY)),
    ('image', page(union(poly((9, 26), (14, 17), (18, 23), (21, 20), (25, 26))), GREEN)),
    ('archive', page(union(rect(15, 3, 18, 6), rect(12, 6, 15, 9), rect(15, 9, 18, 12),
                           rect(12, 12, 15, 15), rect(12.5, 17, 17.5, 23)), GREY)),
    ('folder', folder()),
    ('open_folder', folder(True)),
    ('home', [(poly((16, 3), (30, 15), (26, 15), (26, 29), (6, 29), (6, 15), (2, 15)), OUTLINE),
              (poly((16, 5.5), (27.5, 15.5), (25, 15.5), (25, 28), (7, 28), (7, 15.5),
                    (4.5, 15.5)), PAPER),
              (rect(13, 19, 19, 28), BLUE)]),
    ('desktop', [(rect(2, 4, 30, 24), OUTLINE), (rect(3, 5, 29, 23), SKY),
                 (rect(12, 24, 20, 27), OUTLINE), (rect(8, 27, 24, 29), OUTLINE)]),
    ('documents', folder() + [(LINES, BLUE)]),
    ('computer', [(rect(3, 3, 29, 21), OUTLINE), (rect(4, 4, 28, 20), SKY),
                  (rect(13, 21, 19, 25), OUTLINE), (rect(6, 25, 26, 29), LIGHT)]),
    ('fixed', drive(GREY)),
    ('removable', drive(BLUE) + [(rect(9, 6, 23, 10), OUTLINE)]),
    ('optical', [(disc(16, 16, 14), OUTLINE), (disc(16, 16, 13), LIGHT), (disc(16, 16, 5), OUTLINE),
                 (disc(16, 16, 3), WHITE)]),
    ('network', drive(GREEN) + [(rect(15, 24, 17, 28), OUTLINE), (rect(6, 28, 26, 30), OUTLINE)]),
]

if __name__ == '__main__':
    for name, layers in ICONS:
        for size in (16, 32):
            png('shell_%s_%d.png' % (name, size), size, render(layers, size))
