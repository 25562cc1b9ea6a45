#!/usr/bin/env python3
"""Computes, on its own, what one step of a transition animation clips and
blits, for the cases on standard input ("KIND W H CODE STEP" per line; CODE
is the direction, or the dimension and motion as 10 * dimension + motion).
Prints per case the step count line "N n" and the lines a recording device
sees: "clip [l t r b] ...", "clip <x,y ...>", "image at x y", "other at x y".
Device 2000 x 2000; a blit that misses it entirely is not seen."""
import sys

DEVICE = 2000


def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def ceil_div(a, b):
    return tdiv(a + b - 1, b)


def box(l, t, r, b):
    return "[%d %d %d %d]" % (min(l, r), min(t, b), max(l, r), max(t, b))


def intersect(a, tgt):
    l, t, r, b = min(a[0], a[2]), min(a[1], a[3]), max(a[0], a[2]), max(a[1], a[3])
    l, t, r, b = max(l, tgt[0]), max(t, tgt[1]), min(r, tgt[2]), min(b, tgt[3])
    if r < l or b < t:
        return (0, 0, 0, 0)
    return (l, t, r, b)


class Out:
    def __init__(self, w, h):
        self.w, self.h, self.lines = w, h, []

    def clip(self, *rects):
        self.lines.append("clip " + " ".join(box(*r) for r in rects))

    def poly(self, pts):
        self.lines.append("clip <" + " ".join("%d,%d" % p for p in pts) + ">")

    def blit(self, what, x, y):
        if x + self.w > 0 and y + self.h > 0 and x < DEVICE and y < DEVICE:
            self.lines.append("%s at %d %d" % (what, x, y))

    def image(self, *rects):
        self.clip(*rects)
        self.blit("image", 0, 0)


def run(kind, w, h, code, n):
    o = Out(w, h)
    L, T, R, B = 0, 0, w, h
    if kind == "split":
        dim, motion = code // 10, code % 10
        N = ceil_div(w, 30) if dim == 2 else ceil_div(h, 30)
        s = 15 * (n + 1)
        if dim == 2 and motion == 1:
            a, b = (L, T, L + s, B), (R - s, T, R, B)
        elif dim == 2:
            e = tdiv(w, 2)
            a, b = (L + e - s, T, L + e, B), (L + e, T, R - e + s, B)
        elif motion == 1:
            a, b = (L, T, R, T + s), (L, B - s, R, B)
        else:
            e = tdiv(h, 2)
            a, b = (L, T + e - s, R, T + e), (L, T + e, R, B - e + s)
        o.image(intersect(a, (L, T, R, B)))
        o.image(intersect(b, (L, T, R, B)))
    elif kind == "blinds":
        N, t = 80, n + 1
        if code == 2:
            o.image(*[(x, T, x + t, B) for x in range(L, R, 80)])
        else:
            o.image(*[(L, y, R, y + t) for y in range(T, B, 80)])
    elif kind == "box":
        N, k = 15, n + 1
        a, b = k * ceil_div(w, 30), k * ceil_div(h, 30)
        if code == 2:
            cx, cy = L + tdiv(w + 1, 2), T + tdiv(h + 1, 2)
            o.image((cx - a, cy - b, cx + a, cy + b))
        else:
            o.image((L, T, R, T + b), (L, T + b, L + a, B - b), (R - a, T + b, R, B - b),
                    (L, B - b, R, B))
    elif kind == "wipe":
        N = tdiv(h, 15) if code in (3, 4) else tdiv(w, 15)
        s = 15 * n
        rects = {1: (L, T, L + s, B), 2: (R - s, T, R, B), 3: (L, T, R, T + s), 4: (L, B - s, R, B)}
        polys = {5: [(L, T), (L + 2 * s, T), (L + 2 * s - w, B), (L - w, B)],
                 6: [(R, B), (R - 2 * s, B), (L + 2 * w - 2 * s, T), (L + 2 * w, T)],
                 7: [(R - 2 * s, T), (R, T), (R + w, B), (R + w - 2 * s, B)],
                 8: [(L - w, T), (L + 2 * s - w, T), (L + 2 * s, B), (L, B)]}
        if code in rects:
            o.image(rects[code])
        else:
            o.poly(polys[code])
            o.blit("image", 0, 0)
    elif kind == "dissolve":
        N = 25
        P = [3, 22, 14, 2, 5, 16, 8, 19, 15, 4, 23, 12, 0, 11, 17, 20, 7, 1, 21, 13, 9, 6, 24, 10, 18]
        bx, by = ceil_div(w, 100), ceil_div(h, 100)
        for i in range(bx * by):
            c = P[(n + i) % 25]
            col, row = c % 5 + (i % bx) * 5, c // 5 + (i // bx) * 5
            o.image((L + 20 * col, T + 20 * row, L + 20 * (col + 1), T + 20 * (row + 1)))
    elif kind == "glitter":
        c, r = ceil_div(w, 90), ceil_div(h, 90)
        N = c + r
        for i in range(n + 1):
            j = n - i
            if j > c or i > r:
                continue
            if code == 5:
                o.image((L, T + 90 * i, L + 90 * (j + 1), T + 90 * (i + 1)))
            elif code == 6:
                o.image((L + 90 * (c - j - 1), B - 90 * (i + 1), R, B - 90 * i))
            elif code == 7:
                o.image((L + 90 * (c - j - 1), T + 90 * i, R, T + 90 * (i + 1)))
            else:
                o.image((L, B - 90 * (i + 1), L + 90 * (j + 1), B - 90 * i))
    elif kind == "push":
        N = tdiv(w, 15) if code <= 2 else tdiv(h, 15)
        s = 15 * n
        rows = {1: ((L, T, L + s, B), (L + s - w, T), (L + s, T, R, B), (L + s, T)),
                2: ((R - s, T, R, B), (R - s, T), (L, T, R - s, B), (L - s, T)),
                3: ((L, T, R, T + s), (L, T + s - h), (L, T + s, R, B), (L, T + s)),
                4: ((L, B - s, R, B), (L, B - s), (L, T, R, B - s), (L, T - s))}
        ic, ia, sc, sa = rows[code]
        o.clip(ic); o.blit("image", *ia)
        o.clip(sc); o.blit("other", *sa)
    elif kind == "cover":
        N = w if code <= 2 else h if code <= 4 else min(w, h)
        rows = {1: ((L, T, L + n, B), (L + n - w, T)), 2: ((R - n, T, R, B), (R - n, T)),
                3: ((L, T, R, T + n), (L, T + n - h)), 4: ((L, B - n, R, B), (L, B - n))}
        if code in rows:
            o.clip(rows[code][0]); o.blit("image", *rows[code][1])
        else:
            narrow = w < h
            if code == 5:
                dx, dy = (n - w, tdiv(h * (n - w), w)) if narrow else (tdiv(w * (n - h), h), n - h)
            elif code == 6:
                dx, dy = (w - n, tdiv(h * (w - n), w)) if narrow else (tdiv(w * (h - n), h), h - n)
            elif code == 7:
                dx, dy = (w - n, -tdiv(h * (w - n), w)) if narrow else (-tdiv(w * (n - h), h), n - h)
            else:
                dx, dy = (n - w, -tdiv(h * (n - w), w)) if narrow else (-tdiv(w * (h - n), h), h - n)
            o.clip((L, T, R, B)); o.blit("image", L + dx, T + dy)
    elif kind == "uncover":
        N = w if code <= 2 else h if code <= 4 else min(w, h)
        rows = {1: ((L, T, L + n, B), (L + n, T, R, B), (L + n, T)),
                2: ((R - n, T, R, B), (L, T, R - n, B), (L - n, T)),
                3: ((L, T, R, T + n), (L, T + n, R, B), (L, T + n)),
                4: ((L, B - n, R, B), (L, T, R, B - n), (L, T - n))}
        if code in rows:
            ic, sc, sa = rows[code]
            o.image(ic); o.clip(sc); o.blit("other", *sa)
        else:
            narrow = w < h
            ay, ax = tdiv(h * n, w), tdiv(w * n, h)
            dx, dy = {5: (n, ay) if narrow else (ax, n), 6: (-n, -ay) if narrow else (-ax, -n),
                      7: (-n, ay) if narrow else (-ax, n), 8: (n, -ay) if narrow else (ax, -n)}[code]
            X, Y = L + dx, T + dy
            path, vis = {5: (((L, T, R, Y), (L, Y, X, B)), (X, Y, R, B)),
                         6: (((X + w, T, R, B), (L, Y + h, X + w, B)), (L, T, X + w, Y + h)),
                         7: (((L, T, R, Y), (X + w, Y, R, B)), (L, Y, X + w, B)),
                         8: (((L, T, X, B), (X, Y + h, R, B)), (X, T, R, Y + h))}[code]
            o.image(*path); o.clip(vis); o.blit("other", X, Y)
    print("N %d" % N)
    for line in o.lines:
        print(line)


for line in sys.stdin:
    if line.strip():
        k, w, h, code, n = line.split()
        run(k, int(w), int(h), int(code), int(n))
