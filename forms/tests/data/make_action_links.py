#!/usr/bin/env python3
"""Writes actions.pdf into the folder given: one page with the text fields
"name" (widget flagged Invisible, NoView and Print), "city" and the password
field "pw" (value "s3cret"), and five link annotations whose actions are,
left to right from x = 20 in steps of 100, Hide with H false on "name",
ResetForm of "city", ImportData of the file named by the second argument,
ImportData of the third argument, and SubmitForm with SubmitPDF to the
address of the fourth argument (when given). Each link is 80 x 40 points at
y = 700."""
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

folder, good, bad = sys.argv[1], sys.argv[2], sys.argv[3]
url = sys.argv[4] if len(sys.argv) > 4 else "http://127.0.0.1:9/none"
pdf = pikepdf.new()
pdf.add_blank_page(page_size=(612, 792))
page = pdf.pages[0]


def field(name, value, flags, y, field_flags=0):
    return pdf.make_indirect(Dictionary(
        Type=Name.Annot, Subtype=Name.Widget, FT=Name.Tx, T=String(name),
        V=String(value), F=flags, Ff=field_flags, Rect=Array([20, y, 220, y + 20]),
        DA=String("/Helv 10 Tf 0 g"), P=page.obj))


name = field("name", "Alice", 1 | 32 | 4, 600)
city = field("city", "Paris", 4, 560)
pw = field("pw", "s3cret", 4, 520, 0x2000)
actions = [
    Dictionary(S=Name.Hide, T=String("name"), H=False),
    Dictionary(S=Name.ResetForm, Fields=Array([String("city")])),
    Dictionary(S=Name.ImportData, F=String(good)),
    Dictionary(S=Name.ImportData, F=String(bad)),
    Dictionary(S=Name.SubmitForm, F=Dictionary(FS=Name.URL, F=String(url)), Flags=0x100),
]
links = []
for i, action in enumerate(actions):
    action.Type = Name.Action
    links.append(pdf.make_indirect(Dictionary(
        Type=Name.Annot, Subtype=Name.Link, Rect=Array([20 + 100 * i, 700, 100 + 100 * i, 740]),
        Border=Array([0, 0, 1]), A=action)))
page.obj.Annots = Array([name, city, pw] + links)
pdf.Root.AcroForm = Dictionary(
    Fields=Array([name, city, pw]), DA=String("/Helv 0 Tf 0 g"),
    DR=Dictionary(Font=Dictionary(Helv=pdf.make_indirect(Dictionary(
        Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica)))))
pdf.save(folder + "/actions.pdf")
