#!/usr/bin/env python3
"""Checks that a DIB (BITMAPINFOHEADER, colour table, bottom-up rows) shows
the pixels of a PNG. Reads both with the standard library only; handles the
8-bit, non-interlaced PNGs of the fixtures (colour types 2, 3 and 6).
Usage: dib_matches_png.py picture.png picture.dib; exit 0 when equal."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert depth == 8
    channels = {2: 3, 3: 1, 6: 4}[ctype]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    pixels = []
    for line in rows:
        for x in range(width):
            if ctype == 3:
                pixels.append(palette[line[x]] + (255,))
            elif ctype == 2:
                pixels.append(tuple(line[x * 3:x * 3 + 3]) + (255,))
            else:
                pixels.append(tuple(line[x * 4:x * 4 + 4]))
    return width, height, pixels


def read_dib(path):
    data = open(path, "rb").read()
    size, width, height, planes, bpp, comp, image, _, _, used = struct.unpack("<IiiHHIIiiI", data[:36])
    assert size == 40 and comp == 0 and height > 0
    colors = used if used else (1 << bpp if bpp <= 8 else 0)
    table = [tuple(data[40 + i * 4:40 + i * 4 + 3]) for i in range(colors)]
    offset = 40 + colors * 4
    stride = (width * bpp + 31) // 32 * 4
    pixels = [None] * (width * height)
    for row in range(height):
        line = data[offset + row * stride:offset + (row + 1) * stride]
        y = height - 1 - row
        for x in range(width):
            if bpp == 4:
                index = (line[x // 2] >> (4 if x % 2 == 0 else 0)) & 15
                b, g, r = table[index]
                pixels[y * width + x] = (r, g, b, 255)
            elif bpp == 24:
                b, g, r = line[x * 3:x * 3 + 3]
                pixels[y * width + x] = (r, g, b, 255)
            else:
                b, g, r, a = line[x * 4:x * 4 + 4]
                pixels[y * width + x] = (r, g, b, a)
    return width, height, bpp, pixels


if __name__ == "__main__":
    pw, ph, ppix = read_png(sys.argv[1])
    dw, dh, bpp, dpix = read_dib(sys.argv[2])
    if (pw, ph) != (dw, dh) or ppix != dpix:
        print("mismatch: png %dx%d dib %dx%d %d bpp" % (pw, ph, dw, dh, bpp))
        sys.exit(1)
    print("%d bpp matches" % bpp)
