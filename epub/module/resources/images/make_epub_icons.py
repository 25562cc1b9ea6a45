#!/usr/bin/env python3
"""Draws the book view's pictures: the context menu's commands (full screen,
zoom in and out, the four page modes, the three fits, the two rotations) and
the navigation panels' items (pages, bookmarks) at 16 pixels, and the view's
three cursors (open hand, closed hand, the full-screen page-turn hand) at 32.
Flat shapes in a 32-unit square (see scripts/icon_painter.py); run from this
folder, the outputs are committed beside it. The hot spots are in epub.rcs."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "scripts"))
from icon_painter import arc, bar, disc, png, poly, rect, render, union  # noqa: E402

INK = (50, 60, 80, 255)
PAPER = (250, 250, 245, 255)
BLUE = (40, 100, 200, 255)
GREEN = (50, 150, 70, 255)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


def sheet(l, t, r, b):
    return [(rect(l, t, r, b), INK), (rect(l + 2, t + 2, r - 2, b - 2), PAPER)]


def lens(mark):
    return [(disc(13, 13, 10), INK), (disc(13, 13, 7.5), PAPER), (bar(20, 20, 29, 29, 2.5), INK)] + mark


PLUS = [(union(rect(8, 12, 18, 14), rect(12, 8, 14, 18)), BLUE)]
MINUS = [(rect(8, 12, 18, 14), BLUE)]
ARROW_CW = [(arc(16, 16, 8, 12, 30, 300), BLUE), (poly((17, 0), (26, 6), (17, 12)), BLUE)]
ARROW_CCW = [(arc(16, 16, 8, 12, 60, 330), BLUE), (poly((15, 0), (6, 6), (15, 12)), BLUE)]

PICTURES = {
    "full_screen": [(rect(2, 4, 30, 28), INK), (rect(4, 6, 28, 26), BLUE),
            (union(poly((6, 8), (13, 8), (6, 15)), poly((26, 24), (19, 24), (26, 17))), WHITE)],
    "zoom_in": lens(PLUS),
    "zoom_out": lens(MINUS),
    "single_page": sheet(8, 2, 24, 30),
    "continuous": sheet(8, -4, 24, 14) + sheet(8, 18, 24, 36),
    "facing": sheet(1, 4, 16, 28) + sheet(16, 4, 31, 28),
    "continuous_facing": sheet(1, -4, 16, 14) + sheet(16, -4, 31, 14) + sheet(1, 18, 16, 36) + sheet(16, 18, 31, 36),
    "actual_size": sheet(6, 2, 26, 30) + [(union(rect(11, 12, 21, 14), rect(11, 18, 21, 20)), BLUE)],
    "fit_page": sheet(6, 2, 26, 30) + [(union(poly((9, 5), (15, 5), (9, 11)), poly((23, 27), (17, 27), (23, 21))), BLUE)],
    "fit_width": sheet(2, 6, 30, 26) + [(union(poly((5, 16), (11, 11), (11, 21)), poly((27, 16), (21, 11), (21, 21))), BLUE)],
    "rotate_cw": ARROW_CW,
    "rotate_ccw": ARROW_CCW,
    "pages": sheet(4, 2, 20, 24) + sheet(12, 8, 28, 30),
    "bookmarks": sheet(4, 2, 28, 30) + [(poly((16, 2), (24, 2), (24, 18), (20, 14), (16, 18)), GREEN)],
}

# A hand: palm and fingers, white with a black edge; closed, the fingers fold.
FINGERS_OPEN = union(rect(9, 6, 12, 18), rect(13, 3, 16, 17), rect(17, 4, 20, 17), rect(21, 7, 24, 18))
FINGERS_CLOSED = union(rect(9, 11, 12, 18), rect(13, 10, 16, 17), rect(17, 10, 20, 17), rect(21, 11, 24, 18))
PALM = union(rect(9, 15, 24, 26), poly((9, 20), (3, 14), (5, 12), (10, 16)))


def grow(shape):
    return lambda x, y: any(shape(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))


def hand(fingers, mark=None):
    body = union(fingers, PALM)
    layers = [(grow(body), BLACK), (body, WHITE)]
    return layers + (mark or [])


CURSORS = {
    "cursor_hand_open": hand(FINGERS_OPEN),
    "cursor_hand_closed": hand(FINGERS_CLOSED),
    "cursor_hand_page": hand(FINGERS_OPEN, [(poly((24, 24), (31, 28), (24, 32)), BLACK)]),
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, layers in PICTURES.items():
        png(os.path.join(here, name + ".png"), 16, render(layers, 16))
    for name, layers in CURSORS.items():
        png(os.path.join(here, name + ".png"), 32, render(layers, 32))
