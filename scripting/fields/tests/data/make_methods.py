#!/usr/bin/python3
"""Writes methods.pdf, the Field method tests' form (run from this folder
with Debian's python3-pikepdf). Page 0 (400 x 800): a list box "list" with
the options "A" and "B"; a combo box "pairs" with options as pairs; a push
button "push" with captions and icons for its three faces (shown as
icon only); a check box
"check" with two widgets and a default value; "person.first" and
"person.last"; a text field "tx" with two widgets; a file-select text field
"upload"; a text field "two" with widgets on pages 0 and 1; a text field
"far" near the foot of page 4. Pages 1 to 4 are 600 x 800 with "Rotate" 90,
180, 270 and -90.
"""
import pikepdf
from pikepdf import Array, Dictionary, Name, String

pdf = pikepdf.new()
pdf.add_blank_page(page_size=(400, 800))
for rotate in (90, 180, 270, -90):
    pdf.add_blank_page(page_size=(600, 800))
    pdf.pages[-1].obj.Rotate = rotate
pages = [p.obj for p in pdf.pages]
for p in pages:
    p.Annots = Array()
fields = Array()
y = [760]


def widget(parent=None, page=0, rect=None, **entries):
    if rect is None:
        rect = [10, y[0], 150, y[0] + 18]
        y[0] -= 24
    d = Dictionary(Type=Name.Annot, Subtype=Name.Widget, Rect=Array(rect), F=4,
                   P=pages[page], DA=String("/Helv 10 Tf 0 g"))
    for k, v in entries.items():
        d[Name("/" + k)] = v
    if parent is not None:
        d.Parent = parent
    ref = pdf.make_indirect(d)
    pages[page].Annots.append(ref)
    return ref


def field(name, ft, **entries):
    ref = widget(FT=Name(ft), T=String(name), **entries)
    fields.append(ref)
    return ref


def icon(gray):
    return pdf.make_stream(("%g g 0 0 20 20 re f" % gray).encode(), Type=Name.XObject,
                           Subtype=Name.Form, BBox=Array([0, 0, 20, 20]))


def onoff(on):
    ap = pdf.make_stream(b"", Type=Name.XObject, Subtype=Name.Form,
                         BBox=Array([0, 0, 140, 18]))
    return Dictionary(N=Dictionary({"/" + on: ap, "/Off": ap}))


field("list", "/Ch", Opt=Array([String("A"), String("B")]))
field("pairs", "/Ch", Ff=131072,
      Opt=Array([Array([String("x"), String("Ex")]), Array([String(""), String("Why")])]))
field("push", "/Btn", Ff=65536,
      MK=Dictionary(CA=String("Normal"), AC=String("Down"), RC=String("Over"), TP=1,
                    I=icon(0.2), IX=icon(0.5), RI=icon(0.8)))
check = pdf.make_indirect(Dictionary(FT=Name.Btn, T=String("check"), V=Name.Off,
                                     DV=Name("/Two"), Kids=Array()))
for on in ("One", "Two"):
    check.Kids.append(widget(check, AP=onoff(on), AS=Name.Off))
fields.append(check)
person = pdf.make_indirect(Dictionary(T=String("person"), Kids=Array()))
for part in ("last", "first"):
    person.Kids.append(widget(person, FT=Name.Tx, T=String(part)))
fields.append(person)
tx = pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("tx"), Kids=Array()))
for _ in range(2):
    tx.Kids.append(widget(tx))
fields.append(tx)
field("upload", "/Tx", Ff=1048576)
two = pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("two"), Kids=Array()))
two.Kids.append(widget(two))
two.Kids.append(widget(two, page=1, rect=[100, 100, 200, 120]))
fields.append(two)
fields.append(widget(page=4, rect=[20, 20, 120, 40], FT=Name.Tx, T=String("far")))

acro = Dictionary(Fields=fields, DA=String("/Helv 0 Tf 0 g"),
                  DR=Dictionary(Font=Dictionary(Helv=pdf.make_indirect(Dictionary(
                      Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica,
                      Encoding=Name.WinAnsiEncoding)))))
pdf.Root.AcroForm = pdf.make_indirect(acro)
pdf.save("methods.pdf")
