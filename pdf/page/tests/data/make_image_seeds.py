#!/usr/bin/env python3
"""Writes the seed corpus of the image fuzz target (image_seeds/) and image
pages for the render fuzz target (../../render/tests/data/render_seeds/).

An image seed is eight header bytes (filter, colour space, depth, flags,
width and height; see pdf/page/fuzz/image_fuzzer.cpp) and the stream data.
JPEG and JPEG 2000 data come from ImageMagick and opj_compress when they are
installed. Run from anywhere; the files are committed.
"""
import os
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SEEDS = os.path.join(HERE, "image_seeds")
RENDER_SEEDS = os.path.join(HERE, "..", "..", "render", "tests", "data", "render_seeds")

FILTERS = {"none": 0, "flate": 1, "dct": 2, "jpx": 3, "jbig2": 4, "fax": 5}
SPACES = {"gray": 0, "rgb": 1, "cmyk": 2, "indexed": 3, "mask": 4, "none": 5, "lab": 6}
DEPTHS = {1: 0, 2: 1, 4: 2, 8: 3, 16: 4, 0: 5, 3: 6, 32: 7}


def header(filt, space, bpc, flags, width, height):
    return bytes([FILTERS[filt], SPACES[space], DEPTHS[bpc], flags]) + struct.pack(">HH", width - 1, height - 1)


def ramp(count):
    return bytes((i * 37) & 0xFF for i in range(count))


def tool_bytes(commands, out_name):
    with tempfile.TemporaryDirectory() as work:
        try:
            for command in commands:
                subprocess.run(command, cwd=work, check=True, capture_output=True)
            with open(os.path.join(work, out_name), "rb") as f:
                return f.read()
        except (OSError, subprocess.CalledProcessError):
            return None


def main():
    os.makedirs(SEEDS, exist_ok=True)
    seeds = {
        "gray8_raw": header("none", "gray", 8, 0, 16, 8) + ramp(128),
        "rgb8_flate_key": header("flate", "rgb", 8, 2, 8, 8) + zlib.compress(ramp(192)),
        "rgb16_decode": header("none", "rgb", 16, 1, 4, 4) + ramp(96),
        "rgb4_short_key": header("none", "rgb", 4, 0x22, 6, 3) + ramp(27),
        "cmyk8_group": header("flate", "cmyk", 8, 1, 5, 5) + zlib.compress(ramp(100)),
        "indexed4_key": header("none", "indexed", 4, 2, 9, 3) + ramp(15),
        "gray1_decode": header("none", "gray", 1, 1, 20, 4) + ramp(12),
        "mask_raw": header("none", "mask", 1, 0, 16, 16) + ramp(32),
        "smask_and_stencil": header("none", "rgb", 8, 4 | 8, 7, 5) + ramp(105),
        "lab8": header("none", "lab", 8, 0, 4, 4) + ramp(48),
        "bad_depth": header("none", "gray", 3, 0, 4, 4) + ramp(8),
        "huge_flate": header("flate", "gray", 8, 0x10, 65535, 65535) + zlib.compress(bytes(64)),
        "huge_raw": header("none", "gray", 1, 0x10, 65535, 65535) + ramp(40),
        "jbig2_garbage": header("jbig2", "gray", 1, 0, 32, 32) + ramp(40),
        "fax_garbage": header("fax", "gray", 1, 0, 64, 8) + ramp(40),
    }
    jpeg = tool_bytes([["convert", "-size", "24x16", "gradient:red-blue", "img.jpg"]], "img.jpg")
    if jpeg:
        seeds["dct_rgb"] = header("dct", "rgb", 8, 0, 24, 16) + jpeg
        seeds["dct_gray_mismatch"] = header("dct", "gray", 8, 1, 24, 16) + jpeg
    jpx = tool_bytes([["convert", "-size", "24x16", "gradient:red-blue", "img.ppm"],
                      ["opj_compress", "-i", "img.ppm", "-o", "img.j2k", "-n", "2"]], "img.j2k")
    if jpx:
        seeds["jpx_none"] = header("jpx", "none", 8, 0, 24, 16) + jpx
        seeds["jpx_rgb"] = header("jpx", "rgb", 8, 2, 24, 16) + jpx
        seeds["jpx_indexed"] = header("jpx", "indexed", 4, 0, 24, 16) + jpx
        seeds["jpx_mask"] = header("jpx", "mask", 1, 0, 24, 16) + jpx
    for name, data in seeds.items():
        with open(os.path.join(SEEDS, name), "wb") as f:
            f.write(data)

    # Pages drawing images for the render fuzz target.
    def page(content, resources, objects):
        bodies = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources "
                   + resources + " >>").encode(), stream("", content)] + objects
        out = b"%PDF-1.4\n"
        offsets = []
        for i, body in enumerate(bodies):
            offsets.append(len(out))
            out += b"%d 0 obj\n" % (i + 1) + body + b"\nendobj\n"
        xref = len(out)
        out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(bodies) + 1)
        for offset in offsets:
            out += b"%010d 00000 n \n" % offset
        out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(bodies) + 1, xref)
        return out

    def stream(d, data):
        if isinstance(d, str):
            d = d.encode()
        if isinstance(data, str):
            data = data.encode()
        return b"<< " + d + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"

    image = b"/Type /XObject /Subtype /Image "
    xobj = "<< /XObject << /Im 5 0 R >> /ExtGState << /A << /ca 0.5 >> >> >>"
    pages = {
        "image_rotated_smask.pdf": page(
            "/A gs q 60 30 -30 60 50 10 cm /Im Do Q", xobj,
            [stream(image + b"/Width 8 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 6 0 R",
                    ramp(192)),
             stream(image + b"/Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8 /Matte [0 0 0]",
                    ramp(64))]),
        "image_stencil_key.pdf": page(
            "1 0 0 rg q 80 0 0 80 10 10 cm /Im Do Q q 40 0 0 -40 30 70 cm /Im Do Q", xobj,
            [stream(image + b"/Width 16 /Height 16 /ImageMask true /Decode [1 0]", ramp(32))]),
        "image_huge_declared.pdf": page(
            "q 100 0 0 100 0 0 cm /Im Do Q", xobj,
            [stream(image + b"/Width 65535 /Height 65535 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                    b"/Filter /FlateDecode", zlib.compress(bytes(64)))]),
        "image_indexed_key.pdf": page(
            "q 90 0 0 90 5 5 cm /Im Do Q", xobj,
            [stream(image + b"/Width 9 /Height 3 /ColorSpace [/Indexed /DeviceRGB 15 <" + b"a7" * 48 +
                    b">] /BitsPerComponent 4 /Mask [3 3]", ramp(15))]),
    }
    for name, data in pages.items():
        with open(os.path.join(RENDER_SEEDS, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
