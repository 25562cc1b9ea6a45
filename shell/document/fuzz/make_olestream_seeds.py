#!/usr/bin/env python3
"""Writes the embedding block fuzzer's seeds into
shell/tests/data/olestream_seeds: blocks with a whole header, an empty
path, a non-UTF-8 path, a header cut short, no header, and a header with
nothing after it."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "tests", "data", "olestream_seeds")
MARK = b"%DocumentOle:"


def pdf():
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"]
    out = b"%PDF-1.4\n"
    offsets = []
    for i, body in enumerate(objects):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % (i + 1) + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return out


SEEDS = {
    "header.bin": MARK + b"D:\\x.pdf" + MARK + pdf(),
    "empty_path.bin": MARK + MARK + pdf(),
    "bad_utf8.bin": MARK + b"\xff\xc3/a.pdf" + MARK + pdf(),
    "cut_marker.bin": MARK + b"12345678901234567890" + MARK[:6],
    "one_marker.bin": MARK + b"12345678901234567890" + pdf(),
    "plain.bin": pdf(),
    "header_only.bin": MARK + b"p" + MARK,
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
