#!/usr/bin/python3
"""Writes 32956.pdf, the magnifier's frame picture: one page whose content
is magnifier_frame.txt (the drawing in page operators, comments kept out).
The page box puts the lens circle near the frame's top-left corner, where
the lens picture is drawn over it. Only the standard library is needed; the
PDF is committed. Run from anywhere."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
BOX = "107.3 -95.5 477.3 274.5"


def main():
    with open(os.path.join(HERE, 'magnifier_frame.txt')) as source:
        content = "".join(line for line in source if not line.startswith('%')).encode()
    bodies = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        ("<< /Type /Page /Parent 2 0 R /MediaBox [%s] /Contents 4 0 R "
         "/Resources << >> >>" % BOX).encode(),
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(bodies, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(bodies) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(bodies) + 1,
                                                                                 xref)
    with open(os.path.join(HERE, '32956.pdf'), 'wb') as pdf:
        pdf.write(out)


main()
