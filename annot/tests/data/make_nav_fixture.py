#!/usr/bin/python3
"""Writes nav.pdf, the fixture of keyboard navigation and drags (run with
Debian's python3-pikepdf; the file is committed). Every annotation is
named by "NM".

page 1  300 x 300, "Tabs" /R: Squares; "b" is a little higher than "a" on
        its right, "c" and "d" have equal top edges, "f" reaches below 0.
page 2  300 x 300, "Tabs" /C: Squares in two columns, "h" a little left of
        "g", "i" and "j" with equal left edges.
page 3  300 x 300, no "Tabs": Widgets "r1" "r2" "r3" (radio buttons, "r1"
        and "r2" of the group "one", "r3" of "two") and a Square "s",
        listed in the page's order s, r2, r1, r3.
page 4  40 x 40: a Square "big" wider than the page.
"""
import os

import pikepdf
from pikepdf import Array, Dictionary, Name, Pdf, String

HERE = os.path.dirname(os.path.abspath(__file__))


def page_with(pdf, size, annots, tabs=None):
    page = pdf.make_indirect(Dictionary(Type=Name.Page, MediaBox=Array([0, 0, size, size]),
                                        Contents=pdf.make_stream(b""), Resources=Dictionary()))
    if tabs:
        page.Tabs = Name("/" + tabs)
    items = []
    for name, subtype, rect, extra in annots:
        d = Dictionary(Type=Name.Annot, Subtype=Name("/" + subtype), Rect=Array(rect),
                       NM=String(name), P=page, F=4)
        for key, value in extra.items():
            d[Name("/" + key)] = value
        items.append(pdf.make_indirect(d))
    page.Annots = Array(items)
    pdf.pages.append(pikepdf.Page(page))


def main():
    pdf = Pdf.new()
    square = "Square"
    page_with(pdf, 300, [
        ("a", square, [22, 250, 62, 280], {}),
        ("b", square, [100, 252, 140, 282], {}),
        ("c", square, [20, 180, 60, 210], {}),
        ("d", square, [100, 180, 140, 210], {}),
        ("e", square, [200, 100, 260, 130], {}),
        ("f", square, [24, -10, 64, 20], {}),
    ], "R")
    page_with(pdf, 300, [
        ("g", square, [30, 200, 70, 240], {}),
        ("h", square, [28, 100, 68, 140], {}),
        ("i", square, [150, 150, 190, 190], {}),
        ("j", square, [150, 250, 190, 290], {}),
    ], "C")
    radio = {"FT": Name.Btn, "Ff": 32768}
    page_with(pdf, 300, [
        ("s", square, [20, 20, 60, 60], {}),
        ("r2", "Widget", [100, 200, 120, 220], dict(radio, Group=Name.one)),
        ("r1", "Widget", [60, 200, 80, 220], dict(radio, Group=Name.one)),
        ("r3", "Widget", [140, 200, 160, 220], dict(radio, Group=Name.two)),
    ])
    page_with(pdf, 40, [("big", square, [0, 5, 60, 35], {})])
    pdf.save(os.path.join(HERE, "nav.pdf"), static_id=True)


if __name__ == "__main__":
    main()
