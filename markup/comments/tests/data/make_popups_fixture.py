#!/usr/bin/python3
"""Writes popups.pdf, the popup window tests' file: two pages, each with a
note whose popup is open; the first note has a reply. Plain Python: the cross-reference offsets are
counted here. Run from this folder: python3 make_popups_fixture.py"""

OBJECTS = [
    (1, "<< /Type /Catalog /Pages 2 0 R >>"),
    (2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"),
    (3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [5 0 R 6 0 R 9 0 R] >>"),
    (4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [7 0 R 8 0 R] >>"),
    (5, "<< /Type /Annot /Subtype /Text /NM (p1note) /Rect [100 700 120 720] /T (Alice) "
        "/Contents (First) /C [1 1 0] /Popup 6 0 R /P 3 0 R >>"),
    (6, "<< /Type /Annot /Subtype /Popup /NM (p1pop) /Rect [300 560 480 680] /Parent 5 0 R "
        "/Open true /P 3 0 R >>"),
    (7, "<< /Type /Annot /Subtype /Text /NM (p2note) /Rect [100 700 120 720] /T (Bob) "
        "/Contents (Second) /C [0 1 1] /Popup 8 0 R /P 4 0 R >>"),
    (8, "<< /Type /Annot /Subtype /Popup /NM (p2pop) /Rect [300 560 480 680] /Parent 7 0 R "
        "/Open true /P 4 0 R >>"),
    (9, "<< /Type /Annot /Subtype /Text /NM (p1reply) /Rect [0 0 0 0] /T (Carol) "
        "/Contents (Agreed) /IRT 5 0 R /P 3 0 R >>"),
]


def main():
    out = bytearray(b"%PDF-1.7\n")
    offsets = {}
    for number, body in OBJECTS:
        offsets[number] = len(out)
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body.encode())
    xref = len(out)
    count = len(OBJECTS) + 1
    out += b"xref\n0 %d\n0000000000 65535 f \n" % count
    for number in range(1, count):
        out += b"%010d 00000 n \n" % offsets[number]
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (count, xref)
    with open("popups.pdf", "wb") as f:
        f.write(out)


main()
