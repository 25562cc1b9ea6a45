#!/usr/bin/python3
"""Writes the Select All and Delete files into the folder given (default:
here), each one page with a note "n", a reply "r" to it and a member "m" of
a group: reply_group.pdf, "m" in the group of "r"; member_first.pdf, the
same with "m" before "r" in "Annots"; note_group.pdf, "m" in the group of
"n"; reply_loop.pdf, "r" naming "m" and "m" in the group of "r"; note_loop.pdf,
"n" and "r" naming each other, "m" in the group of "r". Plain Python: the
cross-reference offsets are counted here."""

import os
import sys

NOTE = ("<< /Type /Annot /Subtype /Text /NM (n) /Rect [100 700 120 720] /T (Ann) "
        "/Contents (Note) /F 4 /P 3 0 R{} >>")
REPLY = ("<< /Type /Annot /Subtype /Text /NM (r) /Rect [0 0 0 0] /T (Ben) "
         "/Contents (Reply) /F 4 /P 3 0 R{} >>")
MEMBER = ("<< /Type /Annot /Subtype /Square /NM (m) /Rect [200 600 240 640] /T (Cy) "
          "/C [1 0 0] /F 4 /P 3 0 R /RT /Group{} >>")

# Name: ("Annots" order of n = 4, r = 5, m = 6; the extra entries of each.
FILES = {
    "reply_group.pdf": ([4, 5, 6], "", " /IRT 4 0 R", " /IRT 5 0 R"),
    "member_first.pdf": ([4, 6, 5], "", " /IRT 4 0 R", " /IRT 5 0 R"),
    "note_group.pdf": ([4, 5, 6], "", " /IRT 4 0 R", " /IRT 4 0 R"),
    "reply_loop.pdf": ([4, 5, 6], "", " /IRT 6 0 R", " /IRT 5 0 R"),
    "note_loop.pdf": ([4, 5, 6], " /IRT 5 0 R", " /IRT 4 0 R", " /IRT 5 0 R"),
}


def write(path, order, note, reply, member):
    refs = " ".join("%d 0 R" % n for n in order)
    objects = [
        (1, "<< /Type /Catalog /Pages 2 0 R >>"),
        (2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
        (3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [%s] >>" % refs),
        (4, NOTE.format(note)),
        (5, REPLY.format(reply)),
        (6, MEMBER.format(member)),
    ]
    out = bytearray(b"%PDF-1.7\n")
    offsets = []
    for number, body in objects:
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body.encode())
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)


folder = sys.argv[1] if len(sys.argv) > 1 else "."
for name, (order, note, reply, member) in FILES.items():
    write(os.path.join(folder, name), order, note, reply, member)
