#!/usr/bin/env python3
"""Writes the seed corpora of the fax and JPEG fuzz targets (fax_seeds/,
jpeg_seeds/). Fax seeds are coded here bit by bit behind the target's
five-byte header (K, flags, Columns, Rows); a Group 4 seed is cut from a
TIFF that ImageMagick makes, and the JPEG seeds are small ImageMagick
images (both skipped when `convert` is missing). Run from this folder.
"""
import os
import struct
import subprocess
import tempfile


def header(k, flags, columns, rows):
    return struct.pack(">bBHB", k, flags, columns - 1, rows)


class Bits:
    def __init__(self):
        self.bits = []

    def put(self, code):
        self.bits.extend(int(c) for c in code)

    def align(self):
        while len(self.bits) % 8:
            self.bits.append(0)

    def data(self):
        self.align()
        return bytes(int("".join(map(str, self.bits[i:i + 8])), 2)
                     for i in range(0, len(self.bits), 8))


EOL = "000000000001"
WHITE8, BLACK0 = "10011", "0000110111"
WHITE4, BLACK4 = "1011", "011"


def one_d(lines, eol, align):
    b = Bits()
    for i in range(lines):
        if align:
            b.align()
        if eol:
            b.put(EOL)
        # Alternating all-white and half-black rows of 8 pixels.
        b.put(WHITE8 + BLACK0 if i % 2 == 0 else WHITE4 + BLACK4)
    return b.data()


def tiff_strip(path):
    data = open(path, "rb").read()
    order = "<" if data[:2] == b"II" else ">"
    ifd = struct.unpack(order + "I", data[4:8])[0]
    count = struct.unpack(order + "H", data[ifd:ifd + 2])[0]
    tags = {}
    for i in range(count):
        tag, typ, n, value = struct.unpack(order + "HHII", data[ifd + 2 + 12 * i:ifd + 14 + 12 * i])
        if typ == 3:
            value = struct.unpack(order + "HH", struct.pack(order + "I", value))[0]
        tags[tag] = value
    return data[tags[273]:tags[273] + tags[279]]


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    write("fax_seeds", "g4_white.bin", header(-1, 0, 16, 8) + b"\xff")
    write("fax_seeds", "g3_1d.bin", header(0, 0, 8, 4) + one_d(4, False, False))
    write("fax_seeds", "g3_1d_eol_aligned.bin", header(0, 3, 8, 0) + one_d(4, True, True))
    write("fax_seeds", "g3_2d_black1.bin",
          header(2, 5, 8, 3) + one_d(1, True, False) + b"\xff\xff")
    with tempfile.TemporaryDirectory() as tmp:
        tif = os.path.join(tmp, "g4.tif")
        try:
            subprocess.run(["convert", "-size", "40x12", "pattern:checkerboard", "-monochrome",
                            "-compress", "Group4", tif], check=True)
        except (OSError, subprocess.CalledProcessError):
            return
        write("fax_seeds", "g4_checkerboard.bin", header(-1, 4, 40, 12) + tiff_strip(tif))
        for name, args in [
            ("gray.jpg", ["-size", "16x8", "gradient:", "-colorspace", "Gray"]),
            ("rgb_420.jpg", ["-size", "17x9", "gradient:red-blue", "-sampling-factor", "2x2"]),
            ("progressive.jpg", ["-size", "16x16", "plasma:fractal", "-seed", "1",
                                 "-interlace", "JPEG"]),
            ("cmyk.jpg", ["-size", "8x8", "xc:orange", "-colorspace", "CMYK"]),
        ]:
            out = os.path.join(tmp, name)
            subprocess.run(["convert"] + args + ["-strip", "-quality", "40", out], check=True)
            write("jpeg_seeds", name, open(out, "rb").read())


if __name__ == "__main__":
    main()
