#!/usr/bin/python3
# Makes formdata.pdf: one page with the text fields "name" ("Ann"),
# "group.x" ("1") and "group.y" (empty) below a non-terminal "group",
# "pass" (a password field holding "secret") and "req" (required, empty).
import pikepdf
from pikepdf import Array, Dictionary, Name, String

pdf = pikepdf.new()
pdf.add_blank_page(page_size=(612, 792))
page = pdf.pages[0]
page.obj.Annots = Array()


def field(name, value=None, flags=0, parent=None, y=700):
    d = Dictionary(FT=Name.Tx, T=String(name), Type=Name.Annot, Subtype=Name.Widget,
                   Rect=Array([50, y, 250, y + 20]), P=page.obj)
    if value is not None:
        d.V = String(value)
    if flags:
        d.Ff = flags
    if parent is not None:
        d.Parent = parent
    d = pdf.make_indirect(d)
    page.obj.Annots.append(d)
    return d


group = pdf.make_indirect(Dictionary(T=String("group"), FT=Name.Tx))
gx = field("x", "1", parent=group, y=650)
gy = field("y", parent=group, y=600)
group.Kids = Array([gx, gy])
fields = [field("name", "Ann"), group, field("pass", "secret", flags=0x2000, y=550),
          field("req", flags=2, y=500)]
pdf.Root.AcroForm = Dictionary(Fields=Array(fields), DA=String("/Helv 0 Tf 0 g"))
pdf.save("formdata.pdf")
