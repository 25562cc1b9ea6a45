#!/usr/bin/env python3
"""Writes the JavaScript module's two pictures, RGBA PNGs:
console_small.png (25613, 16 x 16: a dark console window with a green
prompt) and console_large.png (25614: the same at 32 x 32). Run from this folder; the
outputs are committed beside it."""
import struct
import zlib


def png(name, size, shade):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            row += bytes(shade(x / size, y / size))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))
    with open(name, 'wb') as f:
        f.write(data)


def console(u, v):
    # Frame, title bar, dark body, a ">" prompt and a cursor bar.
    if u < 0.06 or u > 0.94 or v < 0.06 or v > 0.94:
        return (0, 0, 0, 0)
    if v < 0.25:
        return (40, 90, 170, 255)
    if abs((u - 0.18) - abs(v - 0.55)) < 0.06 and 0.35 < v < 0.75 and u < 0.45:
        return (90, 230, 90, 255)
    if 0.5 < u < 0.75 and 0.66 < v < 0.74:
        return (220, 220, 220, 255)
    return (30, 30, 30, 255)


png('console_small.png', 16, console)
png('console_large.png', 32, console)
