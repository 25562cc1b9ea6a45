#!/usr/bin/env python3
"""Writes actions.pdf into the folder given: one page with the text fields
"name" (widget flagged Invisible, NoView and Print) and "city", and four link
annotations whose actions are, left to right from x = 20 in steps of 100,
Hide with H false on "name", ResetForm of "city", ImportData of the file
named by the second argument, and ImportData of the third argument. Each
link is 80 x 40 points at y = 700."""
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

folder, good, bad = sys.argv[1], sys.argv[2], sys.argv[3]
pdf = pikepdf.new()
pdf.add_blank_page(page_size=(612, 792))
page = pdf.pages[0]


def field(name, value, flags, y):
    return pdf.make_indirect(Dictionary(
        Type=Name.Annot, Subtype=Name.Widget, FT=Name.Tx, T=String(name),
        V=String(value), F=flags, Rect=Array([20, y, 220, y + 20]),
        DA=String("/Helv 10 Tf 0 g"), P=page.obj))


name = field("name", "Alice", 1 | 32 | 4, 600)
city = field("city", "Paris", 4, 560)
actions = [
    Dictionary(S=Name.Hide, T=String("name"), H=False),
    Dictionary(S=Name.ResetForm, Fields=Array([String("city")])),
    Dictionary(S=Name.ImportData, F=String(good)),
    Dictionary(S=Name.ImportData, F=String(bad)),
]
links = []
for i, action in enumerate(actions):
    action.Type = Name.Action
    links.append(pdf.make_indirect(Dictionary(
        Type=Name.Annot, Subtype=Name.Link, Rect=Array([20 + 100 * i, 700, 100 + 100 * i, 740]),
        Border=Array([0, 0, 1]), A=action)))
page.obj.Annots = Array([name, city] + links)
pdf.Root.AcroForm = Dictionary(
    Fields=Array([name, city]), DA=String("/Helv 0 Tf 0 g"),
    DR=Dictionary(Font=Dictionary(Helv=pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica)))))
pdf.save(folder + "/actions.pdf")
