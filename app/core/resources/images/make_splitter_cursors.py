#!/usr/bin/env python3
"""Writes the splitter cursors of the plain look, 32 by 32 pixels with
transparency and the hot spot at (15, 15): 871 drags left and right (two
upright bars between arrows pointing left and right), 872 up and down (the
same turned a quarter)."""
import os

from make_about_images import write_png

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def across_ink(x, y):
    # Two bars at x = 13 and 17, rows 8 to 22.
    if x in (13, 17) and 8 <= y <= 22:
        return True
    # The shafts of the arrows along row 15, and their heads.
    if y == 15 and (4 <= x <= 11 or 19 <= x <= 26):
        return True
    d = abs(y - 15)
    return (x == 4 + d or x == 26 - d) and d <= 4


def across(x, y):
    if across_ink(x, y):
        return BLACK
    # A white outline one pixel around the ink, so the cursor shows on dark
    # backgrounds too.
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            if 0 <= x + dx < 32 and 0 <= y + dy < 32 and across_ink(x + dx, y + dy):
                return WHITE
    return CLEAR


def up_down(x, y):
    return across(y, x)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_png(os.path.join(here, "splitter_across.png"), 32, 32, across, alpha=True)
    write_png(os.path.join(here, "splitter_updown.png"), 32, 32, up_down, alpha=True)
