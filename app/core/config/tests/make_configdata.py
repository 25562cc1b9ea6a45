#!/usr/bin/env python3
"""Writes configuration data blocks for the tests: make_configdata.py OUT_DIR.

config.bin holds one value of each type plus the awkward cases; the test
knows the keys and answers listed here.
"""
import struct
import sys
import zlib

MAGIC = b"Kelst ConfigData"


def block(entries):
    """entries: list of (key, value bytes); values follow the index."""
    head = MAGIC + struct.pack("<I", len(entries))
    offset = len(head) + 12 * len(entries)
    index, values = b"", b""
    for key, value in entries:
        index += struct.pack("<III", key, offset + len(values), 0)
        values += value
    return head + index + values


def value(kind, items):
    out = struct.pack("<II", kind, len(items))
    for item in items:
        out += item if kind == 1 else struct.pack("<I", len(item)) + item
    return out


def ints(*numbers):
    return value(1, [struct.pack("<i", n) for n in numbers])


def texts(*strings):
    return value(2, [zlib.compress(s) for s in strings])


def wides(*strings):
    return value(3, [s.encode("utf-16-le") for s in strings])


def bmp(width, height, bpp, rows, palette=b""):
    """A bottom-up BMP file; rows are given top first, each already padded."""
    pixels = b"".join(reversed(rows))
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, len(pixels), 0, 0,
                       len(palette) // 4, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette + pixels


def images(*files):
    return value(4, [zlib.compress(f) for f in files])


def main():
    out = sys.argv[1]
    rgb = bmp(3, 2, 24, [bytes([1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0]),
                         bytes([10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0])])
    grey = bmp(2, 1, 8, [bytes([0, 1, 0, 0])], palette=bytes([0, 0, 255, 0, 0, 255, 0, 0]))
    # The pixel data offset points past the end of the file.
    bad = bytearray(rgb)
    bad[10:14] = struct.pack("<I", len(rgb) - 4)
    entries = [
        (1, ints(42, -7, 2147483647)),
        (2, texts(b"Open File", b"", b"Save")),
        (3, wides("Hi\u4e2d\u6587!")),       # 10 bytes: five characters
        (4, images(rgb, grey)),
        (5, ints(1)),                        # replaced by the later key 5
        (6, value(2, [b"not flate at all"])),
        (7, images(bytes(bad))),
        (8, value(9, [b""])),                # a type nobody knows
        (5, ints(99, 100)),
    ]
    with open(f"{out}/config.bin", "wb") as f:
        f.write(block(entries))
    # The value of key 1 claims a million items.
    with open(f"{out}/overcount.bin", "wb") as f:
        f.write(block([(1, struct.pack("<II", 1, 1000000) + struct.pack("<i", 5)),
                       (2, struct.pack("<II", 2, 3) + struct.pack("<I", 0xFFFFFFF0))]))


if __name__ == "__main__":
    main()
