#!/usr/bin/python3
"""Writes the annotation framework's fixtures (run with Debian's
python3-pikepdf; the files are committed):

accessors.pdf  one 300 x 300 page whose annotations each carry one case of
               the shared accessors; "T" names the case.
square.pdf     one 300 x 300 page with a Square annotation without "AP"
               at [100 100 200 200].
clip.pdf       one 300 x 300 page with what the clipboard must carry or
               drop: a Square note (Contents, page, appearance, name,
               dates, popup, "Border", a "3D" key, a key with byte 0xE9,
               an "MK" reference, a nested "P"; the tests add the large
               streams) that replies to a Text note, and a widget
               whose field leads back to it through "Kids".
annots.pdf     one 300 x 300 page of annotations with appearance streams,
               apart from each other, named by "NM": Square "square",
               Circle "circle", Ink "ink", FreeText "freetext", Stamp
               "stamp", a Link "link" without appearance, a Hidden Square
               "hidden", an Ink "layer" in an optional-content group that
               is off, and a push-button Widget "widget".
"""
import os

import pikepdf
from pikepdf import Array, Dictionary, Name, Pdf, String

HERE = os.path.dirname(os.path.abspath(__file__))


def new_page(pdf):
    return pdf.make_indirect(Dictionary(Type=Name.Page, MediaBox=Array([0, 0, 300, 300]),
                                        Contents=pdf.make_stream(b""),
                                        Resources=Dictionary()))


def make_accessors():
    pdf = Pdf.new()
    page = new_page(pdf)
    action = Dictionary(S=Name.URI, URI=String("https://example.org/a"))
    down = Dictionary(S=Name.URI, URI=String("https://example.org/d"))
    cases = {
        "plain": {},
        "border-3.7": {"Border": Array([0, 0, 3.7])},
        "border-short": {"Border": Array([0, 0])},
        "bs-no-w": {"BS": Dictionary(S=Name.D)},
        "bs-w-4": {"BS": Dictionary(W=4, S=Name.U, D=Array([5, 1]))},
        "border-dash": {"Border": Array([0, 0, 1, Array([3, 2])])},
        "border-empty-dash": {"Border": Array([0, 0, 1, Array([])])},
        "bs-odd-style": {"BS": Dictionary(S=Name.Q), "Border": Array([0, 0, 2, Array([4])])},
        "c-grey": {"C": Array([0.5])},
        "c-red": {"C": Array([1, 0, 0])},
        "c-cmyk-black": {"C": Array([0, 0, 0, 1])},
        "c-cmyk-mix": {"C": Array([0.2, 0.5, 0.9, 0.25])},
        "c-wrap": {"C": Array([1.5, 0, 0])},
        "c-empty": {"C": Array([])},
        "c-two": {"C": Array([1, 0])},
        "hidden": {"F": 2},
        "noview": {"F": 32 | 4},
        "print": {"F": 4},
        "action-a": {"A": action},
        "action-aa": {"A": action, "AA": Dictionary(D=down)},
        "contents": {"Contents": String("hello")},
    }
    annots = []
    for i, (name, entries) in enumerate(cases.items()):
        x = 10 + (i % 10) * 28
        y = 10 + (i // 10) * 40
        d = Dictionary(Type=Name.Annot, Subtype=Name.Square, T=String(name),
                       Rect=Array([x, y, x + 20, y + 30]))
        for key, value in entries.items():
            d[Name("/" + key)] = value
        annots.append(pdf.make_indirect(d))
    page.Annots = Array(annots)
    pdf.pages.append(pikepdf.Page(page))
    pdf.save(os.path.join(HERE, "accessors.pdf"), static_id=True)


def make_square():
    pdf = Pdf.new()
    page = new_page(pdf)
    square = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Square,
                                          Rect=Array([100, 100, 200, 200]), P=page))
    page.Annots = Array([square])
    pdf.pages.append(pikepdf.Page(page))
    pdf.save(os.path.join(HERE, "square.pdf"), static_id=True)


def make_clip():
    pdf = Pdf.new()
    page = new_page(pdf)
    text = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Text,
                                        Rect=Array([10, 250, 30, 270]),
                                        Contents=String("parent")))
    popup = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Popup,
                                         Rect=Array([150, 150, 250, 250])))
    ap = pdf.make_stream(b"0 g 0 0 10 10 re f")
    mk = pdf.make_indirect(Dictionary(BG=Array([1]), CA=String("mk")))
    square = Dictionary(Type=Name.Annot, Subtype=Name.Square,
                        Rect=Array([20, 40, 120, 90]), Contents=String("copy me"),
                        P=page, AP=Dictionary(N=ap), NM=String("n1"),
                        M=String("D:20240101000000Z"),
                        CreationDate=String("D:20240101000000Z"), Popup=popup,
                        Border=Array([0, 0, 1]), IRT=text, RT=Name.R,
                        MK=mk, Sub=Dictionary(P=page, Keep=True))
    square[Name("/3D")] = 5
    square[Name("/caf#e9")] = Name.Yes
    square = pdf.make_indirect(square)
    field = pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("f")))
    widget = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget,
                                          Rect=Array([150, 20, 250, 40]), Parent=field))
    field.Kids = Array([widget])
    page.Annots = Array([square, text, widget])
    pdf.pages.append(pikepdf.Page(page))
    pdf.save(os.path.join(HERE, "clip.pdf"), static_id=True)


def appearance(pdf, width, height, content):
    return pdf.make_stream(content.encode(), Type=Name.XObject, Subtype=Name.Form,
                           BBox=Array([0, 0, width, height]), Resources=Dictionary())


def make_annots():
    pdf = Pdf.new()
    page = new_page(pdf)
    layer = pdf.make_indirect(Dictionary(Type=Name.OCG, Name=String("off")))
    pdf.Root.OCProperties = Dictionary(OCGs=Array([layer]),
                                       D=Dictionary(OFF=Array([layer]), Order=Array([layer])))
    # name, subtype, rectangle, appearance content (None: no "AP"), extra entries
    cases = [
        ("square", "Square", [20, 200, 80, 260],
         "1 0 0 RG 0.9 0.5 0.5 rg 4 w 2 2 56 56 re B", {}),
        ("circle", "Circle", [110, 200, 170, 260],
         "0 0 1 rg 30 0 m 46.6 0 60 13.4 60 30 c 60 46.6 46.6 60 30 60 c "
         "13.4 60 0 46.6 0 30 c 0 13.4 13.4 0 30 0 c f", {}),
        ("ink", "Ink", [200, 200, 280, 260],
         "0 0.6 0 RG 6 w 5 5 m 40 55 l 75 5 l S",
         {"InkList": Array([Array([205, 205, 240, 255, 275, 205])])}),
        ("freetext", "FreeText", [20, 120, 120, 170],
         "0.95 0.95 0.6 rg 0 0 100 50 re f 0 G 2 w 1 1 98 48 re S", {"DA": String("0 g")}),
        ("stamp", "Stamp", [150, 120, 280, 170],
         "1 0.6 0 rg 0 0 130 50 re f 1 1 1 rg 20 10 m 65 40 l 110 10 l f", {}),
        ("link", "Link", [20, 80, 120, 100], None, {"Border": Array([0, 0, 0])}),
        ("hidden", "Square", [150, 60, 200, 100], "0.5 0 0.5 rg 0 0 50 40 re f", {"F": 2}),
        ("layer", "Ink", [220, 60, 280, 100], "0 0.5 0.5 rg 0 0 60 40 re f",
         {"OC": layer, "InkList": Array([Array([220, 60, 280, 100])])}),
        ("widget", "Widget", [20, 20, 120, 50],
         "0.7 g 0 0 100 30 re f 0 G 2 w 1 1 98 28 re S",
         {"FT": Name.Btn, "Ff": 65536, "T": String("button")}),
    ]
    annots = []
    for name, subtype, rect, content, extra in cases:
        d = Dictionary(Type=Name.Annot, Subtype=Name("/" + subtype), Rect=Array(rect),
                       NM=String(name), P=page, F=extra.pop("F", 4))
        if content is not None:
            d.AP = Dictionary(N=appearance(pdf, rect[2] - rect[0], rect[3] - rect[1], content))
        for key, value in extra.items():
            d[Name("/" + key)] = value
        annots.append(pdf.make_indirect(d))
    page.Annots = Array(annots)
    pdf.Root.AcroForm = Dictionary(Fields=Array([annots[-1]]))
    pdf.pages.append(pikepdf.Page(page))
    pdf.save(os.path.join(HERE, "annots.pdf"), static_id=True)


if __name__ == "__main__":
    make_accessors()
    make_square()
    make_clip()
    make_annots()
