#!/usr/bin/python3
"""Writes replies.pdf, the reply tests' file. Page 1: the note "note" (colour
[0 1 1], contents with a bare line feed) with its open popup and two
replies, "r1" (with the replies "r1a" and "r1b" of its own) and "r2"; the note "self"
with its popup; the reply "selfish" whose "IRT" names itself; and "cyc1" and
"cyc2", two replies that name each other. Plain Python: the cross-reference
offsets are counted here. Run from this folder: python3 make_replies_fixture.py"""

OBJECTS = [
    (1, "<< /Type /Catalog /Pages 2 0 R >>"),
    (2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
    (3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
        "/Annots [5 0 R 6 0 R 7 0 R 8 0 R 15 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] >>"),
    (5, "<< /Type /Annot /Subtype /Text /NM (note) /Rect [100 700 120 720] /T (Alice) "
        "/Contents (First\\nSecond) /C [0 1 1] /M (D:20200102030405Z) /F 4 /Popup 6 0 R "
        "/P 3 0 R >>"),
    (6, "<< /Type /Annot /Subtype /Popup /NM (notepop) /Rect [300 560 480 680] /Parent 5 0 R "
        "/Open true /P 3 0 R >>"),
    (7, "<< /Type /Annot /Subtype /Text /NM (r1) /Rect [0 0 0 0] /T (Bob) /Subj (Reply) "
        "/Contents (One) /F 4 /IRT 5 0 R /P 3 0 R >>"),
    (8, "<< /Type /Annot /Subtype /Text /NM (r1a) /Rect [0 0 0 0] /T (Carol) "
        "/Contents (Under one) /RT /R /IRT 7 0 R /P 3 0 R >>"),
    (15, "<< /Type /Annot /Subtype /Text /NM (r1b) /Rect [0 0 0 0] /T (Cy) "
         "/Contents (Also under one) /IRT 7 0 R /P 3 0 R >>"),
    (9, "<< /Type /Annot /Subtype /Text /NM (r2) /Rect [0 0 0 0] /T (Dan) "
        "/Contents (Two) /IRT 5 0 R /P 3 0 R >>"),
    (10, "<< /Type /Annot /Subtype /Text /NM (self) /Rect [100 500 120 520] /T (Eve) "
         "/Contents (Alone) /Popup 11 0 R /P 3 0 R >>"),
    (11, "<< /Type /Annot /Subtype /Popup /NM (selfpop) /Rect [300 360 480 480] "
         "/Parent 10 0 R /P 3 0 R >>"),
    (12, "<< /Type /Annot /Subtype /Text /NM (selfish) /Rect [0 0 0 0] /T (Fay) "
         "/Contents (Me) /IRT 12 0 R /P 3 0 R >>"),
    (13, "<< /Type /Annot /Subtype /Text /NM (cyc1) /Rect [0 0 0 0] /T (Gus) "
         "/Contents (Ping) /IRT 14 0 R /P 3 0 R >>"),
    (14, "<< /Type /Annot /Subtype /Text /NM (cyc2) /Rect [0 0 0 0] /T (Hal) "
         "/Contents (Pong) /IRT 13 0 R /P 3 0 R >>"),
]


def main():
    out = bytearray(b"%PDF-1.7\n")
    offsets = {}
    for number, body in OBJECTS:
        offsets[number] = len(out)
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body.encode())
    xref = len(out)
    count = max(offsets) + 1
    out += b"xref\n0 %d\n0000000000 65535 f \n" % count
    for number in range(1, count):
        if number in offsets:
            out += b"%010d 00000 n \n" % offsets[number]
        else:
            out += b"0000000000 00001 f \n"
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (count, xref)
    with open("replies.pdf", "wb") as f:
        f.write(out)


main()
