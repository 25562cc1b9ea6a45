#!/usr/bin/python3
"""Draws the pictures of the "DrawingAnnot" module: the nine drawing tools
(cloud, arrow, line, rectangle, oval, polygon, polyline, pencil, rubber) at
16, 24 and 32 pixels, the 24-pixel strip of the "Drawing" toolbar, and the
32-pixel pencil and rubber cursors. Only the standard library is needed;
the PNG files are committed. Run from anywhere."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', 'scripts'))
from icon_painter import arc, bar, disc, png, poly, rect, render, union  # noqa: E402

INK = (40, 70, 160, 255)
RED = (200, 30, 30, 255)
WOOD = (230, 180, 60, 255)
TIP = (60, 40, 20, 255)
PINK = (235, 140, 160, 255)
GREY = (110, 110, 110, 255)
WHITE = (255, 255, 255, 255)


def ring(cx, cy, r, half):
    return arc(cx, cy, r - half, r + half, 0, 360)


def polyline(points, half):
    return union(*[bar(*points[i], *points[i + 1], half) for i in range(len(points) - 1)])


def pencil_shape():
    body = poly((24, 3), (29, 8), (11, 26), (6, 21))
    point = poly((6, 21), (11, 26), (3, 29))
    lead = poly((4, 26), (6, 28), (3, 29))
    return [(body, WOOD), (point, (240, 220, 180, 255)), (lead, TIP),
            (bar(24, 3, 29, 8, 1.2), PINK)]


def rubber_shape():
    block = poly((18, 4), (28, 14), (14, 28), (4, 18))
    sleeve = poly((18, 4), (28, 14), (22, 20), (12, 10))
    return [(block, PINK), (sleeve, (90, 120, 200, 255)), (bar(4, 29, 28, 29, 0.8), GREY)]


TOOLS = [
    # (name, layers, 16 id, classic id, tabbed id)
    ('cloud', [(union(*[ring(cx, cy, 6, 1.3) for cx, cy in
                        ((9, 12), (16, 9), (23, 12), (23, 20), (16, 23), (9, 20))]), RED)],
     24071, 24002, 24088),
    ('arrow', [(bar(5, 27, 24, 8, 1.6), RED), (poly((27, 5), (15, 8), (24, 17)), RED)],
     24070, 24001, 24081),
    ('line', [(bar(4, 28, 28, 4, 1.8), RED)], 24073, 24004, 24087),
    ('rectangle', [(rect(4, 7, 28, 25), RED), (rect(7, 10, 25, 22), (0, 0, 0, 0))],
     24077, 24008, 24084),
    ('oval', [(ring(16, 16, 11, 1.6), RED)], 24072, 24003, 24086),
    ('polygon', [(polyline([(5, 24), (11, 6), (27, 10), (24, 27), (5, 24)], 1.5), RED)],
     24075, 24007, 24085),
    ('polyline', [(polyline([(4, 26), (11, 8), (19, 22), (28, 5)], 1.5), RED)],
     24076, 24006, 24082),
    ('pencil', pencil_shape(), 24074, 24005, 24089),
    ('rubber', rubber_shape(), 24078, 24009, 24083),
]


def main():
    strip = [[] for _ in range(24)]
    for name, layers, small, classic, tabbed in TOOLS:
        png(os.path.join(HERE, '%d.png' % small), 16, render(layers, 16))
        rows = render(layers, 24)
        png(os.path.join(HERE, '%d.png' % classic), 24, rows)
        png(os.path.join(HERE, '%d.png' % tabbed), 32, render(layers, 32))
        for y in range(24):
            strip[y].extend(rows[y])
    write_wide(os.path.join(HERE, 'drawing_strip.png'), strip)
    png(os.path.join(HERE, 'cur_pencil.png'), 32, render(pencil_shape(), 32))
    png(os.path.join(HERE, 'cur_rubber.png'), 32,
        render([(disc(16, 16, 7), WHITE), (ring(16, 16, 7, 0.8), (0, 0, 0, 255))], 32))


def write_wide(path, rows):
    import struct
    import zlib
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', len(rows[0]), len(rows), 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


main()
