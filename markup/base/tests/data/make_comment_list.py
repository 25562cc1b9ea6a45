#!/usr/bin/python3
"""Writes the Comments panel's fixtures into the folder given:

comments.pdf: twelve pages with comments of every listed subtype, a reply
chain three levels deep in scrambled "Annots" order (page 1), a group of a
caret and a strike-out (page 2), a review chain (page 3), a marked state
(page 4), a hidden note (page 5), dates of 22 and 23 characters, and a
Link, Widget, Popup and Sound that are never listed (page 6).

empty.pdf: one page without comments.

hostile.pdf: a self-reply, two notes naming each other, a state reply
naming itself, and a typewriter whose DA has no "Tf" with a reply.

many.pdf (with a count argument): that many notes spread over 50 pages.
"""
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

SUBTYPES = ["Text", "FreeText", "Line", "Square", "Circle", "Polygon", "PolyLine",
            "Highlight", "Underline", "Squiggly", "StrikeOut", "Caret", "Ink",
            "FileAttachment", "Stamp", "Redact"]
AUTHORS = ["Alice", "Bob", "Carol"]


def annot(pdf, subtype, **keys):
    d = Dictionary(Type=Name.Annot, Subtype=Name("/" + subtype),
                   Rect=Array([10, 10, 30, 30]))
    for key, value in keys.items():
        d[Name("/" + key)] = value
    return pdf.make_indirect(d)


def date(day, hour=14):
    return String("D:202605%02d%02d0509+00'00'" % (day, hour))


def comments(path):
    pdf = pikepdf.new()
    for _ in range(12):
        pdf.add_blank_page(page_size=(300, 300))
    annots = [[] for _ in range(12)]
    # One comment of a listed subtype on every page, the rest on page 12.
    for i, subtype in enumerate(SUBTYPES):
        page = min(i, 11)
        keys = dict(T=String(AUTHORS[i % 3]), Subj=String(subtype + " subject"),
                    Contents=String("Contents of %s %d" % (subtype, i)), M=date(1 + i % 5),
                    NM=String("c%d" % i))
        if subtype == "FreeText":
            keys["DA"] = String("/Helv 3 Tf 1 0 0 rg")
        if subtype == "Redact":
            keys["DA"] = String("/Helv 20 Tf 0 0 1 rg")
        annots[page].append(annot(pdf, subtype, **keys))
        if subtype == "FreeText":
            # A reply without its own DA: the typewriter's size and colour.
            annots[page].append(annot(pdf, "Text", T=String("Carol"), IRT=annots[page][-1],
                                      Contents=String("reply to typewriter"), M=date(2),
                                      NM=String("FR")))
    # Page 1: item, reply, reply's reply, listed in "Annots" as C, A, B.
    a = annot(pdf, "Text", T=String("Alice"), Contents=String("top"), M=date(3), NM=String("A"))
    b = annot(pdf, "Text", T=String("Bob"), Contents=String("reply"), M=date(3), IRT=a,
              NM=String("B"))
    c = annot(pdf, "Text", T=String("Carol"), Contents=String("reply of reply"), M=date(3),
              IRT=b, NM=String("C"))
    annots[0] += [c, a, b]
    # Page 2: a caret grouped with a strike-out.
    caret = annot(pdf, "Caret", T=String("Bob"), M=date(2), NM=String("K"))
    strike = annot(pdf, "StrikeOut", T=String("Bob"), M=date(2), IRT=caret, RT=Name.Group,
                   NM=String("S"))
    edit = annot(pdf, "StrikeOut", T=String("Bob"), M=date(2), IT=Name.StrikeOutTextEdit,
                 NM=String("E"))
    annots[1] += [caret, strike, edit]
    # Page 3: a review chain; the deeper state wins.
    r = annot(pdf, "Text", T=String("Carol"), Contents=String("reviewed"), M=date(4),
              NM=String("R"))
    s1 = annot(pdf, "Text", T=String("Alice"), IRT=r, State=String("Accepted"),
               StateModel=String("Review"), Contents=String("ok"), M=date(4), NM=String("S1"))
    s2 = annot(pdf, "Text", T=String("Bob"), IRT=s1, State=String("Rejected"),
               StateModel=String("Review"), Contents=String("no"), M=date(4), NM=String("S2"))
    annots[2] += [r, s2, s1]
    # Page 4: marked.
    m = annot(pdf, "Text", T=String("Alice"), Contents=String("marked"), M=date(5),
              NM=String("M"))
    mark = annot(pdf, "Text", T=String("Alice"), IRT=m, State=String("Marked"),
                 StateModel=String("Marked"), M=date(5), NM=String("MK"))
    tagged = annot(pdf, "Text", T=String("Alice"), KelstTag=String("x"), NM=String("TAG"))
    annots[3] += [m, mark, tagged]
    # Page 5: hidden, and dates of 22 and 23 characters.
    annots[4].append(annot(pdf, "Text", T=String("Bob"), F=2, M=date(2), NM=String("H")))
    annots[4].append(annot(pdf, "Square", T=String("Bob"), M=String("D:20260502140509+00'0"),
                           NM=String("D22")))
    annots[4].append(annot(pdf, "Circle", T=String("Bob"),
                           CreationDate=String("D:20260503140509+00'00'"), NM=String("D23")))
    # Page 6: never listed.
    for subtype in ["Link", "Widget", "Popup", "Sound"]:
        annots[5].append(annot(pdf, subtype, NM=String("X" + subtype)))
    for page, items in zip(pdf.pages, annots):
        page.obj.Annots = Array(items)
    pdf.save(path)


def hostile(path):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(300, 300))
    me = annot(pdf, "Text", T=String("Self"), NM=String("ME"))
    me.IRT = me
    p = annot(pdf, "Text", T=String("P"), NM=String("P"))
    q = annot(pdf, "Text", T=String("Q"), IRT=p, NM=String("Q"))
    p.IRT = q
    z = annot(pdf, "Text", T=String("Z"), State=String("Accepted"), StateModel=String("Review"),
              NM=String("Z"))
    z.IRT = z
    # A DA without "Tf": the item's own size becomes 14, its reply takes 0.
    nt = annot(pdf, "FreeText", T=String("N"), DA=String("0 0 1 rg"), Contents=String("blue"),
               NM=String("NT"))
    ntr = annot(pdf, "Text", T=String("N"), IRT=nt, Contents=String("automatic size"),
                NM=String("NTR"))
    pdf.pages[0].obj.Annots = Array([me, p, q, z, nt, ntr])
    pdf.save(path)


def many(path, count):
    pdf = pikepdf.new()
    pages = 50
    for _ in range(pages):
        pdf.add_blank_page(page_size=(300, 300))
    annots = [[] for _ in range(pages)]
    for i in range(count):
        annots[i % pages].append(annot(pdf, SUBTYPES[i % len(SUBTYPES)],
                                       T=String("Author %d" % (i % 37)),
                                       Contents=String("Comment %d" % i), M=date(1 + i % 28)))
    for page, items in zip(pdf.pages, annots):
        page.obj.Annots = Array(items)
    pdf.save(path)


if __name__ == "__main__":
    folder = sys.argv[1]
    comments(folder + "/comments.pdf")
    hostile(folder + "/hostile.pdf")
    blank = pikepdf.new()
    blank.add_blank_page(page_size=(300, 300))
    blank.save(folder + "/empty.pdf")
    if len(sys.argv) > 2:
        many(folder + "/many.pdf", int(sys.argv[2]))
