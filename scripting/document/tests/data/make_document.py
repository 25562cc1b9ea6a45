#!/usr/bin/python3
# Makes document.pdf (three pages; an Info dictionary with a PDFDocEncoding
# title, a UTF-16BE author, a custom key, an indirect subject and a number;
# a form with a two-widget field "a", a text field "b" and a text field "c"
# with a format script) and
# document_locked.pdf, the same file encrypted (no user password) without the
# modify right.
import subprocess
import pikepdf
from pikepdf import Array, Dictionary, Name, String

pdf = pikepdf.new()
for _ in range(3):
    pdf.add_blank_page(page_size=(600, 800))

info = pdf.make_indirect(Dictionary())
info.Title = String("Caf\u00e9")
info.Author = String("\u6771\u4eac")
info.Custom = String("mine")
info.Subject = pdf.make_indirect(String("indirect"))
info.Pages = 3
info.CreationDate = String("D:20240102030405+01'00'")
pdf.trailer.Info = info

def widget(parent, rect, page):
    w = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget,
                                     Rect=Array(rect), Parent=parent, P=page.obj))
    if "/Annots" not in page.obj:
        page.obj.Annots = Array()
    page.obj.Annots.append(w)
    return w

a = pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("a"), V=String("changed"),
                                 DV=String("start")))
a.Kids = Array([widget(a, [50, 700, 250, 730], pdf.pages[0]),
                widget(a, [50, 600, 250, 630], pdf.pages[1])])
b = pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("b"), V=String("bee"),
                                 Type=Name.Annot, Subtype=Name.Widget,
                                 Rect=Array([50, 500, 250, 530]), P=pdf.pages[0].obj))
pdf.pages[0].obj.Annots.append(b)
# c's format script turns the Document's delay on again while a replay of
# queued changes runs.
fmt = Dictionary(S=Name.JavaScript, JS=String("console.println('format'); this.delay = true;"))
c = pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("c"), Type=Name.Annot,
                                 Subtype=Name.Widget, Rect=Array([50, 400, 250, 430]),
                                 P=pdf.pages[0].obj, AA=Dictionary(F=fmt)))
pdf.pages[0].obj.Annots.append(c)
pdf.Root.AcroForm = Dictionary(Fields=Array([a, b, c]), DA=String("/Helv 0 Tf 0 g"))
pdf.save("document.pdf")
subprocess.run(["qpdf", "--encrypt", "", "o", "256", "--modify=none", "--",
                "document.pdf", "document_locked.pdf"], check=True)
