#!/usr/bin/env python3
"""Writes the seed corpora of the fax, JPEG, flate and JPEG 2000 fuzz targets
(fax_seeds/, jpeg_seeds/, flate_seeds/, jpx_seeds/). Fax seeds are coded
here bit by bit behind the target's five-byte header (K, flags, Columns,
Rows); a Group 4 seed is cut from a TIFF that ImageMagick makes, and the
JPEG seeds are small ImageMagick images (both skipped when `convert` is
missing). Flate and LZW seeds are coded here behind the flate target's
five-byte header (path, predictor, colours, bits, columns); JPEG 2000 seeds
are tiny images from opj_compress and ImageMagick (skipped when missing).
Three more JPEG seeds add header segments to the committed gray.jpg and
rgb_420.jpg: Exif blocks coded here in both byte orders, an author and time
segment, and an ICC profile from Ghostscript's set in two chunks stored out
of order (skipped when missing); `make_fuzz_seeds.py exif` writes only these.
Run from this folder.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib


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


PREDICTORS = [0, 1, 2, 10, 11, 12, 13, 14, 15]
BITS = [1, 2, 4, 8, 16]


def flate_header(lzw, early_change, predictor, colors, bpc, columns, width=1):
    return bytes([(width - 1) * 4 | early_change << 1 | lzw, PREDICTORS.index(predictor),
                  colors - 1, BITS.index(bpc), columns - 1])


def lzw_encode(data):
    """LZW as PDF codes it, kept below 512 codes so the width stays 9 bits
    whatever EarlyChange says."""
    table = {bytes([i]): i for i in range(256)}
    b = Bits()
    codes = [256]
    w = b""
    for c in data:
        wc = w + bytes([c])
        if wc in table:
            w = wc
            continue
        codes.append(table[w])
        table[wc] = 258 + len(table) - 256
        w = bytes([c])
    codes += [table[w], 257]
    assert len(table) < 500
    for code in codes:
        b.put(format(code, "09b"))
    return b.data()


def png_rows(rows, types):
    return b"".join(bytes([t]) + row for t, row in zip(types, rows))


def flate_seeds():
    text = b"BT /F1 12 Tf 72 712 Td (fuzz seed) Tj ET\n" * 3
    write("flate_seeds", "flate_plain.bin", flate_header(0, 0, 1, 1, 8, 1) + zlib.compress(text))
    rgb_rows = [bytes((x * 17 + y * 5 + c * 40) % 256 for x in range(4) for c in range(3))
                for y in range(5)]
    write("flate_seeds", "flate_png_each_type.bin", flate_header(0, 0, 15, 3, 8, 4, width=4) +
          zlib.compress(png_rows(rgb_rows, [0, 1, 2, 3, 4])))
    gray16 = [bytes(v for x in range(3) for v in ((x * 300 + y) >> 8, (x * 300 + y) & 255))
              for y in range(4)]
    write("flate_seeds", "flate_png16_paeth.bin", flate_header(0, 0, 14, 1, 16, 3, width=3) +
          zlib.compress(png_rows(gray16, [4] * 4)))
    write("flate_seeds", "flate_tiff4.bin", flate_header(0, 0, 2, 2, 4, 6, width=6) +
          zlib.compress(bytes(range(0, 240, 10))))
    write("flate_seeds", "lzw_early.bin", flate_header(1, 1, 1, 1, 8, 1) + lzw_encode(text))
    write("flate_seeds", "lzw_tiff_rgb.bin", flate_header(1, 0, 2, 3, 8, 4) +
          lzw_encode(b"".join(rgb_rows)))


def jpx_seeds():
    with tempfile.TemporaryDirectory() as tmp:
        gray = os.path.join(tmp, "gray.pgm")
        with open(gray, "wb") as f:
            f.write(b"P5\n9 7\n255\n" + bytes((x * 29 + y * 13) % 256
                                                   for y in range(7) for x in range(9)))
        rgb = os.path.join(tmp, "rgb.ppm")
        with open(rgb, "wb") as f:
            f.write(b"P6\n8 6\n255\n" + bytes((i * 7) % 256 for i in range(8 * 6 * 3)))
        for name, source, args in [
            ("gray.j2k", gray, ["-n", "2"]),
            ("rgb.jp2", rgb, ["-n", "2"]),
            ("rgb_tiled_lossy.j2k", rgb, ["-t", "4,4", "-I", "-r", "4", "-n", "2"]),
            ("gray_layers_rpcl.j2k", gray, ["-r", "8,4,1", "-p", "RPCL", "-n", "2", "-SOP",
                                            "-EPH"]),
            ("rgb_subsampled.j2k", rgb, ["-s", "2,2", "-n", "1"]),
        ]:
            out = os.path.join(tmp, name)
            try:
                subprocess.run(["opj_compress", "-i", source, "-o", out] + args, check=True,
                               stdout=subprocess.DEVNULL)
            except OSError:
                break
            write("jpx_seeds", name, open(out, "rb").read())
        out = os.path.join(tmp, "magick.jp2")
        try:
            subprocess.run(["convert", "-size", "6x5", "gradient:red-blue", "-quality", "30",
                            out], check=True)
        except (OSError, subprocess.CalledProcessError):
            return
        write("jpx_seeds", "magick_rgb.jp2", open(out, "rb").read())


TIFF_UNIT = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 7: 1}


def tiff_block(order, ifds, chain):
    """A TIFF structure in byte order `order` ("<" or ">") holding the
    directories `ifds`, lists of (tag, type, values) where values are bytes
    or numbers and ("ifd", k) stands for the offset of directory k; `chain`
    lists the directories linked from the header, in order."""
    def raw(typ, values, offsets):
        if isinstance(values, bytes):
            return values
        numbers = [offsets[v[1]] if isinstance(v, tuple) else v for v in values]
        return struct.pack(order + {3: "H", 4: "I", 5: "I"}[typ] * len(numbers), *numbers)

    def entries_end(offset, ifd):
        return offset + 2 + 12 * len(ifd) + 4

    offsets, at = [], 8
    for ifd in ifds:
        offsets.append(at)
        at = entries_end(at, ifd) + sum(len(v) for v in (raw(t, vs, [0] * len(ifds))
                                                         for _, t, vs in ifd) if len(v) > 4)
    out = struct.pack(order + "2sHI", b"II" if order == "<" else b"MM", 42, offsets[chain[0]])
    for i, ifd in enumerate(ifds):
        entries, data = b"", b""
        for tag, typ, values in ifd:
            value = raw(typ, values, offsets)
            field = value.ljust(4, b"\0")
            if len(value) > 4:
                field = struct.pack(order + "I", entries_end(offsets[i], ifd) + len(data))
                data += value
            entries += struct.pack(order + "HHI", tag, typ, len(value) // TIFF_UNIT[typ]) + field
        link = chain.index(i) + 1 if i in chain else len(chain)
        following = offsets[chain[link]] if link < len(chain) else 0
        out += struct.pack(order + "H", len(ifd)) + entries + struct.pack(order + "I", following)
        out += data
    return out


def exif_block(order):
    ifd0 = [(270, 2, b"fuzz seed\0"), (271, 2, b"Maker\0"), (274, 3, [6]),
            (282, 5, [72, 1]), (283, 5, [300, 2]), (296, 3, [2]),
            (306, 2, b"2024:01:02 03:04:05\0"), (34665, 4, [("ifd", 1)])]
    exif = [(36864, 7, b"0231"), (36867, 2, b"2024:01:02 03:04:05\0"), (40962, 4, [16]),
            (40963, 3, [8])]
    # A second directory repeats a resolution tag: the first one stands.
    ifd1 = [(259, 3, [6]), (282, 5, [96, 1])]
    return b"Exif\0\0" + tiff_block(order, [ifd0, exif, ifd1], [0, 2])


def segment(marker, payload):
    return b"\xff" + bytes([marker]) + struct.pack(">H", len(payload) + 2) + payload


def exif_seeds():
    gray = open(os.path.join("jpeg_seeds", "gray.jpg"), "rb").read()
    rgb = open(os.path.join("jpeg_seeds", "rgb_420.jpg"), "rb").read()
    write("jpeg_seeds", "exif_le.jpg", gray[:2] + segment(0xE1, exif_block("<")) + gray[2:])
    author_time = bytes([6]) + b"Author" + bytes([20]) + b"2024:01:02 03:04:05\0"
    write("jpeg_seeds", "exif_be_author.jpg", rgb[:2] + segment(0xE1, exif_block(">")) +
          segment(0xE3, author_time) + rgb[2:])
    try:
        icc = open("/usr/share/color/icc/ghostscript/sgray.icc", "rb").read()
    except OSError:
        return
    half = len(icc) // 2
    chunks = [segment(0xE2, b"ICC_PROFILE\0" + bytes([seq, 2]) + part)
              for seq, part in ((2, icc[half:]), (1, icc[:half]))]
    write("jpeg_seeds", "icc_two_chunks.jpg", gray[:2] + b"".join(chunks) + gray[2:])


def main():
    flate_seeds()
    jpx_seeds()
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
    if sys.argv[1:] == ["exif"]:
        exif_seeds()
    else:
        main()
        exif_seeds()
