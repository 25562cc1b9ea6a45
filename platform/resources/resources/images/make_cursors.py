#!/usr/bin/env python3
"""Writes the layer's system cursors as 32 x 32 RGBA PNGs: each shape is a
mask of polygons and rectangles, filled white with a black outline (thin
shapes black). Run from this folder; the outputs are committed beside it."""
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


def in_polygon(points, x, y):
    # Even-odd rule at the pixel centre.
    cx, cy = x + 0.5, y + 0.5
    inside = False
    n = len(points)
    for i in range(n):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        if (y1 > cy) != (y2 > cy):
            if cx < x1 + (cy - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
    return inside


def poly(*points):
    return lambda x, y: in_polygon(points, x, y)


def rect(l, t, r, b):
    return lambda x, y: l <= x < r and t <= y < b


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def transpose(shape):
    return lambda x, y: shape(y, x)


def mirror(shape):
    return lambda x, y: shape(SIZE - 1 - x, y)


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r1 * r1


def render(shape, solid=False):
    mask = [[shape(x, y) for x in range(SIZE)] for y in range(SIZE)]
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if not mask[y][x]:
                row.append((0, 0, 0, 0))
                continue
            edge = solid or any(
                not (0 <= x + dx < SIZE and 0 <= y + dy < SIZE and mask[y + dy][x + dx])
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            row.append((0, 0, 0, 255) if edge else (255, 255, 255, 255))
        rows.append(row)
    return rows


ARROW = poly((0, 0), (0, 22), (5, 17), (9, 26), (12, 25), (8, 16), (15, 16))
HOURGLASS = poly((8, 2), (24, 2), (24, 6), (18, 16), (24, 26), (24, 30), (8, 30), (8, 26),
                 (14, 16), (8, 6))
SIZEWE = poly((1, 16), (8, 9), (8, 13), (24, 13), (24, 9), (31, 16), (24, 23), (24, 19), (8, 19),
              (8, 23))
SIZENWSE = poly((3, 3), (14, 3), (10, 7), (25, 22), (29, 18), (29, 29), (18, 29), (22, 25),
                (7, 10), (3, 14))
SMALL_GLASS = poly((17, 14), (29, 14), (29, 17), (24, 22), (29, 27), (29, 30), (17, 30), (17, 27),
                   (22, 22), (17, 17))
NO = union(ring(16, 16, 9, 13), lambda x, y: abs(x - y) <= 2 and
           (x + 0.5 - 16) ** 2 + (y + 0.5 - 16) ** 2 <= 169)
QUESTION = union(rect(19, 4, 28, 7), rect(25, 4, 28, 12), rect(22, 11, 28, 14), rect(22, 11, 25, 19),
                 rect(22, 21, 25, 24))

# The header's divider cursor: two bars with arrows out to either side.
SPLIT = union(poly((1, 16), (7, 10), (7, 14), (13, 14), (13, 18), (7, 18), (7, 22)),
              rect(13, 4, 15, 28), rect(17, 4, 19, 28),
              poly((31, 16), (25, 10), (25, 14), (19, 14), (19, 18), (25, 18), (25, 22)))

CURSORS = [
    ('arrow', ARROW, False),
    ('ibeam', union(rect(15, 3, 17, 29), rect(11, 2, 15, 4), rect(17, 2, 21, 4),
                    rect(11, 28, 15, 30), rect(17, 28, 21, 30)), True),
    ('wait', HOURGLASS, False),
    ('cross', union(rect(15, 1, 17, 31), rect(1, 15, 31, 17)), True),
    ('uparrow', poly((16, 1), (26, 11), (19, 11), (19, 30), (13, 30), (13, 11), (6, 11)), False),
    ('sizenwse', SIZENWSE, False),
    ('sizenesw', mirror(SIZENWSE), False),
    ('sizewe', SIZEWE, False),
    ('sizens', transpose(SIZEWE), False),
    ('sizeall', union(SIZEWE, transpose(SIZEWE)), False),
    ('no', NO, True),
    ('hand', union(rect(12, 1, 17, 16), rect(8, 14, 24, 30)), False),
    ('appstarting', union(ARROW, SMALL_GLASS), False),
    ('help', union(ARROW, QUESTION), False),
    ('split', SPLIT, False),
]

if __name__ == '__main__':
    for name, shape, solid in CURSORS:
        png('cursor_%s.png' % name, render(shape, solid))
