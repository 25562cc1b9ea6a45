#!/usr/bin/env python3
"""Writes the picture loader's fixtures: a 40 x 30 gradient with a marked
corner, as PNG (with an alpha channel fully opaque) and as JPEG."""
import os

from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))
image = Image.new("RGB", (40, 30))
for y in range(30):
    for x in range(40):
        image.putpixel((x, y), (x * 6, y * 8, 128))
for y in range(8):
    for x in range(8):
        image.putpixel((x, y), (255, 255, 0))  # top left: the picture is upright
image.convert("RGBA").save(os.path.join(here, "gradient.png"))
image.save(os.path.join(here, "gradient.jpg"), quality=95)
