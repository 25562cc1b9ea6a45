#!/usr/bin/python3
"""Writes the seeds of ink_erase_fuzzer into ink_erase_seeds/: a stroke cut
by a trail, NaN, infinite and huge coordinates, empty paths, and strokes
less than a pixel wide resized with Shift. Run from this folder."""
import math
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'ink_erase_seeds')


def points(pts):
    return bytes([len(pts)]) + b''.join(struct.pack('<ff', x, y) for x, y in pts)


def seed(name, paths, trail, rect=(0, 0, 0, 0), point=(0, 0)):
    data = bytes([len(paths)]) + b''.join(points(p) for p in paths) + points(trail)
    data += struct.pack('<hhhhhh', *rect, *point)
    with open(os.path.join(HERE, name), 'wb') as out:
        out.write(data)


os.makedirs(HERE, exist_ok=True)
line = [(100 + 2 * i, 400) for i in range(60)]
seed('split', [line], [(200, 420), (200, 400), (200, 380)], (100, 100, 300, 150), (400, 300))
seed('wild', [[(math.nan, 1), (math.inf, -math.inf), (3.4e38, -3.4e38), (1, 1)],
              [], [(5, 5), (5, 5)]],
     [(math.nan, math.nan), (math.inf, 0), (-3.4e38, 3.4e38), (5, 5)],
     (-32768, -32768, 32767, 32767), (32767, -32768))
seed('thin', [[(300, 100), (300, 700)], [(10, 10)]], [(300, 400), (301, 200)],
     (300, 100, 300, 900), (800, 1000))
seed('empty', [[], [], []], [], (50, 50, 50, 50), (60, 60))
