#!/usr/bin/env python3
"""Draws the pictures of the "TextAnnot" module: the note tool's button at
24 pixels (23001) and 32 pixels for the tabbed toolbar (23000), and its
menu icon at 16 pixels (23002). A yellow sheet with a folded corner and
three lines of text, flat shapes in a 32-unit square (see
scripts/icon_painter.py); run from this folder, the outputs are committed
beside it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "scripts"))
from icon_painter import png, poly, rect, render  # noqa: E402

INK = (60, 60, 60, 255)
YELLOW = (255, 221, 0, 255)
FOLD = (214, 170, 0, 255)

SHEET = poly((4, 4), (28, 4), (28, 21), (21, 28), (4, 28))
CORNER = poly((28, 21), (21, 21), (21, 28))
OUTLINE_TOP = rect(4, 4, 28, 5.5)
OUTLINE_LEFT = rect(4, 4, 5.5, 28)
LINES = [rect(8, 9.5, 24, 11.5), rect(8, 14.5, 24, 16.5), rect(8, 19.5, 18, 21.5)]

NOTE = [(SHEET, YELLOW), (CORNER, FOLD), (OUTLINE_TOP, INK), (OUTLINE_LEFT, INK)] + [
    (line, INK) for line in LINES]

PICTURES = [("note32.png", 32), ("note24.png", 24), ("note16.png", 16)]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, size in PICTURES:
        png(os.path.join(here, name), size, render(NOTE, size))
