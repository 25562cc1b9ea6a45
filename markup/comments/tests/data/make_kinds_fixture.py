#!/usr/bin/python3
"""Writes kinds.pdf, the file of the comment pages' choice of tabs
(python3-pikepdf): one page with a note "note" (author "A") and its popup
"pop", a square "sq" with "BS" and "IC", a line "ln" with "LE", a stamp
"st", a redaction "rd", a link "lk" and a text field's widget "wd".
Run from this folder: python3 make_kinds_fixture.py"""

import pikepdf
from pikepdf import Array, Dictionary, Name, String

pdf = pikepdf.new()
page = pdf.add_blank_page(page_size=(612, 792))
annots = []


def add(**keys):
    d = Dictionary(Type=Name.Annot, **keys)
    d.P = page.obj
    obj = pdf.make_indirect(d)
    annots.append(obj)
    return obj


note = add(Subtype=Name.Text, NM=String("note"), Rect=Array([100, 700, 120, 720]), T=String("A"),
           CreationDate=String("D:20200101120000Z"))
note.Popup = add(Subtype=Name.Popup, NM=String("pop"), Rect=Array([300, 600, 480, 720]),
                 Parent=note)
add(Subtype=Name.Square, NM=String("sq"), Rect=Array([100, 500, 300, 600]), C=Array([1, 0, 0]),
    IC=Array([0, 0, 1]), BS=Dictionary(W=3, S=Name.S), T=String("B"))
add(Subtype=Name.Line, NM=String("ln"), Rect=Array([100, 400, 300, 420]),
    L=Array([100, 410, 300, 410]), LE=Array([Name.Square, Name.OpenArrow]), C=Array([0, 0, 1]))
add(Subtype=Name.Stamp, NM=String("st"), Rect=Array([350, 500, 450, 550]), Name=Name.Approved)
add(Subtype=Name.Redact, NM=String("rd"), Rect=Array([350, 400, 450, 450]))
add(Subtype=Name.Link, NM=String("lk"), Rect=Array([350, 300, 450, 320]),
    A=Dictionary(S=Name.URI, URI=String("http://example.org/")))
widget = add(Subtype=Name.Widget, NM=String("wd"), Rect=Array([350, 200, 450, 220]), FT=Name.Tx,
             T=String("field"))
page.obj.Annots = Array(annots)
pdf.Root.AcroForm = Dictionary(Fields=Array([widget]))
pdf.save("kinds.pdf", static_id=True)
