#!/usr/bin/env python3
"""Writes the scroll-bar fuzz target's seeds (scroll_seeds beside this
script). A step is: window (0 plain, 1 with both bars), bar (0 horizontal,
1 vertical, 4 SB_HORZ, 5 SB_VERT, 6 SB_CTL, 7 SB_BOTH), call (0
SetScrollInfo, 1 GetScrollInfo, 2 SetScrollPos, 3 SetScrollRange, 4
ShowScrollBar, 5 GetScrollPos, 6 style bits), then its arguments. An int
is a kind byte and a value: kind below 200 a signed byte times kind % 8 +
1, 200-229 the ends of the range, above four big-endian bytes."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SIF_RANGE, SIF_PAGE, SIF_POS, SIF_DISABLENOSCROLL, SIF_TRACKPOS = 1, 2, 4, 8, 16
SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS


def num(v):
    if -128 <= v <= 127:
        return bytes([0, v & 0xFF])
    for m in range(1, 9):
        if v % m == 0 and -128 <= v // m <= 127:
            return bytes([m - 1, (v // m) & 0xFF])
    return bytes([255]) + struct.pack(">i", v)


def set_info(window, bar, mask, lo, hi, page, pos, redraw=1, size_kind=0):
    return bytes([window, bar, 0, size_kind, mask]) + num(lo) + num(hi) + num(page) + num(pos) \
        + num(0) + bytes([redraw])


def get_info(window, bar, mask, size_kind=0):
    return bytes([window, bar, 1, size_kind, mask])


def set_pos(window, bar, pos):
    return bytes([window, bar, 2]) + num(pos) + b"\1"


def set_range(window, bar, lo, hi):
    return bytes([window, bar, 3]) + num(lo) + num(hi) + b"\1"


def show(window, bar, on):
    return bytes([window, bar, 4, on])


def style(window, bits):
    return bytes([window, 0, 6, bits])


SEEDS = {
    # A document's bars: range, page and position, then read back.
    "document.scroll": set_info(1, 1, SIF_ALL, 0, 1000, 100, 250)
    + set_info(1, 0, SIF_RANGE | SIF_PAGE, 0, 640, 320, 0)
    + get_info(1, 1, SIF_ALL) + set_pos(1, 1, 950) + get_info(1, 0, SIF_POS | SIF_TRACKPOS),
    # Ranges reversed and at the ends of the int range, positions past them.
    "extremes.scroll": set_range(0, 0, 100, -100) + set_info(0, 1, SIF_ALL | SIF_DISABLENOSCROLL,
                                                             -2**31, 2**31 - 1, 0, 2**31 - 1)
    + set_pos(0, 1, -2**31) + get_info(0, 1, SIF_ALL),
    # Bars shown, hidden and taken by style changes; a short record size.
    "styles.scroll": show(0, 7, 1) + set_info(0, 4, SIF_ALL, 0, 10, 3, 5, size_kind=6)
    + style(0, 0) + get_info(0, 4, SIF_ALL) + style(0, 3) + show(0, 5, 0)
    + set_range(0, 6, 0, 20) + bytes([0, 5, 5]),
}
os.makedirs(os.path.join(HERE, "scroll_seeds"), exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, "scroll_seeds", name), "wb") as f:
        f.write(data)
