#!/usr/bin/env python3
"""Draws the pictures of the "MediaAnnot" module: the Image Tool and Movie
Tool pictures (16, 24 and 32 pixels). Flat shapes in a 32-unit square (see
scripts/icon_painter.py); run from this folder, the outputs are committed
beside it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "scripts"))
from icon_painter import disc, png, poly, rect, render, union  # noqa: E402

STEEL = (70, 90, 120, 255)
PAPER = (250, 250, 250, 255)
SKY = (120, 180, 235, 255)
GREEN = (50, 150, 70, 255)
AMBER = (230, 170, 40, 255)
FILM = (45, 45, 55, 255)
RED = (210, 60, 50, 255)

FRAME = union(rect(2, 5, 30, 7), rect(2, 25, 30, 27), rect(2, 5, 4, 27), rect(28, 5, 30, 27))
# A picture: a frame around sky, a sun and two hills.
IMAGE_TOOL = [
    (FRAME, STEEL),
    (rect(4, 7, 28, 25), SKY),
    (disc(22, 12, 3), AMBER),
    (union(poly((4, 25), (12, 14), (20, 25)), poly((13, 25), (21, 17), (28, 23), (28, 25))), GREEN),
]

# A film strip with its perforations and a play triangle.
HOLES = union(*[rect(x, 7, x + 2, 9) for x in range(5, 28, 5)],
              *[rect(x, 23, x + 2, 25) for x in range(5, 28, 5)])
MOVIE_TOOL = [
    (rect(2, 5, 30, 27), FILM),
    (HOLES, PAPER),
    (rect(5, 11, 27, 21), PAPER),
    (poly((13, 12), (13, 20), (20, 16)), RED),
]

PICTURES = [
    ("image24", IMAGE_TOOL, 24), ("image16", IMAGE_TOOL, 16), ("movie24", MOVIE_TOOL, 24),
    ("movie16", MOVIE_TOOL, 16), ("image32", IMAGE_TOOL, 32), ("movie32", MOVIE_TOOL, 32),
]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, layers, size in PICTURES:
        png(os.path.join(here, name + ".png"), size, render(layers, size))
