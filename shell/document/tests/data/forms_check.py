#!/usr/bin/python3
"""Form fixtures and checks for the whole-program form tests (pikepdf).

make PATH [orphan]: one 400 x 500 page with a text field "name", a combo box
  "colour", a list box "fruit", a check box "agree", a radio group "size" of
  two buttons and a password field "password" holding "opened-secret"; no
  widget has an appearance stream and NeedAppearances is true. With
  "orphan" the form also lists a text field whose widget is on no page.
check PATH: prints "need-appearances VALUE", then per widget
  "widget NAME ap 0|1 v 0|1" (v: the field has a "V").
ink PATH PGM: prints "ink NAME N" per widget, the dark pixels of a 72 dpi
  gray rendering (PGM from pdftoppm) inside the widget's rectangle.
"""
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String


def make(path, orphan):
    pdf = pikepdf.new()
    page = pdf.add_blank_page(page_size=(400, 500))
    helv = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                        BaseFont=Name.Helvetica, Encoding=Name.WinAnsiEncoding))

    def widget(rect, **entries):
        return pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, Rect=rect, F=4,
                                            P=page.obj, **entries))

    fields = [
        widget([20, 440, 220, 460], T=String("name"), FT=Name.Tx, V=String("Ada Lovelace")),
        widget([20, 400, 220, 420], T=String("colour"), FT=Name.Ch, Ff=131072,
               Opt=Array([String("red"), String("green"), String("blue")]), V=String("green")),
        widget([20, 320, 220, 390], T=String("fruit"), FT=Name.Ch,
               Opt=Array([String("apple"), String("pear"), String("plum")]), V=String("pear")),
        widget([20, 280, 40, 300], T=String("agree"), FT=Name.Btn, V=Name.Yes, AS=Name.Yes),
    ]
    radio = pdf.make_indirect(Dictionary(FT=Name.Btn, Ff=49152, T=String("size"), V=Name.L))
    kids = [widget([60, 280, 80, 300], Parent=radio, AS=Name.Off),
            widget([100, 280, 120, 300], Parent=radio, AS=Name.L)]
    radio.Kids = Array(kids)
    fields.append(radio)
    fields.append(widget([20, 240, 220, 260], T=String("password"), FT=Name.Tx, Ff=8192,
                         V=String("opened-secret")))
    annots = [f for f in fields if f.objgen != radio.objgen] + kids
    if orphan:
        fields.append(pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget,
                                                   T=String("orphan"), FT=Name.Tx,
                                                   V=String("lost"), Rect=[20, 200, 220, 220])))
    page.Annots = Array(annots)
    pdf.Root.AcroForm = Dictionary(Fields=Array(fields), NeedAppearances=True,
                                   DA=String("/Helv 0 Tf 0 g"),
                                   DR=Dictionary(Font=Dictionary(Helv=helv)))
    pdf.save(path)


def name_of(annot):
    if "/T" in annot:
        return str(annot.T)
    return str(annot.Parent.T) + "#" + str(annot.AS)[1:]


def field_of(annot):
    return annot if "/FT" in annot else annot.Parent


def check(path):
    pdf = pikepdf.open(path)
    need = pdf.Root.AcroForm.get("/NeedAppearances")
    print("need-appearances", "absent" if need is None else str(bool(need)).lower())
    for annot in pdf.pages[0].Annots:
        ap = "/AP" in annot and "/N" in annot.AP
        print("widget", name_of(annot), "ap", int(ap), "v", int("/V" in field_of(annot)))


def ink(path, pgm):
    data = open(pgm, "rb").read()
    parts = data.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    pixels = parts[4]
    pdf = pikepdf.open(path)
    page_height = float(pdf.pages[0].MediaBox[3])
    for annot in pdf.pages[0].Annots:
        left, bottom, right, top = [float(v) for v in annot.Rect]
        dark = 0
        for y in range(int(page_height - top), int(page_height - bottom)):
            row = y * width
            for x in range(int(left), int(right)):
                if 0 <= y < height and 0 <= x < width and pixels[row + x] < 128:
                    dark += 1
        print("ink", name_of(annot), dark)


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], len(sys.argv) > 3)
    elif sys.argv[1] == "check":
        check(sys.argv[2])
    else:
        ink(sys.argv[2], sys.argv[3])
