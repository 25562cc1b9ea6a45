#!/usr/bin/env python3
"""An even-odd oracle for the link polygon test, independent of the C++
code: exact rational arithmetic, edges half-open in y (a point at an edge's
upper end does not count), points on an edge inside. Reads lines
"px py x1 y1 x2 y2 ..." and prints 1 or 0 for each."""
import sys
from fractions import Fraction


def inside(px, py, pts):
    n = len(pts)
    if n < 3:
        return False
    crossings = 0
    for j in range(n):
        (ax, ay), (bx, by) = pts[j], pts[(j + 1) % n]
        if ax == bx and ay == by:
            continue
        lo, hi = ((bx, by), (ax, ay)) if ay >= by else ((ax, ay), (bx, by))
        (xl, yl), (xh, yh) = lo, hi
        if not (yl <= py < yh):
            continue
        # The edge's x at the point's height; the ray goes right.
        x_at = xl + (xh - xl) * (py - yl) / (yh - yl)
        if px <= x_at:
            crossings += 1
    return crossings % 2 == 1


for line in sys.stdin:
    v = [Fraction(t) for t in line.split()]
    if not v:
        continue
    pts = list(zip(v[2::2], v[3::2]))
    print(1 if inside(v[0], v[1], pts) else 0)
