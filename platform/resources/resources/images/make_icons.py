#!/usr/bin/env python3
"""Writes the layer's system icons (the message-box signs and the two
application pictures) as 16 x 16 and 32 x 32 RGBA PNGs. Each icon is a list
of layers (shape, colour) in a 32-unit square, painted in order and
supersampled 4 x 4 per pixel for soft edges. Run from this folder; the
outputs are committed beside it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "scripts"))
from icon_painter import arc, bar, disc, png, poly, rect, render, union  # noqa: E402


WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
RED = (200, 30, 30, 255)
BLUE = (30, 90, 200, 255)
YELLOW = (245, 200, 20, 255)
GREY = (120, 120, 120, 255)
FACE = (240, 240, 240, 255)

ROUND = disc(16, 16, 14.5)
RIM = disc(16, 16, 15.5)

QUESTION_MARK = union(arc(16, 11.5, 3.2, 6.6, 270, 150), bar(19.5, 15.5, 16, 18.5, 1.7),
                      rect(14.3, 18, 17.7, 21), disc(16, 24.8, 2))
WINDOW = rect(3, 5, 29, 27)
ICONS = [
    ('application', [(WINDOW, GREY), (rect(4, 6, 28, 26), WHITE), (rect(4, 6, 28, 10), BLUE)]),
    ('hand', [(RIM, (120, 10, 10, 255)), (ROUND, RED),
              (union(bar(10, 10, 22, 22, 2.2), bar(22, 10, 10, 22, 2.2)), WHITE)]),
    ('question', [(RIM, (10, 50, 130, 255)), (ROUND, BLUE), (QUESTION_MARK, WHITE)]),
    ('exclamation', [(poly((16, 1.5), (31, 29.5), (1, 29.5)), (90, 70, 0, 255)),
                     (poly((16, 4), (29, 28), (3, 28)), YELLOW),
                     (union(poly((14.2, 10), (17.8, 10), (17, 21), (15, 21)), disc(16, 24.5, 1.9)),
                      BLACK)]),
    ('asterisk', [(RIM, (10, 50, 130, 255)), (ROUND, BLUE),
                  (union(disc(16, 8.5, 2.2), rect(14, 12.5, 18, 24), rect(12, 12.5, 18, 14.5),
                         rect(12, 22.5, 20, 24.5)), WHITE)]),
    ('winlogo', [(WINDOW, GREY), (rect(4, 6, 28, 26), FACE), (rect(4, 6, 28, 10), GREY),
                 (disc(16, 18, 5), BLUE)]),
]

if __name__ == '__main__':
    for name, layers in ICONS:
        for size in (16, 32):
            png('icon_%s_%d.png' % (name, size), size, render(layers, size))
