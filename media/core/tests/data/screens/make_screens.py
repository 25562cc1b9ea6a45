#!/usr/bin/env python3
"""Writes screens.pdf: three pages; page 2 (object 5) holds a Screen
annotation whose "P" names it (object 7), page 3 (object 6) one without "P"
(object 8), and object 9 is a Screen annotation on no page whose "P" names
a dictionary that is not a page."""
import os

objects = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R] /Count 3 >>",
    b"<< /Type /Foo >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [7 0 R] >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [8 0 R] >>",
    b"<< /Type /Annot /Subtype /Screen /Rect [10 10 90 90] /P 5 0 R >>",
    b"<< /Type /Annot /Subtype /Screen /Rect [10 10 90 90] >>",
    b"<< /Type /Annot /Subtype /Screen /Rect [10 10 90 90] /P 3 0 R >>",
]
out = bytearray(b"%PDF-1.4\n")
offsets = []
for number, body in enumerate(objects, start=1):
    offsets.append(len(out))
    out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
for offset in offsets:
    out += b"%010d 00000 n \n" % offset
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "screens.pdf"), "wb") as f:
    f.write(out)
