#!/usr/bin/env python3
"""Draws the bookstore plug-in's PNG pictures from their table.

Usage: gen-store-pictures.py TABLE OUTPUT_FOLDER

Each line of the table names a resource number, a size, a look and two
colours; the picture is written as png_<number>.png. The cursor of the
item windows (a pointing hand) is written as cursor_1001.png and the busy
animation as gif_1110.gif. The looks are ours; the windows rely only on the
sizes.
"""
import pathlib
import sys

from PIL import Image, ImageDraw


def colour(text, alpha=255):
    text = text.lstrip("#")
    if len(text) == 2:  # an alpha value alone
        return int(text, 16)
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(4))


def draw(look, size, first, second):
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    if look == "fill":
        d.rectangle([0, 0, w - 1, h - 1], fill=colour(first))
    elif look in ("tab", "button"):
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=min(w, h) // 5, fill=colour(first),
                            outline=colour(second))
    elif look == "field":
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h // 2, fill=colour(first),
                            outline=colour(second))
    elif look == "gradient":
        top, bottom = colour(first), colour(second)
        for y in range(h):
            d.line([0, y, w - 1, y], fill=mix(top, bottom, y / max(1, h - 1)))
    elif look == "texture":
        d.rectangle([0, 0, w - 1, h - 1], fill=colour(first))
        for x in range(0, w, 8):
            d.line([x, 0, x, h - 1], fill=colour(second))
    elif look == "face":
        d.rectangle([0, 0, w - 1, h - 1], fill=colour(first), outline=colour(second))
        d.rectangle([0, 0, w - 1, 48], fill=colour(second))
    elif look == "cover":
        top, bottom = colour(first), colour(second)
        for y in range(h):
            d.line([0, y, w - 1, y], fill=mix(top, bottom, y / max(1, h - 1)))
        d.rectangle([0, 0, 9, h - 1], fill=mix(top, (0, 0, 0, 255), 0.3))
        for y in (40, 52, 64):
            d.line([24, y, w - 16, y], fill=(255, 255, 255, 200), width=3)
    elif look == "glyph":
        d.ellipse([1, 1, w - 2, h - 2], fill=colour(first), outline=colour(second))
    elif look == "badge":
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=min(w, h) // 3, fill=colour(first))
        d.line([w // 4, h // 2, w * 3 // 4, h // 2], fill=colour(second), width=max(1, h // 8))
    elif look == "plus":
        d.ellipse([0, 0, w - 1, h - 1], fill=colour(first))
        d.line([w // 2, 3, w // 2, h - 4], fill=colour(second), width=2)
        d.line([3, h // 2, w - 4, h // 2], fill=colour(second), width=2)
    elif look == "cross":
        d.line([2, 2, w - 3, h - 3], fill=colour(first), width=2)
        d.line([2, h - 3, w - 3, 2], fill=colour(first), width=2)
    elif look == "check":
        d.ellipse([0, 0, w - 1, h - 1], fill=colour(first))
        d.line([w // 4, h // 2, w * 2 // 5, h * 3 // 4, w * 3 // 4, h // 4],
               fill=colour(second), width=3)
    elif look == "veil":
        d.rectangle([0, 0, w - 1, h - 1], fill=colour(first, colour(second)))
    elif look == "shadow":
        base = colour(first)
        for x in range(w):
            d.line([x, 0, x, h - 1], fill=base[:3] + (colour(second) * (w - x) // w,))
    else:
        raise SystemExit(f"unknown look {look}")
    return image


def cursor():
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    # A pointing hand: the finger, then the palm.
    d.rounded_rectangle([6, 0, 11, 16], radius=2, fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    d.rounded_rectangle([3, 12, 22, 28], radius=4, fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    return image


def busy():
    frames = []
    for step in range(8):
        frame = Image.new("RGB", (60, 60), (227, 234, 240))
        d = ImageDraw.Draw(frame)
        for dot in range(8):
            shade = 80 + ((dot - step) % 8) * 20
            x = 30 + 20 * [0, 0.7, 1, 0.7, 0, -0.7, -1, -0.7][dot]
            y = 30 + 20 * [-1, -0.7, 0, 0.7, 1, 0.7, 0, -0.7][dot]
            d.ellipse([x - 4, y - 4, x + 4, y + 4], fill=(shade, shade, 255))
        frames.append(frame)
    return frames


def main():
    table, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for line in table.read_text().splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        number, w, h, look, first, second = line.split()
        draw(look, (int(w), int(h)), first, second).save(out / f"png_{number}.png")
    cursor().save(out / "cursor_1001.png")
    frames = busy()
    frames[0].save(out / "gif_1110.gif", save_all=True, append_images=frames[1:], duration=100,
                   loop=0)


if __name__ == "__main__":
    main()
