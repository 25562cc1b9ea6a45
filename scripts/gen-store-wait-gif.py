#!/usr/bin/env python3
"""Draws the sign-in wait animation: a ring of eight dots, 31 x 31 pixels,
one dot bright and the ones behind it fading, one step every 100 ms.

Usage: gen-store-wait-gif.py OUTPUT.gif
"""
import math
import sys

from PIL import Image, ImageDraw

SIZE = 31
FRAMES = 8
BACKGROUND = (0xE3, 0xEA, 0xF0)  # the wait box's background
DOT = (0x2E, 0x7D, 0xD2)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def frame(step):
    image = Image.new("RGB", (SIZE, SIZE), BACKGROUND)
    draw = ImageDraw.Draw(image)
    centre, radius, dot = SIZE // 2, 11, 3
    for i in range(FRAMES):
        angle = 2 * math.pi * i / FRAMES - math.pi / 2
        x = centre + radius * math.cos(angle)
        y = centre + radius * math.sin(angle)
        behind = (step - i) % FRAMES
        colour = mix(DOT, BACKGROUND, min(behind, 6) / 7)
        draw.ellipse([x - dot, y - dot, x + dot, y + dot], fill=colour)
    return image.convert("P", palette=Image.ADAPTIVE, colors=32)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    frames = [frame(step) for step in range(FRAMES)]
    frames[0].save(sys.argv[1], save_all=True, append_images=frames[1:], duration=100, loop=0,
                   disposal=1, optimize=False)


if __name__ == "__main__":
    main()
