#!/usr/bin/env python3
"""Writes the DIB, region and text fuzz targets' seeds (dib_seeds,
region_seeds, text_seeds beside this script): one small valid input of each
kind the targets read, so that runs start inside the decoders. The region
seed int_max_point.rgn is an input the fuzzer found, kept as it is."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS = 0, 1, 2, 3


def dib(bpp, compression, width=5, height=3, bits=None, masks=None):
    colors = 1 << bpp if bpp <= 8 else 0
    table = b"".join(bytes([i * 17 & 0xFF, 0x20, 0x40, 0]) for i in range(colors))
    if bits is None:
        stride = (width * bpp + 31) // 32 * 4
        bits = bytes(i * 37 & 0xFF for i in range(stride * abs(height)))
    head = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, len(bits),
                       2835, 2835, 0, 0)
    extra = struct.pack("<3I", *masks) if masks else b""
    return head + extra + table + bits


# Runs of pixels, an absolute run, a delta, an end of line and the end.
RLE8 = bytes([3, 0x12, 0, 3, 1, 2, 3, 0, 0, 2, 1, 1, 2, 0x21, 0, 0, 0, 1])
RLE4 = bytes([4, 0x12, 0, 4, 0x34, 0x56, 0, 0, 0, 2, 1, 1, 3, 0x21, 0, 1])
DIBS = {
    "mono.dib": dib(1, BI_RGB),
    "pal4_topdown.dib": dib(4, BI_RGB, height=-3),
    "pal8.dib": dib(8, BI_RGB),
    "rgb565.dib": dib(16, BI_BITFIELDS, masks=(0xF800, 0x07E0, 0x001F)),
    "rgb24.dib": dib(24, BI_RGB),
    "bgra_fields.dib": dib(32, BI_BITFIELDS, height=-3, masks=(0xFF0000, 0xFF00, 0xFF)),
    "rle8.dib": dib(8, BI_RLE8, bits=RLE8),
    "rle4.dib": dib(4, BI_RLE4, bits=RLE4),
}


def region(rects, first_byte):
    """RGNDATA of banded rectangles after the target's first byte (odd: scaled)."""
    left = min(r[0] for r in rects)
    top = min(r[1] for r in rects)
    right = max(r[2] for r in rects)
    bottom = max(r[3] for r in rects)
    head = struct.pack("<IIII4i", 32, 1, len(rects), 16 * len(rects), left, top, right, bottom)
    return bytes([first_byte]) + head + b"".join(struct.pack("<4i", *r) for r in rects)


# A ring: a band of one rectangle, a band of two with a hole, one again.
RING = [(0, 0, 30, 5), (0, 5, 10, 15), (20, 5, 30, 15), (0, 15, 30, 20)]
REGIONS = {
    "ring.rgn": region(RING, 0),
    "ring_scaled.rgn": region(RING, 1),
    "one_rect.rgn": region([(-4, -3, 7, 9)], 0),
    # Edges at the bottom of the int range (the target once asked for the
    # point before them).
    "int_min_edges.rgn": region([(-2**31, -2**31, -2**31 + 5, 8), (-3, 8, 4, 12)], 0),
}


def logfont(face, height, width=0, escapement=0, weight=400, italic=0, charset=1, quality=0):
    name = face.encode("utf-16-le")[:64].ljust(64, b"\0")
    return struct.pack("<5i8B", height, width, escapement, escapement, weight, italic, 0, 0,
                       charset, 0, 0, quality, 0) + name


def text_input(font, options, flags, limit, fmt, text):
    return font + struct.pack("<4I", options, flags, limit, fmt) + text.encode("utf-16-le")


DT_WORDBREAK, DT_CENTER, DT_EXPANDTABS, DT_CALCRECT = 0x10, 0x1, 0x40, 0x400
TEXTS = {
    # Plain text, transparent, with per-character advances (0x800).
    "plain.txt16": text_input(logfont("Arial", -12), 0x800, DT_WORDBREAK, 30, 0,
                              "Hello world\tand more"),
    # Opaque and clipped, rotated, wrapped and centred, measured first.
    "rotated.txt16": text_input(logfont("DejaVu Sans", -20, escapement=450, weight=700),
                                0x1000 | 0x6, DT_WORDBREAK | DT_CENTER | DT_CALCRECT, 200, 2,
                                "Line one\r\nline two"),
    # A 1-bit target under a scaled mapping mode, tabs expanded.
    "mono_scaled.txt16": text_input(logfont("Serif", 16, width=5, italic=1), 0,
                                    DT_EXPANDTABS, 64, 0x0302_0300 | 1,
                                    "a\tb\tc \u00e9\u4e2d"),
}


def main():
    for folder, seeds in (("dib_seeds", DIBS), ("region_seeds", REGIONS), ("text_seeds", TEXTS)):
        os.makedirs(os.path.join(HERE, folder), exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(HERE, folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
