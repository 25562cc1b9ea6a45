#!/usr/bin/env python3
"""Draws the pictures of the "FileAttachmentAnnot" module: the paperclip of
its menu items and toolbar buttons, the panel icon, the panel's six button
pictures and the tool's cursor. Flat shapes in a 32-unit square (see
scripts/icon_painter.py); run from this folder, the outputs are committed
beside it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "scripts"))
from icon_painter import arc, bar, disc, png, poly, rect, render, union  # noqa: E402

STEEL = (70, 90, 120, 255)
PAPER = (250, 250, 250, 255)
OUTLINE = (110, 110, 110, 255)
FOLD = (205, 205, 205, 255)
BLUE = (40, 100, 200, 255)
GREEN = (50, 150, 70, 255)
RED = (200, 50, 40, 255)
AMBER = (230, 170, 40, 255)
GREY = (120, 120, 120, 255)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


def clip(dx=0.0, dy=0.0, s=1.0):
    # A paperclip: two nested U loops joined at the top.
    def at(x, y):
        return dx + x * s, dy + y * s
    half = 1.3 * s
    parts = [
        bar(*at(9, 8), *at(9, 24), half), arc(*at(14, 24), 3.7 * s, 6.3 * s, 90, 270),
        bar(*at(19, 24), *at(19, 7), half), arc(*at(16.5, 7), 1.2 * s, 3.8 * s, 270, 90),
        bar(*at(14, 7), *at(14, 21), half),
    ]
    return union(*parts)


def page():
    return [(poly((6, 2), (20, 2), (27, 9), (27, 30), (6, 30)), OUTLINE),
            (poly((7, 3), (19.5, 3), (26, 9.5), (26, 29), (7, 29)), PAPER),
            (poly((19.5, 3), (26, 9.5), (19.5, 9.5)), FOLD)]


CLIP = [(clip(), STEEL)]
PANEL = page() + [(clip(4, 4, 0.75), STEEL)]
OPEN = [(poly((2, 8), (12, 8), (14, 11), (30, 11), (30, 28), (2, 28)), (190, 130, 20, 255)),
        (poly((6, 15), (31, 15), (28, 28), (2, 28)), AMBER)]
SAVE = [(rect(3, 3, 29, 29), BLUE), (rect(8, 3, 24, 13), WHITE), (rect(8, 18, 24, 29), PAPER),
        (rect(19, 5, 22, 11), BLUE)]
ADD = [(union(rect(13, 4, 19, 28), rect(4, 13, 28, 19)), GREEN)]
DELETE = [(union(bar(6, 6, 26, 26, 3), bar(26, 6, 6, 26, 3)), RED)]
DESCRIBE = page() + [(union(rect(10, 13, 23, 14.5), rect(10, 17, 23, 18.5), rect(10, 21, 19, 22.5)), GREY),
                     (bar(14, 28, 29, 13, 2.2), AMBER), (poly((12, 30), (13, 26), (16, 29)), BLACK)]
SETTINGS = [(disc(16, 16, 12), GREY), (union(rect(14, 1, 18, 31), rect(1, 14, 31, 18),
                                             bar(6, 6, 26, 26, 2), bar(26, 6, 6, 26, 2)), GREY),
            (disc(16, 16, 5), WHITE)]
# The tool's cursor: an arrow whose tip is the hot spot (5, 26 of 32) and a
# paperclip beside it.
ARROW = poly((5, 26), (5, 12), (9, 16), (14, 9), (17, 12), (12, 19), (19, 26))
INNER = poly((6.3, 23.2), (6.3, 14.8), (9.2, 17.8), (14, 11), (15.3, 12.3), (10.4, 19.4),
             (16.2, 24.7))
CURSOR = [(ARROW, BLACK), (INNER, WHITE), (clip(14, -1, 0.55), BLACK)]

PICTURES = [
    ("clip_edit24", CLIP, 24), ("clip_comments24", CLIP, 24), ("panel24", PANEL, 24),
    ("btn_open16", OPEN, 16), ("btn_save16", SAVE, 16), ("btn_add16", ADD, 16),
    ("btn_delete16", DELETE, 16), ("btn_describe16", DESCRIBE, 16),
    ("btn_settings16", SETTINGS, 16), ("clip_edit16", CLIP, 16), ("clip_comments16", CLIP, 16),
    ("panel16", PANEL, 16), ("clip_comments32", CLIP, 32), ("clip_edit32", CLIP, 32),
    ("cur_attach", CURSOR, 32),
]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, layers, size in PICTURES:
        png(os.path.join(here, name + ".png"), size, render(layers, size))
