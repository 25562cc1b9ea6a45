#!/usr/bin/env python3
"""Writes af_form.pdf: the fields the calculation tests read.

Text fields a = "0.1", b = "0.2", c = "1,5"; check boxes k1 (export value
"3", checked) and k2 (unchecked); a radio group r with "7" chosen; a
multi-select list box l with two selections; nested fields s.x = "1" and
s.y = "2". Plain python, so the fixture needs no PDF library.
"""
import sys

objects = {}


def add(number, text):
    objects[number] = text


WIDGET = "/Type /Annot /Subtype /Widget /Rect [0 0 10 10] /P 3 0 R"
add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R "
       "9 0 R 12 0 R 13 0 R] >> >>")
add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 5 0 R 6 0 R "
       "7 0 R 8 0 R 10 0 R 11 0 R 12 0 R 14 0 R 15 0 R] >>")
add(4, f"<< {WIDGET} /FT /Tx /T (a) /V (0.1) >>")
add(5, f"<< {WIDGET} /FT /Tx /T (b) /V (0.2) >>")
add(6, f"<< {WIDGET} /FT /Tx /T (c) /V (1,5) >>")
add(7, f"<< {WIDGET} /FT /Btn /T (k1) /V /3 /AS /3 /AP << /N << /3 16 0 R /Off 16 0 R >> >> >>")
add(8, f"<< {WIDGET} /FT /Btn /T (k2) /V /Off /AS /Off /AP << /N << /4 16 0 R /Off 16 0 R >> >> >>")
add(9, "<< /FT /Btn /Ff 49152 /T (r) /V /7 /Kids [10 0 R 11 0 R] >>")
add(10, f"<< {WIDGET} /Parent 9 0 R /AS /Off /AP << /N << /5 16 0 R /Off 16 0 R >> >> >>")
add(11, f"<< {WIDGET} /Parent 9 0 R /AS /7 /AP << /N << /7 16 0 R /Off 16 0 R >> >> >>")
add(12, f"<< {WIDGET} /FT /Ch /Ff 2097152 /T (l) /Opt [(1) (2) (3)] /V [(1) (2)] /I [0 1] >>")
add(13, "<< /FT /Tx /T (s) /Kids [14 0 R 15 0 R] >>")
add(14, f"<< {WIDGET} /Parent 13 0 R /T (x) /V (1) >>")
add(15, f"<< {WIDGET} /Parent 13 0 R /T (y) /V (2) >>")
add(16, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 0 >>\nstream\n\nendstream")

out = bytearray(b"%PDF-1.7\n")
offsets = {}
for number in sorted(objects):
    offsets[number] = len(out)
    out += f"{number} 0 obj\n{objects[number]}\nendobj\n".encode()
xref = len(out)
count = max(objects) + 1
out += f"xref\n0 {count}\n0000000000 65535 f \n".encode()
for number in range(1, count):
    out += f"{offsets[number]:010d} 00000 n \n".encode()
out += f"trailer\n<< /Size {count} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
open(sys.argv[1] if len(sys.argv) > 1 else "af_form.pdf", "wb").write(out)
