#!/usr/bin/env python3
"""Writes the message bar's pictures, 16 x 16 RGBA PNGs with soft edges:
close.png (a grey cross), info.png (a blue disc with an "i"), warning.png
(an amber triangle with a "!") and stop.png (a red disc with a white bar).
Run from this folder; the outputs are committed beside it."""
import math
import struct
import zlib

SIZE = 16
SAMPLES = 4  # per axis, for the edges


def png(name, shade):
    rows = []
    for y in range(SIZE):
        row = bytearray([0])  # no filter
        for x in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = x + (sx + 0.5) / SAMPLES
                    py = y + (sy + 0.5) / SAMPLES
                    r, g, b, a = shade(px, py)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                colour = [round(acc[i] / acc[3]) for i in range(3)]
            else:
                colour = [0, 0, 0]
            row += bytes(colour + [round(alpha * 255)])
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    header = struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)
    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))
    with open(name, 'wb') as f:
        f.write(data)


def disc(colour, inner):
    def shade(x, y):
        if math.hypot(x - 8, y - 8) > 7.5:
            return (0, 0, 0, 0)
        if inner(x, y):
            return (255, 255, 255, 1)
        return colour + (1,)
    return shade


def close(x, y):
    d1 = abs((x - 8) - (y - 8)) / math.sqrt(2)
    d2 = abs((x - 8) + (y - 8)) / math.sqrt(2)
    inside = 3.5 <= x <= 12.5 and 3.5 <= y <= 12.5
    if inside and min(d1, d2) < 1.0:
        return (96, 96, 96, 1)
    return (0, 0, 0, 0)


def info_mark(x, y):
    return (7 <= x <= 9 and 7 <= y <= 12.5) or math.hypot(x - 8, y - 4.5) < 1.2


def stop_mark(x, y):
    return 3.5 <= x <= 12.5 and 7 <= y <= 9


def warning(x, y):
    # Apex at (8, 1), base from (0.5, 15) to (15.5, 15).
    if y > 15 or y < 1:
        return (0, 0, 0, 0)
    half = (y - 1) * 7.5 / 14
    if abs(x - 8) > half:
        return (0, 0, 0, 0)
    if (7.2 <= x <= 8.8 and 5.5 <= y <= 10.5) or (7.2 <= x <= 8.8 and 12 <= y <= 13.5):
        return (40, 40, 40, 1)
    return (240, 176, 0, 1)


png('close.png', close)
png('info.png', disc((30, 110, 210), info_mark))
png('warning.png', warning)
png('stop.png', disc((200, 40, 40), stop_mark))
