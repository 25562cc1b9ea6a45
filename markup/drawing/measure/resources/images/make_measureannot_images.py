#!/usr/bin/python3
"""Draws the pictures of the "MeasureAnnot" module: the Distance, Perimeter
and Area tools at 16, 24 and 32 pixels, and the 32-pixel no-entry cursor of
the Area tool. Only the standard library is needed; the PNG files are
committed. Run from anywhere."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', '..', 'scripts'))
from icon_painter import arc, bar, disc, png, poly, render, union  # noqa: E402

INK = (40, 70, 160, 255)
RULER = (230, 190, 70, 255)
RED = (200, 30, 30, 255)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


def chain(points, half):
    return union(*[bar(*points[i], *points[i + 1], half) for i in range(len(points) - 1)])


def marks(points):
    return union(*[disc(x, y, 2.2) for x, y in points])


def distance():
    ruler = poly((3, 20), (29, 20), (29, 27), (3, 27))
    ticks = union(*[bar(x, 20, x, 23 if x % 8 else 25, 0.6) for x in range(6, 29, 4)])
    return [(ruler, RULER), (ticks, BLACK), (bar(4, 12, 28, 12, 1.2), INK),
            (marks([(4, 12), (28, 12)]), RED)]


def perimeter():
    points = [(4, 26), (10, 8), (20, 20), (28, 5)]
    return [(chain(points, 1.2), INK), (marks(points), RED)]


def area():
    points = [(5, 26), (8, 6), (26, 9), (27, 25)]
    return [(poly(*points), (160, 190, 240, 255)), (chain(points + [points[0]], 1.1), INK),
            (marks(points), RED)]


TOOLS = [
    (distance(), 25049, 25031, 25053),
    (perimeter(), 25050, 25032, 25051),
    (area(), 25048, 25033, 25052),
]


def main():
    for layers, small, classic, tabbed in TOOLS:
        png(os.path.join(HERE, '%d.png' % small), 16, render(layers, 16))
        png(os.path.join(HERE, '%d.png' % classic), 24, render(layers, 24))
        png(os.path.join(HERE, '%d.png' % tabbed), 32, render(layers, 32))
    no_entry = [(disc(16, 16, 12), WHITE), (arc(16, 16, 9, 12, 0, 360), RED),
                (bar(9, 9, 23, 23, 1.6), RED)]
    png(os.path.join(HERE, 'cur_noentry.png'), 32, render(no_entry, 32))


main()
