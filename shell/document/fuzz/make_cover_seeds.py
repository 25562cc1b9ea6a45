#!/usr/bin/env python3
"""Writes the cover fuzzer's seeds into shell/tests/data/cover_seeds:
small PDFs with drawn content, text, an image, annotations, a rotated
page, an empty page box and a damaged cross-reference table."""
import os
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "tests", "data", "cover_seeds")


def pdf(objects):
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


def stream(data, extra=b""):
    return b"<< /Length %d %s >>\nstream\n" % (len(data), extra) + data + b"\nendstream"


def page_doc(box, content, resources=b"<< >>", page_extra=b"", more=()):
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [" + box + b"] /Contents 4 0 R"
               b" /Resources " + resources + b" " + page_extra + b" >>",
               stream(content)]
    objects += list(more)
    return pdf(objects)


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {
        "shapes.pdf": page_doc(b"0 0 595 842",
                               b"0.1 0.3 0.8 rg 0 500 595 342 re f 0.9 0.2 0.1 rg 200 200 150 150 re f"),
        "text.pdf": page_doc(b"0 0 300 400", b"BT /F1 24 Tf 20 300 Td (Cover) Tj ET",
                             b"<< /Font << /F1 5 0 R >> >>", more=[
                                 b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]),
        "image.pdf": page_doc(b"0 0 200 100", b"q 200 0 0 100 0 0 cm /Im1 Do Q",
                              b"<< /XObject << /Im1 5 0 R >> >>", more=[
                                  stream(zlib.compress(bytes(range(48)) * 2),
                                         b"/Type /XObject /Subtype /Image /Width 4 /Height 8"
                                         b" /ColorSpace /DeviceRGB /BitsPerComponent 8"
                                         b" /Filter /FlateDecode")]),
        "annots.pdf": page_doc(b"0 0 400 400", b"0 0 1 rg 10 10 50 50 re f", page_extra=
                               b"/Annots [5 0 R]", more=[
                                   b"<< /Type /Annot /Subtype /Square /Rect [100 100 300 300]"
                                   b" /C [1 0 0] /AP << /N 6 0 R >> >>",
                                   stream(b"1 0 0 RG 4 w 2 2 196 196 re S",
                                          b"/Type /XObject /Subtype /Form /BBox [0 0 200 200]")]),
        "rotated.pdf": page_doc(b"0 0 842 595", b"0 1 0 rg 0 0 421 595 re f", page_extra=b"/Rotate 90"),
        "empty_box.pdf": page_doc(b"0 0 0 0", b"0 0 0 rg 0 0 10 10 re f"),
        "inverted_box.pdf": page_doc(b"100 100 0 0", b"0 0 0 rg 0 0 10 10 re f"),
    }
    damaged = seeds["shapes.pdf"].replace(b"startxref", b"startxrfe")
    seeds["damaged_xref.pdf"] = damaged
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
