#!/usr/bin/python3
"""Compares a region of a main-window shot with a page image (python3-pil).

compare_region.py SHOT PAGE LEFT TOP L T R B
LEFT TOP: the page's top-left corner in the shot; L T R B: the region in
shot coordinates. Prints the share of pixels (0..1) whose channels differ
by more than 32, then the centre of the dark (text and border) pixels of
the region in the shot and in the page, relative to the region's top-left
corner: "SHARE SX SY PX PY".
"""
import sys

from PIL import Image

shot = Image.open(sys.argv[1]).convert("RGB")
page = Image.open(sys.argv[2]).convert("RGB")
left, top, l, t, r, b = map(int, sys.argv[3:9])
total = differ = 0
centres = {"shot": [0, 0, 0], "page": [0, 0, 0]}
for y in range(t, b):
    for x in range(l, r):
        a = shot.getpixel((x, y))
        c = page.getpixel((x - left, y - top))
        total += 1
        differ += max(abs(a[i] - c[i]) for i in range(3)) > 32
        for name, pixel in (("shot", a), ("page", c)):
            if sum(pixel) < 3 * 128:
                centre = centres[name]
                centre[0] += x - l
                centre[1] += y - t
                centre[2] += 1


def mean(centre):
    n = max(centre[2], 1)
    return "%.1f %.1f" % (centre[0] / n, centre[1] / n)


print("%.4f %s %s" % (differ / total if total else 1.0, mean(centres["shot"]),
                      mean(centres["page"])))
