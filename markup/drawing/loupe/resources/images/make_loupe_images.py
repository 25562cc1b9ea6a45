#!/usr/bin/python3
"""Draws the pictures of the "LoupeToolModule" module: the loupe and the
magnifier at 16, 24 and 32 pixels, and the loupe's two 32-pixel cursors
(unlocked and locked). Only the standard library is needed; the PNG files
are committed. Run from anywhere."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', '..', 'scripts'))
from icon_painter import arc, bar, disc, png, rect, render, union  # noqa: E402

GLASS = (200, 225, 245, 255)
RIM = (40, 70, 160, 255)
HANDLE = (120, 80, 40, 255)
RED = (200, 30, 30, 255)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


def loupe():
    # A square frame with a glass in it: the window of the loupe.
    return [(rect(3, 5, 29, 27), RIM), (rect(5, 9, 27, 25), GLASS),
            (disc(16, 17, 5), WHITE), (arc(16, 17, 4, 6, 0, 360), RIM)]


def magnifier():
    return [(bar(19, 19, 28, 28, 2.2), HANDLE), (disc(13, 13, 9), GLASS),
            (arc(13, 13, 8, 10.5, 0, 360), RIM)]


def cursor(locked):
    layers = [(arc(12, 12, 7, 9.5, 0, 360), BLACK), (disc(12, 12, 7), WHITE),
              (bar(18, 18, 27, 27, 1.8), BLACK)]
    if locked:
        layers.append((rect(8, 8, 17, 17), RED))
        layers.append((rect(10, 10, 15, 15), WHITE))
    return layers


TOOLS = [(loupe(), 32951, 32952, 32975), (magnifier(), 32953, 32954, 32974)]


def main():
    for layers, small, classic, tabbed in TOOLS:
        png(os.path.join(HERE, '%d.png' % small), 16, render(layers, 16))
        png(os.path.join(HERE, '%d.png' % classic), 24, render(layers, 24))
        png(os.path.join(HERE, '%d.png' % tabbed), 32, render(layers, 32))
    png(os.path.join(HERE, 'cur_loupe.png'), 32, render(cursor(False), 32))
    png(os.path.join(HERE, 'cur_loupe_locked.png'), 32, render(cursor(True), 32))


main()
