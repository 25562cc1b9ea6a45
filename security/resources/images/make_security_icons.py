#!/usr/bin/env python3
"""Draws the security module's command pictures: Password Encrypt (a
padlock), Certificate Encrypt (a sealed certificate), Manage Security
Policies (a shield over a sheet) and Remove Security (an open padlock with
a cross), each at 16, 24 and 32 pixels. Flat shapes in a 32-unit square (see
scripts/icon_painter.py); run from this folder, the outputs are committed
beside it."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 3, "scripts"))
from icon_painter import arc, bar, disc, png, poly, rect, render, union  # noqa: E402

GOLD = (220, 160, 30, 255)
STEEL = (80, 95, 120, 255)
PAPER = (245, 245, 240, 255)
BLUE = (40, 100, 200, 255)
RED = (200, 40, 40, 255)
GREEN = (50, 150, 70, 255)

SHACKLE = arc(16, 13, 5, 8, 180, 360)
LOCK_BODY = rect(7, 13, 25, 29)
KEYHOLE = union(disc(16, 19, 2.2), rect(15, 19, 17, 25))
PASSWORD = [(SHACKLE, STEEL), (LOCK_BODY, GOLD), (KEYHOLE, STEEL)]

SHEET = union(rect(3, 4, 25, 26))
LINES = union(rect(6, 8, 22, 10), rect(6, 12, 22, 14), rect(6, 16, 16, 18))
SEAL = disc(23, 23, 6)
RIBBON = union(poly((19, 26), (22, 31), (23, 27)), poly((27, 26), (24, 31), (23, 27)))
CERTIFICATE = [(SHEET, PAPER), (LINES, BLUE), (RIBBON, RED), (SEAL, GOLD)]

SHIELD = poly((18, 9), (30, 12), (29, 22), (24, 28), (18, 31), (12, 28), (7, 22), (6, 12))
CHECK = union(bar(12, 20, 16, 25, 1.5), bar(16, 25, 24, 15, 1.5))
POLICIES = [(rect(2, 2, 20, 24), PAPER), (LINES, STEEL), (SHIELD, GREEN), (CHECK, PAPER)]

OPEN_SHACKLE = arc(11, 11, 4, 7, 180, 360)
CROSS = union(bar(19, 19, 29, 29, 1.8), bar(29, 19, 19, 29, 1.8))
REMOVE = [(OPEN_SHACKLE, STEEL), (rect(3, 12, 20, 27), GOLD), (KEYHOLE, STEEL), (CROSS, RED)]

PICTURES = [
    ("password16", PASSWORD, 16), ("password24", PASSWORD, 24), ("password32", PASSWORD, 32),
    ("certificate16", CERTIFICATE, 16), ("certificate24", CERTIFICATE, 24),
    ("certificate32", CERTIFICATE, 32),
    ("policies16", POLICIES, 16), ("policies24", POLICIES, 24), ("policies32", POLICIES, 32),
    ("remove16", REMOVE, 16), ("remove24", REMOVE, 24), ("remove32", REMOVE, 32),
]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, layers, size in PICTURES:
        png(os.path.join(here, name + ".png"), size, render(layers, size))
