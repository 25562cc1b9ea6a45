#!/usr/bin/env python3
"""Writes pageview_seeds/annotations: two pages, then the page window fuzz
target's annotation operations: the highlight over the text focused (its
selection mark drawn), the text selection tool dragged over the text,
Select All, the highlight's quads moved to huge, infinite and singular
places while focused, and the focus killed, with clock advances between."""
import os
import struct

INPUT_OP = 19    # RunOperation's input opcode
ADVANCE_OP = 20  # the default: advance the clock
ANNOT_OP = 21    # RunAnnotOperation
HIGHLIGHT = 5    # the page's sixth annotation
FOCUS, KILL_FOCUS, MOVE_QUADS, SELECT_ALL, SELECT_TOOL = range(5)


def small(value):
    # Reader::Small: a first byte not divisible by 8, then value / 8 as int8.
    return [1, (value // 8) & 0xFF]


def mouse(sub, *args, x=16, y=16):
    return [INPUT_OP] + small(x) + small(y) + [1, sub] + list(args)


def annot(action, page=0, index=HIGHLIGHT):
    return [ANNOT_OP, page, index, action]


def integer(value):
    # Reader::Float case 0: a big-endian 32-bit integer.
    return [0] + list(struct.pack(">i", value))


HUGE = [2]  # Reader::Float case 2: 1e30
MINUS_ONE = [1]

data = [1]  # two pages
for _ in range(2):
    data += [1, 150, 200, 0]  # 151 x 201 points, Rotate 0
script = [
    [ADVANCE_OP, 5],  # laid out and painted first
    annot(FOCUS), [ADVANCE_OP, 5],
    annot(SELECT_TOOL),
    mouse(0, 1), mouse(7, 1, x=40), mouse(1, 0, x=40),  # drag over the text
    [ADVANCE_OP, 5],
    annot(SELECT_ALL), [ADVANCE_OP, 5],
    annot(FOCUS),
    annot(MOVE_QUADS) + HUGE * 4 + integer(-(2 ** 30)) * 2 + integer(2 ** 30) * 2,
    [ADVANCE_OP, 5],
    annot(MOVE_QUADS) + MINUS_ONE * 8,
    [ADVANCE_OP, 5],
    annot(FOCUS, page=1), annot(SELECT_ALL),
    annot(KILL_FOCUS), [ADVANCE_OP, 5],
]
for step in script:
    data += step
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pageview_seeds", "annotations")
with open(path, "wb") as f:
    f.write(bytes(data))
