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


if __name__ == "__main__":
    make_accessors()
    make_square()
    make_clip()
