#!/usr/bin/env python3
"""Writes the seed corpus of hftparser_fuzzer into hftparser_seeds/: small
files of one and two revisions, a cross-reference stream and a linearized
file (both made by qpdf from the first), and damaged ones, each behind a
picks line "NUMBER OFFSET LENGTH AT"."""
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "hftparser_seeds")


def with_xref(objects, extra_trailer=b""):
    out = b"%PDF-1.4\n"
    offsets = {}
    for number, body in objects:
        offsets[number] = len(out)
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    size = max(offsets) + 1
    xref = len(out)
    out += b"xref\n0 %d\n" % size
    for n in range(size):
        out += (b"%010d 00000 n \n" % offsets[n]) if n in offsets else b"0000000000 65535 f \n"
    out += b"trailer\n<< /Size %d /Root 1 0 R%s >>\nstartxref\n%d\n%%%%EOF\n" % (
        size, extra_trailer, xref)
    return out


CONTENT = b"BT /F1 12 Tf 10 20 Td (Hi) Tj ET 0 0 10 10 re f"
ONE_PAGE = with_xref([
    (1, b"<< /Type /Catalog /Pages 2 0 R >>"),
    (2, b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
    (3, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> >> >>"),
    (4, b"<< /Length %d >>\nstream\n%s\nendstream" % (len(CONTENT), CONTENT)),
    (5, b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"),
])


def updated(base):
    prev = base.rindex(b"\nxref\n") + 1
    out = base
    at = len(out)
    out += b"6 1 obj\n(added)\nendobj\n"
    xref = len(out)
    out += b"xref\n6 1\n%010d 00001 n \ntrailer\n<< /Size 7 /Root 1 0 R /Prev %d >>\n" % (at, prev)
    out += b"startxref\n%d\n%%%%EOF\n" % xref
    return out


def qpdf(source, *arguments):
    with tempfile.TemporaryDirectory() as folder:
        src, dst = os.path.join(folder, "in.pdf"), os.path.join(folder, "out.pdf")
        with open(src, "wb") as f:
            f.write(source)
        subprocess.run(["qpdf", *arguments, src, dst], check=False)
        with open(dst, "rb") as f:
            return f.read()


def main():
    os.makedirs(OUT, exist_ok=True)
    two = updated(ONE_PAGE)
    stream_at = ONE_PAGE.index(b"4 0 obj")
    seeds = {
        "one_page": b"4 %d 600 %d\n" % (0, stream_at) + ONE_PAGE,
        "two_revisions": b"6 0 %d %d\n" % (len(two), two.index(b"6 1 obj")) + two,
        "xref_stream": b"3 0 4000 9\n" + qpdf(ONE_PAGE, "--object-streams=generate"),
        "linearized": b"2 0 4000 15\n" + qpdf(ONE_PAGE, "--linearize"),
        "truncated": b"4 100 50 120\n" + ONE_PAGE[: len(ONE_PAGE) // 2],
        "bad_lengths": b"4 0 900 %d\n" % stream_at + ONE_PAGE.replace(b"/Length 47", b"/Length 4700"),
        "no_picks": ONE_PAGE,
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
