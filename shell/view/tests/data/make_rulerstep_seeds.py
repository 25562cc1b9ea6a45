#!/usr/bin/env python3
"""Writes the seeds of rulerstep_fuzzer into rulerstep_seeds/.

A record: unit selector byte (0-4 a unit, 250+ followed by a 32-bit unit),
zoom (kind byte 1 + 16-bit thousandths minus one, or kind 0 + a big-endian
double), origin (big-endian int32), dpi (kind 1 + dpi-48, or kind 0 + int32),
ruler length (big-endian uint32, taken modulo 40000).
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "rulerstep_seeds")


def rec(unit_kind, zoom, origin, dpi, end, raw_zoom=None, raw_dpi=None):
    b = bytes([unit_kind])
    if raw_zoom is not None:
        b += bytes([0]) + struct.pack(">d", raw_zoom)
    else:
        z = int(round(zoom * 1000)) - 1
        b += bytes([1, z >> 8 & 255, z & 255])
    b += struct.pack(">i", origin)
    if raw_dpi is not None:
        b += bytes([0]) + struct.pack(">i", raw_dpi)
    else:
        b += bytes([1, dpi - 48])
    b += struct.pack(">I", end)
    return b


SEEDS = {
    "inches_100": rec(4, 1.0, 0, 96, 600),
    "points_400": rec(0, 4.0, 0, 96, 600),
    "millimetres_100": rec(2, 1.0, 0, 96, 600),
    "centimetres_10": rec(3, 0.1, 0, 96, 600),
    "page_off_left": rec(4, 1.0, -50, 96, 600) + rec(4, 1.0, -100000, 96, 800),
    "page_to_right": rec(4, 1.0, 150, 96, 600) + rec(1, 64.0, 30000, 144, 1000),
    "extreme_zoom": rec(0, 0, 0, 96, 600, raw_zoom=1e308)
    + rec(2, 0, 7, 96, 600, raw_zoom=1e-300)
    + rec(3, 0, -7, 96, 600, raw_zoom=float("nan")),
    "extreme_dpi": rec(4, 1.0, 2147483647, 96, 39999, raw_dpi=0)
    + rec(4, 1.0, -2147483648, 96, 500, raw_dpi=2147483647)
    + rec(1, 0.5, -5, 96, 500, raw_dpi=-96),
    "unknown_unit": bytes([255]) + struct.pack(">i", 2346) + rec(4, 1.0, 0, 96, 10)[1:],
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
