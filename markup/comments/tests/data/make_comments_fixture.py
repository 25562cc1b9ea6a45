#!/usr/bin/python3
"""Writes comments.pdf, the comments module's test file: one page with a note
whose popup is open, a note with two replies ("IRT" alone and with "RT" /R)
and a reply of a reply, and a group of three squares ("RT" /Group, "IRT" to
the head). Plain Python: the cross-reference offsets are counted here.
Run from this folder: python3 make_comments_fixture.py"""

ANNOTS = [
    # (object number, dictionary body)
    (4, "/Type /Annot /Subtype /Text /NM (note1) /Rect [100 700 120 720] /T (Alice) "
        "/Contents (Hello) /Popup 5 0 R /P 3 0 R"),
    (5, "/Type /Annot /Subtype /Popup /NM (pop1) /Rect [300 600 480 720] /Parent 4 0 R "
        "/Open true /P 3 0 R"),
    (6, "/Type /Annot /Subtype /Text /NM (root) /Rect [20 600 40 620] /T (Root) "
        "/Contents (Question) /P 3 0 R"),
    (7, "/Type /Annot /Subtype /Text /NM (r1) /Rect [0 0 0 0] /T (Bob) /Contents (One) "
        "/IRT 6 0 R /P 3 0 R"),
    (8, "/Type /Annot /Subtype /Text /NM (r2) /Rect [0 0 0 0] /T (Carol) /Contents (Two) "
        "/IRT 6 0 R /RT /R /P 3 0 R"),
    (9, "/Type /Annot /Subtype /Text /NM (r11) /Rect [0 0 0 0] /Contents (One.one) "
        "/IRT 7 0 R /P 3 0 R"),
    (10, "/Type /Annot /Subtype /Square /NM (head) /Rect [20 300 60 340] /P 3 0 R"),
    (11, "/Type /Annot /Subtype /Square /NM (mem1) /Rect [70 300 110 340] /IRT 10 0 R "
         "/RT /Group /P 3 0 R"),
    (12, "/Type /Annot /Subtype /Square /NM (mem2) /Rect [120 300 160 340] /IRT 10 0 R "
         "/RT /Group /P 3 0 R"),
]


def main():
    refs = " ".join("%d 0 R" % number for number, _ in ANNOTS)
    objects = [
        (1, "<< /Type /Catalog /Pages 2 0 R >>"),
        (2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
        (3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [%s] >>" % refs),
    ] + [(number, "<< %s >>" % body) for number, body in ANNOTS]
    out = bytearray(b"%PDF-1.7\n")
    offsets = {}
    for number, body in objects:
        offsets[number] = len(out)
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body.encode())
    xref = len(out)
    count = len(objects) + 1
    out += b"xref\n0 %d\n0000000000 65535 f \n" % count
    for number in range(1, count):
        out += b"%010d 00000 n \n" % offsets[number]
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (count, xref)
    with open("comments.pdf", "wb") as f:
        f.write(out)


main()
