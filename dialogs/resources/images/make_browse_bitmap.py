#!/usr/bin/python3
"""Draws the 16 x 16 browse picture of the dialog service's pack: a yellow
folder on white (white is the transparent colour of the browse button)."""
import struct
import sys
import zlib


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(out):
    white, dark, folder = (255, 255, 255), (128, 96, 0), (240, 200, 64)
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            colour = white
            if 2 <= y <= 3 and 1 <= x <= 6:
                colour = dark if y == 2 or x in (1, 6) else folder
            elif 4 <= y <= 13 and 1 <= x <= 14:
                edge = y in (4, 13) or x in (1, 14)
                colour = dark if edge else folder
            row.extend(colour)
        rows.append(row)
    with open(out, "wb") as f:
        f.write(png(16, 16, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "browse.png")
