#!/usr/bin/env python3
"""Writes the system size-grip bitmap (OBM_SIZE) as a 16 x 16 RGB PNG: the
button face with diagonal lines of shadow from the bottom-right corner, every
fourth diagonal, as the layer draws a size grip. Run from this folder; the
output is committed beside it."""
import struct
import zlib

SIZE = 16
FACE = (240, 240, 240)    # COLOR_BTNFACE
SHADOW = (160, 160, 160)  # COLOR_BTNSHADOW


def png(path, pixels):
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', SIZE, SIZE, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


def main():
    pixels = [[FACE] * SIZE for _ in range(SIZE)]
    for i in range(3, SIZE, 4):
        for j in range(i):
            pixels[SIZE - 1 - j][SIZE - i + j] = SHADOW
    png('size_grip.png', pixels)


if __name__ == '__main__':
    main()
