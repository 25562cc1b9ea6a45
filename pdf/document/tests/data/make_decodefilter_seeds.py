#!/usr/bin/env python3
"""Writes the seed corpus of the stream-decoder fuzz target
(decodefilter_seeds/). Each seed is the index of a stream dictionary of the
target's kDicts table, a piece size, and data coded for that dictionary.
Run from this folder.
"""
import base64
import os
import zlib

OUT = "decodefilter_seeds"


def a85(data):
    return base64.a85encode(data) + b"~>"


def ahx(data):
    return data.hex().encode() + b">"


def rl(data):
    return bytes([len(data) - 1]) + data + bytes([256 - 4]) + b"z" + b"\x80"


def png_rows(rows, up=True):
    # Predictor 12 (PNG Up, all rows tagged 2).
    return b"".join(bytes([2 if up else 0]) + r for r in rows)


def main():
    text = b"Hello, decoders"
    rows = [bytes(range(i, i + 15)) for i in range(3)]
    seeds = {
        "ascii85.bin": (0, 3, a85(text)),
        "asciihex.bin": (1, 0, ahx(text)),
        "runlength.bin": (2, 7, rl(text)),
        "chain_ahx_a85_rl.bin": (3, 5, ahx(a85(rl(text)))),
        "flate.bin": (4, 16, zlib.compress(text * 4)),
        "flate_png_up.bin": (5, 9, zlib.compress(png_rows(rows))),
        "flate_tiff.bin": (6, 255, zlib.compress(bytes(range(40)))),
        # LZW: clear, 'A', 'B', code 258 ('AB'), end of data, 9-bit codes.
        "lzw.bin": (7, 1, bytes([0x80, 0x10, 0x48, 0x50, 0x20, 0x20, 0x20, 0x00])),
        "ahx_flate_png.bin": (9, 2, ahx(zlib.compress(png_rows([b"abcd", b"efgh"])))),
        "fax_g4.bin": (10, 0, b"\xff\xff\xff\xff"),
        "fax_1d_eol.bin": (11, 1, b"\x00\x14\xc0\x01\x4c\x00\x00"),
    }
    os.makedirs(OUT, exist_ok=True)
    for name, (index, piece, data) in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(bytes([index, piece]) + data)
    jpeg = os.path.join("..", "..", "..", "codecs", "tests", "data", "jpeg_seeds", "gray.jpg")
    if os.path.exists(jpeg):
        with open(os.path.join(OUT, "dct.bin"), "wb") as f:
            f.write(bytes([13, 63]) + open(jpeg, "rb").read())


if __name__ == "__main__":
    main()
