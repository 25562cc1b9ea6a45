#!/usr/bin/env python3
"""Writes the editing fixtures beside this script.

blank.pdf: one empty page (612 x 792), for the Movie and Image Tools.
edit.pdf: page 1 (Rotate 0) and page 2 (Rotate 90), 612 x 792 each; page 1
holds
  obj 10 an image screen ("IT") at [100 500 250 650] with "MK" "R" 270;
  obj 11 a media screen at [300 500 600 650] (300 x 150) with a Rendition
         action of an external "clip.wav";
  obj 12, 13 Sound annotations at [100 100 130 130] and [200 150 230 180];
  obj 14 a media screen of zero height at [300 300 400 300].
picture.png: a 40 x 20 RGB picture.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, objects):
    count = max(objects) + 1
    out = bytearray(b"%PDF-1.6\n")
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(out)
        out += b"%d 0 obj\n" % number + objects[number] + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n" % count
    for number in range(count):
        if number in offsets:
            out += b"%010d 00000 n \n" % offsets[number]
        else:
            out += b"0000000000 65535 f \n"
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (count, xref)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(out)


def stream(dict_body, data):
    return b"<< " + dict_body + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"


sound = b"\x00\x10" * 800

write("blank.pdf", {
    1: b"<< /Type /Catalog /Pages 2 0 R >>",
    2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
})

write("edit.pdf", {
    1: b"<< /Type /Catalog /Pages 2 0 R >>",
    2: b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
    3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Rotate 0 "
       b"/Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] >>",
    4: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Rotate 90 >>",
    10: b"<< /Type /Annot /Subtype /Screen /IT /Img /Rect [100 500 250 650] /P 3 0 R "
        b"/T (Picture) /MK << /R 270 >> >>",
    11: b"<< /Type /Annot /Subtype /Screen /Rect [300 500 600 650] /P 3 0 R /T (Movie) "
        b"/A 15 0 R >>",
    12: b"<< /Type /Annot /Subtype /Sound /Rect [100 100 130 130] /P 3 0 R /Sound 16 0 R >>",
    13: b"<< /Type /Annot /Subtype /Sound /Rect [200 150 230 180] /P 3 0 R /Sound 16 0 R >>",
    14: b"<< /Type /Annot /Subtype /Screen /Rect [300 300 400 300] /P 3 0 R /T (Flat) >>",
    15: b"<< /Type /Action /S /Rendition /OP 4 /AN 11 0 R /R << /S /MR /N (clip) "
        b"/C << /S /MCD /CT (audio/wav) /D << /Type /Filespec /F (clip.wav) >> >> >> >>",
    16: stream(b"/Type /Sound /R 8000 /C 1 /B 16 /E /Signed", sound),
})


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


width, height = 40, 20
rows = b"".join(b"\x00" + bytes([200, 40, 40]) * width for _ in range(height))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
with open(os.path.join(HERE, "picture.png"), "wb") as f:
    f.write(png)
