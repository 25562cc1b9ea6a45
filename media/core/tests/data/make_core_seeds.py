#!/usr/bin/env python3
"""Writes the seeds of media_core_fuzzer: small PDF files with sound
streams, colour arrays, renditions and Rendition actions, and bare texts."""
import os
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "core_seeds")


def pdf(objects):
    out = b"%PDF-1.7\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    return out


def stream(entries, data):
    return b"<< %s /Length %d >>\nstream\n" % (entries, len(data)) + data + b"\nendstream"


SEEDS = {
    "raw8.pdf": pdf([b"<< /Type /Catalog >>", stream(b"/Type /Sound /R 22050", bytes(range(200)))]),
    "signed16.pdf": pdf([b"<< /Type /Catalog >>",
                         stream(b"/R 8000 /B 16 /C 2 /E /Signed", bytes(range(101)))]),
    "flate.pdf": pdf([b"<< /Type /Catalog >>",
                      stream(b"/R 11025 /Filter /FlateDecode", zlib.compress(bytes(300)))]),
    "hostile.pdf": pdf([b"<< /Type /Catalog >>", stream(b"/R 1e30 /B 0 /C 70000", b"abc"),
                        stream(b"/R 2000000000 /B 32 /C 32", b"abcd"),
                        stream(b"/E /muLaw", b"x")]),
    "colours.pdf": pdf([b"<< /Type /Catalog >>", b"[0.5]", b"[1 0 0]", b"[0 0 0 1]", b"[0 0]",
                        b"[(a) /b]"]),
    "renditions.pdf": pdf([
        b"<< /Type /Catalog /Names << /Renditions << /Names [(z) 3 0 R (a) 2 0 R (q)] >> >> >>",
        b"<< /S /MR /N (b) >>", b"<< /S /MR /N (a) >>", b"<< /S /MR /N <FEFF0062> >>",
        b"<< /Subtype /Screen /A 6 0 R /AA << /PV 6 0 R /PI 6 0 R /U 7 0 R >> >>",
        b"<< /S /Rendition /AN 5 0 R >>", b"<< /S /Rendition /AN 5 0 R >>"]),
    "kids.pdf": pdf([b"<< /Type /Catalog /Names << /Renditions << /Kids [3 0 R] >> >> >>",
                     b"<< /S /MR /N (a) >>", b"<< /Names [(a) 2 0 R] >>"]),
    "type.txt": b"x-a/../../b",
    "path.txt": b"..\\..\\..\\..\\media\\a.avi",
}

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
