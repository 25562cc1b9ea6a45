#!/usr/bin/env python3
"""Draws the pictures of the "LinkAnnot" module: the Rectangle Link and
Polygon Link tool pictures (16, 24 and 32 pixels) and the module's eight
48-pixel icons. Flat shapes in a 32-unit square (see scripts/icon_painter.py);
run from this folder, the outputs are committed beside it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "scripts"))
from icon_painter import arc, bar, png, poly, rect, render, union  # noqa: E402

BLUE = (40, 100, 200, 255)
STEEL = (70, 90, 120, 255)
GREEN = (50, 150, 70, 255)
AMBER = (230, 170, 40, 255)


def chain(dx=0.0, dy=0.0, s=1.0):
    # Two ring segments joined by a bar: a chain link.
    def at(x, y):
        return dx + x * s, dy + y * s
    return union(arc(*at(11, 21), 4 * s, 6.5 * s, 180, 360),
                 arc(*at(21, 11), 4 * s, 6.5 * s, 0, 180),
                 bar(*at(11, 21), *at(21, 11), 1.4 * s))


FRAME_RECT = union(rect(2, 2, 30, 4), rect(2, 28, 30, 30), rect(2, 2, 4, 30), rect(28, 2, 30, 30))
FRAME_POLY = union(bar(4, 8, 24, 3, 1.2), bar(24, 3, 29, 26, 1.2), bar(29, 26, 8, 29, 1.2),
                   bar(8, 29, 4, 8, 1.2))
RECT_LINK = [(FRAME_RECT, STEEL), (chain(4, 4, 0.75), BLUE)]
QUAD_LINK = [(FRAME_POLY, STEEL), (chain(4, 4, 0.75), GREEN)]
ICON = [(poly((3, 3), (29, 3), (29, 29), (3, 29)), (250, 250, 250, 255)), (chain(), AMBER)]

PICTURES = [
    ("quad16", QUAD_LINK, 16), ("quad24", QUAD_LINK, 24), ("rect16", RECT_LINK, 16),
    ("rect24", RECT_LINK, 24), ("rect32", RECT_LINK, 32), ("quad32", QUAD_LINK, 32),
    ("link48", ICON, 48),
]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, layers, size in PICTURES:
        png(os.path.join(here, name + ".png"), size, render(layers, size))
