#!/usr/bin/python3
"""Makes the comment FDF fixtures with pikepdf into the folder given.

comments.pdf   three pages: page 1 holds one comment of each of the fourteen
               exchanged kinds (each with a popup), a note with two replies
               (one a reply of that reply), a group member and a review
               state, free text over the form's "Helv" and over the page font
               F1 (Times-BoldItalic), an attachment with an embedded file, a
               Link, a Widget and a Stamp; pages 2 and 3 hold a note each.
stripped.pdf   the same pages without annotations.
onepage.pdf    its first page only, without annotations.
nonm.pdf       a note without "NM" with a reply (by reference) and a reply of
               that reply, each without "NM", and a Link.
nonm.fdf       the same three comments as an FDF file pikepdf wrote, for a
linkpage.pdf   one page holding a Link (no "NM" either).
cycle.pdf      two replies naming each other, both without area.
"""
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

ATTACHMENT = b"hello from the attached file\n"


def new_pdf(pages):
    pdf = pikepdf.new()
    for _ in range(pages):
        pdf.add_blank_page(page_size=(612, 792))
    return pdf


def annot(pdf, page, subtype, rect, name=None, **keys):
    d = Dictionary(Type=Name.Annot, Subtype=Name("/" + subtype), Rect=Array(rect))
    if name is not None:
        d.NM = String(name)
    d.Contents = String("contents of %s" % (name or subtype))
    d.T = String("Tester")
    d.M = String("D:20260101120000Z")
    d.F = 4
    d.C = Array([1, 0, 0])
    for k, v in keys.items():
        d[Name("/" + k)] = v
    ref = pdf.make_indirect(d)
    if Name.Annots not in page.obj:
        page.obj.Annots = pdf.make_indirect(Array())
    page.obj.Annots.append(ref)
    return ref


def with_popup(pdf, page, parent, rect):
    popup = pdf.make_indirect(
        Dictionary(Type=Name.Annot, Subtype=Name.Popup, Rect=Array(rect), Parent=parent,
                   Open=False, F=28))
    parent.Popup = popup
    page.obj.Annots.append(popup)
    return popup


def comments_pdf(path):
    pdf = new_pdf(3)
    p1 = pdf.pages[0]
    helv = pdf.make_indirect(
        Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica,
                   Encoding=Name.WinAnsiEncoding))
    times = pdf.make_indirect(
        Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name("/Times-BoldItalic"),
                   Encoding=Name.WinAnsiEncoding))
    p1.obj.Resources = Dictionary(Font=Dictionary(F1=times))

    y = 740

    def row():
        nonlocal y
        y -= 40
        return [50, y, 90, y + 30]

    note = annot(pdf, p1, "Text", row(), "note1", Name=Name.Comment, Open=False)
    with_popup(pdf, p1, note, [300, 600, 500, 700])
    reply = annot(pdf, p1, "Text", [0, 0, 0, 0], "reply1", IRT=note)
    annot(pdf, p1, "Text", [0, 0, 0, 0], "reply2", IRT=reply)
    annot(pdf, p1, "Text", row(), "member1", IRT=note, RT=Name.Group)
    annot(pdf, p1, "Text", [0, 0, 0, 0], "state1", IRT=note, StateModel=String("Review"),
          State=String("Accepted"), F=34)

    kinds = [
        ("FreeText", "ft-helv", dict(DA=String("/Helv 12 Tf 0 0 1 rg"))),
        ("FreeText", "ft-times", dict(DA=String("/F1 10 Tf 0 g"))),
        ("Line", "line1", dict(L=Array([50, 100, 150, 120]))),
        ("Square", "square1", dict(IC=Array([0, 1, 0]))),
        ("Circle", "circle1", {}),
        ("Polygon", "polygon1", {}),
        ("PolyLine", "polyline1", {}),
        ("Highlight", "highlight1", dict(QuadPoints=Array([50, 80, 90, 80, 50, 70, 90, 70]))),
        ("Underline", "underline1", dict(QuadPoints=Array([50, 80, 90, 80, 50, 70, 90, 70]))),
        ("Squiggly", "squiggly1", dict(QuadPoints=Array([50, 80, 90, 80, 50, 70, 90, 70]))),
        ("StrikeOut", "strikeout1", dict(QuadPoints=Array([50, 80, 90, 80, 50, 70, 90, 70]))),
        ("Caret", "caret1", dict(Sy=Name.P)),
        ("Ink", "ink1", {}),
    ]
    for subtype, name, keys in kinds:
        rect = row()
        if subtype == "Line":
            # The box the reader writes round "L" (4 pixels beyond it at
            # width 1 on a 96-dpi screen), so the appearance the line
            # handler makes for an imported line keeps "Rect".
            rect = [47, 97, 153, 123]
        if subtype == "Ink":
            # The strokes fill the rectangle less the 3 points the reader
            # leaves round ink, so a regenerated appearance keeps "Rect".
            x0, y0, x1, y1 = rect
            keys = dict(InkList=Array([Array([x0 + 3, y0 + 3, x0 + 20, y1 - 3, x1 - 3, y0 + 15])]))
        elif subtype == "Polygon":
            # Inside by the width of a 1-point border seen on the screen
            # (0.75), and the polyline by the 3 points left round an open
            # chain: the regenerated appearances keep "Rect".
            x0, y0, x1, y1 = rect
            keys = dict(Vertices=Array([x0 + 0.75, y0 + 0.75, x1 - 0.75, y0 + 0.75,
                                        x0 + 20, y1 - 0.75]))
        elif subtype == "PolyLine":
            x0, y0, x1, y1 = rect
            keys = dict(Vertices=Array([x0 + 3, y0 + 3, x1 - 3, y1 - 3]))
        a = annot(pdf, p1, subtype, rect, name, **keys)
        with_popup(pdf, p1, a, [300, 400, 500, 500])

    embedded = pdf.make_stream(ATTACHMENT)
    embedded.Type = Name.EmbeddedFile
    embedded.Params = Dictionary(Size=len(ATTACHMENT))
    spec = Dictionary(Type=Name.Filespec, F=String("attached.txt"), UF=String("attached.txt"),
                      EF=Dictionary(F=embedded))
    att = annot(pdf, p1, "FileAttachment", [400, 700, 420, 720], "attach1", FS=spec,
                Name=Name.PushPin)
    with_popup(pdf, p1, att, [300, 200, 500, 300])

    annot(pdf, p1, "Link", [400, 100, 500, 120], "link1",
          A=Dictionary(S=Name.URI, URI=String("http://example.org/")))
    annot(pdf, p1, "Stamp", [400, 140, 500, 180], "stamp1", Name=Name.Approved)
    widget = annot(pdf, p1, "Widget", [400, 200, 500, 220], "widget1", FT=Name.Tx,
                   T=String("field1"), DA=String("/Helv 0 Tf 0 g"))
    pdf.Root.AcroForm = Dictionary(Fields=Array([widget]), DA=String("/Helv 0 Tf 0 g"),
                                   DR=Dictionary(Font=Dictionary(Helv=helv)))

    for index, name in ((1, "note-p2"), (2, "note-p3")):
        page = pdf.pages[index]
        n = annot(pdf, page, "Text", [100, 700, 120, 720], name)
        with_popup(pdf, page, n, [300, 600, 500, 700])
    pdf.save(path)


def stripped_pdf(path, pages):
    pdf = new_pdf(pages)
    pdf.save(path)


def nonm_annots(pdf, page):
    note = annot(pdf, page, "Text", [100, 600, 120, 620])
    reply = annot(pdf, page, "Text", [0, 0, 0, 0], IRT=note)
    reply.Contents = String("first reply")
    second = annot(pdf, page, "Text", [0, 0, 0, 0], IRT=reply)
    second.Contents = String("second reply")
    return note, reply, second


def nonm_files(folder):
    pdf = new_pdf(1)
    nonm_annots(pdf, pdf.pages[0])
    annot(pdf, pdf.pages[0], "Link", [10, 10, 60, 30], None)
    pdf.save(folder + "/nonm.pdf")

    # The FDF: the same dictionaries listed in Annots with their 0-based page.
    fdf = new_pdf(1)
    note, reply, second = nonm_annots(fdf, fdf.pages[0])
    annots = Array()
    for a in (note, reply, second):
        if "/P" in a:
            del a["/P"]
        a.Page = 0
        annots.append(a)
    del fdf.pages[0].obj["/Annots"]
    fdf.Root.FDF = Dictionary(Annots=annots)
    fdf.save(folder + "/nonm.fdf")

    link = new_pdf(1)
    annot(link, link.pages[0], "Link", [10, 10, 60, 30], None)
    link.save(folder + "/linkpage.pdf")


def cycle_pdf(path):
    pdf = new_pdf(1)
    page = pdf.pages[0]
    first = annot(pdf, page, "Text", [0, 0, 0, 0], "cycle-a")
    second = annot(pdf, page, "Text", [0, 0, 0, 0], "cycle-b", IRT=first)
    first.IRT = second
    pdf.save(path)


def main():
    folder = sys.argv[1]
    comments_pdf(folder + "/comments.pdf")
    stripped_pdf(folder + "/stripped.pdf", 3)
    stripped_pdf(folder + "/onepage.pdf", 1)
    nonm_files(folder)
    cycle_pdf(folder + "/cycle.pdf")


if __name__ == "__main__":
    main()
