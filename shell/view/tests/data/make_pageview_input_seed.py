#!/usr/bin/env python3
"""Writes pageview_seeds/input_events: two pages, then every input operation
of the page window fuzz target (mouse, wheel, keys, middle button, guides,
link and word look-ups, the tool and its capture rectangle) at points on the
first page, with clock advances between them."""
import os

INPUT_OP = 19   # RunOperation's input opcode
ADVANCE_OP = 20  # the default: advance the clock


def small(value):
    # Reader::Small: a first byte not divisible by 8, then value / 8 as int8.
    return [1, (value // 8) & 0xFF]


def op(sub, *args, x=200, y=120):
    return [INPUT_OP] + small(x) + small(y) + [sub] + list(args)


data = [1]  # two pages
for _ in range(2):
    data += [1, 150, 200, 0]  # width 601, height 801, Rotate 0
script = [
    op(10, 0, 3, 1),              # the tool current, not taking all input
    op(9, 1, 1, 1),               # link and word look-ups and hover on
    op(0, 0), op(0, 0, x=96),     # moves through the session
    [ADVANCE_OP, 5],
    op(1, 0, 1), op(1, 7, 1, x=240), op(1, 1, 0),  # left down, move, up
    op(1, 3, 2), op(1, 4, 0),     # right down and up
    op(1, 2, 1), op(1, 5, 2), op(1, 8, 0),  # double clicks, leave
    op(2, 8, 1, 200),             # ctrl wheel
    op(3, 0, 1), [ADVANCE_OP, 200], op(3, 0, 0),  # space held
    op(4, 0, 1, 1), op(4, 2, 11, 1), op(4, 3, 4, 0),  # key down, char, sys key
    op(5, 100), op(0, 0, y=220), [ADVANCE_OP, 30], op(5, 0),  # middle-button panning
    op(6, 1, 1),                  # rulers and guides shown
    op(7, 1), op(7, 0),           # guides dropped
    op(8, 0), op(8, 1, x=210), op(8, 2, x=230), op(8, 0, x=230), op(8, 3),
    op(10, 1, 0xFF, 1),           # the tool takes all input
    op(11, 0, *small(400), *small(320)),  # with a capture rectangle on page 1
    op(1, 0, 1), op(1, 7, 1, x=600), op(1, 1, 0),
    op(10, 0, 0, 0),              # no tool
]
for step in script:
    data += step
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pageview_seeds", "input_events")
with open(path, "wb") as f:
    f.write(bytes(data))
