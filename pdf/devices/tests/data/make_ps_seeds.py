#!/usr/bin/python3
"""Writes the PostScript generator fuzz target's seeds into ps_seeds/.

Each seed is a level byte and a list of operations in the target's input
encoding (see pdf/devices/fuzz/psgenerator_fuzzer.cpp).
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ps_seeds")


def f(*values):
    return b"".join(struct.pack("<f", v) for v in values)


def w(value):
    return struct.pack("<I", value)


def path(points):
    out = bytes([len(points)])
    for x, y, kind in points:
        out += f(x, y) + bytes([kind])
    return out


IDENTITY = f(1, 0, 0, 1, 0, 0)
TRIANGLE = path([(10, 10, 0), (200, 40, 0), (90, 300, 3)])
CURVE = path([(20, 400, 0), (100, 20, 2), (400, 20, 2), (560, 400, 4)])


def gstate(width, cap, join, dashes, phase=0.0):
    return f(width) + bytes([cap, join]) + f(10) + bytes([len(dashes)]) + f(*dashes) + f(phase)


def fill(p, colour, rule, matrix=None):
    return bytes([0]) + p + bytes([0]) + bytes([1 if matrix else 0]) + (matrix or IDENTITY) + w(colour) + w(0) + bytes([rule])


def stroke(p, colour, gs, matrix=None):
    return bytes([1]) + p + bytes([1]) + gs + bytes([1 if matrix else 0]) + (matrix or IDENTITY) + w(0) + w(colour) + bytes([0])


def image(width, height, fmt, seed, matrix, colour=0xFF000000, jpeg=False):
    pitch = {0: (width + 7) // 8, 1: width, 2: width * 3, 3: width * 4, 4: (width + 7) // 8}.get(fmt, width * 4)
    pitch = (pitch + 3) // 4 * 4
    data = bytes((seed * 31 + i * 7) % 256 for i in range(pitch * height))
    return bytes([6, width - 1, height - 1, fmt]) + data + matrix + w(colour) + bytes([1 if jpeg else 0])


def text(glyphs, matrix, size, colour=0xFF000000):
    out = bytes([7, len(glyphs) - 1])
    for i, (g, adjust) in enumerate(glyphs):
        out += bytes([g & 255, g >> 8]) + f(i * 14.0, 0) + bytes([1 if adjust else 0])
        if adjust:
            out += f(1, 0.3, 0, 1)
    return out + matrix + f(size) + w(colour)


SEEDS = {
    "paths": bytes([1]) + fill(TRIANGLE, 0xFF2040C0, 1) + stroke(CURVE, 0xFF000000, gstate(6, 1, 1, [])),
    "dashes": bytes([0]) + stroke(CURVE, 0xFF800000, gstate(3, 0, 0, [9, 3, 0, 4], 2)) + stroke(TRIANGLE, 0xFF008000, gstate(2, 2, 2, [5])),
    "clips": bytes([1]) + bytes([4, 2]) + TRIANGLE + IDENTITY + bytes([0, 1]) + fill(path([(0, 0, 0), (600, 0, 1), (600, 450, 1), (0, 450, 3)]), 0xFF00A0A0, 2) + bytes([5, 0]) + bytes([3]) + CURVE + gstate(20, 1, 1, []) + IDENTITY + bytes([0]) + fill(TRIANGLE, 0xFF606060, 2),
    "images": bytes([0]) + image(20, 10, 2, 1, f(200, 0, 0, -100, 20, 120)) + image(40, 30, 0, 2, f(120, 0, 0, -90, 300, 100)) + image(33, 20, 4, 3, f(99, 0, 0, -60, 30, 300), 0xFFC00000) + image(16, 16, 1, 4, f(64, 0, 0, -64, 400, 380)),
    "images3": bytes([1]) + image(40, 40, 3, 5, f(160, 30, -30, -160, 200, 300), jpeg=True) + image(20, 20, 8, 6, IDENTITY) + image(30, 12, 11, 7, f(90, 0, 0, -36, 10, 400)),
    "text": bytes([1]) + text([(i, i % 5 == 0) for i in range(3, 30)], f(1, 0, 0, -1, 20, 200), 24) + bytes([8]) + text([(40, False), (41, True)], f(2, 0, 0, -2, 20, 300), 12),
    "extremes": bytes([1]) + fill(path([(-1e30, -1e30, 0), (1e30, -1e30, 1), (1e30, 1e30, 1), (-1e30, 1e30, 3)]), 0xFF803080, 2) + fill(path([(float("nan"), 1, 0), (5, 5, 1)]), 0xFF000000, 2) + bytes([4, 4, 5, 0, 5, 1, 5, 0, 5, 0]),
}

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name + ".bin"), "wb") as out:
        out.write(data)
