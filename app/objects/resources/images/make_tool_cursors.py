#!/usr/bin/env python3
"""Writes the page tools' cursors as 32 x 32 RGBA PNGs: each shape is a mask
of rectangles, polygons and discs, filled white with a black outline; marks
(the magnifier's plus and minus, the page-turn arrow) are solid black.
Run from this folder; the outputs are committed beside it. The hot spots
are in objects.rcs."""
import struct
import zlib

SIZE = 32


def png(path, pixels):
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


def poly(*points):
    def inside(x, y):
        # Even-odd rule at the pixel centre.
        cx, cy = x + 0.5, y + 0.5
        hit = False
        for i in range(len(points)):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % len(points)]
            if (y1 > cy) != (y2 > cy) and cx < x1 + (cy - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def rect(l, t, r, b):
    return lambda x, y: l <= x < r and t <= y < b


def disc(cx, cy, r):
    return lambda x, y: (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r1 * r1


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def nothing(x, y):
    return False


def render(shape, marks=nothing):
    mask = [[shape(x, y) for x in range(SIZE)] for y in range(SIZE)]
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if marks(x, y):
                row.append((0, 0, 0, 255))
                continue
            if not mask[y][x]:
                row.append((0, 0, 0, 0))
                continue
            edge = any(
                not (0 <= x + dx < SIZE and 0 <= y + dy < SIZE and mask[y + dy][x + dx])
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            row.append((0, 0, 0, 255) if edge else (255, 255, 255, 255))
        rows.append(row)
    return rows


PALM = rect(8, 13, 25, 27)
OPEN_HAND = union(PALM, rect(9, 5, 12, 14), rect(13, 3, 16, 14), rect(17, 4, 20, 14),
                  rect(21, 6, 24, 14), poly((8, 16), (3, 11), (1, 13), (8, 22)),
                  rect(10, 26, 23, 30))
CLOSED_HAND = union(PALM, rect(9, 10, 24, 14), rect(10, 26, 23, 30),
                    poly((8, 16), (5, 14), (4, 17), (8, 21)))
POINTING_HAND = union(rect(11, 1, 15, 14), rect(8, 12, 25, 27), rect(16, 9, 19, 13),
                      rect(20, 10, 23, 13), poly((8, 16), (3, 11), (1, 13), (8, 22)),
                      rect(10, 26, 23, 30))
LENS = union(ring(12, 12, 7, 10), poly((18, 20), (20, 18), (30, 28), (28, 30)))
PLUS = union(rect(8, 11, 17, 13), rect(11, 8, 13, 17))
MINUS = rect(8, 11, 17, 13)
PAGE_TURN = poly((25, 20), (31, 20), (28, 25))
MOVE = union(poly((16, 1), (22, 7), (18, 7), (18, 14), (25, 14), (25, 10), (31, 16), (25, 22),
                  (25, 18), (18, 18), (18, 25), (22, 25), (16, 31), (10, 25), (14, 25), (14, 18),
                  (7, 18), (7, 22), (1, 16), (7, 10), (7, 14), (14, 14), (14, 7), (10, 7)))

CURSORS = [
    ('hand_open', OPEN_HAND, nothing),
    ('hand_closed', CLOSED_HAND, nothing),
    ('zoom_in', LENS, PLUS),
    ('zoom_out', LENS, MINUS),
    ('zoom_limit', LENS, nothing),
    ('hand_link', POINTING_HAND, nothing),
    ('hand_page_turn', OPEN_HAND, PAGE_TURN),
    ('guide_move', MOVE, nothing),
]

if __name__ == '__main__':
    for name, shape, marks in CURSORS:
        png('cursor_%s.png' % name, render(shape, marks))
