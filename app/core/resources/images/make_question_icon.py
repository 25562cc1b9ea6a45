#!/usr/bin/env python3
"""Writes the default-viewer question's icon (254): a blue disc with a
white question mark, 32 by 32 pixels with transparency."""
import math
import os

from make_about_images import write_png


def question_mark(px, py):
    # The hook: the upper three quarters of a ring around (16, 11).
    r = math.hypot(px - 16, py - 11)
    angle = math.degrees(math.atan2(py - 11, px - 16))
    if 3.5 <= r <= 6.5 and not (60 <= angle <= 150):
        return True
    # The stem down from the ring's lower right, and the dot.
    if 14.5 <= px <= 17.5 and 16 <= py <= 20.5:
        return True
    return math.hypot(px - 16, py - 24.5) <= 2.0


def question_icon(x, y):
    px, py = x + 0.5, y + 0.5
    if math.hypot(px - 16, py - 16) > 15:
        return (0, 0, 0, 0)
    if question_mark(px, py):
        return (255, 255, 255, 255)
    return (40, 100, 200, 255)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_png(os.path.join(here, "question.png"), 32, 32, question_icon, alpha=True)
