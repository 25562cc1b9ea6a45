#!/usr/bin/python3
"""Writes the whole-form fixture of the widget appearance tests: every field
type on one page, text fields with every border style in gray, RGB and CMYK,
five rotations, comb, password, multi-line and rich-text fields, list boxes
with a top index and several selections, push buttons with an icon in every
caption position, a check box in every check style, a radio group and a
signature field. No field has an appearance yet; NeedAppearances is set so
that other tools generate theirs.

Usage: make_widget_forms.py OUT.pdf"""
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

pdf = pikepdf.new()
page = pdf.add_blank_page(page_size=(612, 792))
helv = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica,
                                    Encoding=Name.WinAnsiEncoding))
icon = pdf.make_stream(b"0 0 1 rg 0 0 10 10 re f\n1 1 0 rg 3 3 4 4 re f\n")
icon.Type = Name.XObject
icon.Subtype = Name.Form
icon.BBox = Array([0, 0, 10, 10])

fields = Array()
annots = Array()
COLOURS = {"gray": [0.2], "rgb": [0.8, 0.1, 0.1], "cmyk": [0.9, 0.2, 0.0, 0.1]}
BACKGROUNDS = {"gray": [0.9], "rgb": [0.85, 0.92, 1.0], "cmyk": [0.0, 0.0, 0.2, 0.0]}


def widget(name, rect, **entries):
    d = Dictionary(Type=Name.Annot, Subtype=Name.Widget, T=String(name), Rect=Array(rect),
                   P=page.obj, F=4)
    for key, value in entries.items():
        d[Name("/" + key)] = value
    ref = pdf.make_indirect(d)
    fields.append(ref)
    annots.append(ref)
    return ref


def mk(**entries):
    d = Dictionary()
    for key, value in entries.items():
        d[Name("/" + key)] = value
    return d


y = 750
x = 20
for style in ["S", "D", "B", "I", "U"]:
    x = 20
    for space in ["gray", "rgb", "cmyk"]:
        widget("text_%s_%s" % (style, space), [x, y, x + 120, y + 22], FT=Name.Tx,
               V=String("Word%s%s" % (style, space[0].upper())),
               DA=String("/Helv 0 Tf 0 g"), Q=1,
               BS=mk(S=Name("/" + style), W=1),
               MK=mk(BC=Array(COLOURS[space]), BG=Array(BACKGROUNDS[space])))
        x += 140
    y -= 30

# Rotations: the widget rectangles of 90 and 270 are tall.
x = 20
y = 560
for rotation in [0, 90, 180, 270, -90]:
    tall = rotation % 180 != 0
    rect = [x, y, x + 24, y + 100] if tall else [x, y + 40, x + 100, y + 62]
    widget("turn_%d" % rotation, rect, FT=Name.Tx, V=String("Turn%d" % abs(rotation)),
           DA=String("/Helv 10 Tf 0 0 1 rg"), MK=mk(R=rotation, BC=Array([0])))
    x += 110 if not tall else 40

y = 420
widget("comb", [20, y, 200, y + 22], FT=Name.Tx, Ff=1 << 24, MaxLen=6, V=String("ABCDEF"),
       DA=String("/Helv 0 Tf 0 g"), BS=mk(S=Name.S, W=1), MK=mk(BC=Array([0])))
widget("password", [220, y, 340, y + 22], FT=Name.Tx, Ff=1 << 13, V=String("secret"),
       DA=String("/Helv 10 Tf 0 g"), MK=mk(BC=Array([0])))
widget("multi", [360, y - 30, 480, y + 22], FT=Name.Tx, Ff=1 << 12,
       V=String("First line\rSecond line"), DA=String("/Helv 10 Tf 0 g"), MK=mk(BC=Array([0])))
widget("rich", [500, y, 600, y + 22], FT=Name.Tx, Ff=1 << 25, V=String("Rich"),
       DA=String("/Helv 10 Tf 0 g"),
       MK=mk(BC=Array([0])))

y = 330
options = Array([String(s) for s in ["Apple", "Banana", "Cherry", "Date", "Elder", "Fig"]])
widget("combo", [20, y, 160, y + 22], FT=Name.Ch, Ff=1 << 17, Opt=options, V=String("Banana"),
       DA=String("/Helv 10 Tf 0 g"), MK=mk(BC=Array([0]), BG=Array([1])))
widget("list", [180, y - 50, 300, y + 22], FT=Name.Ch, Ff=1 << 21, Opt=options, TI=1,
       I=Array([2, 3]), V=Array([String("Cherry"), String("Date")]),
       DA=String("/Helv 10 Tf 0 g"), MK=mk(BC=Array([0])))

y = 220
x = 20
for tp in range(7):
    widget("push_tp%d" % tp, [x, y, x + 76, y + 50], FT=Name.Btn, Ff=1 << 16, H=Name.P,
           DA=String("/Helv 8 Tf 0 g"),
           MK=mk(CA=String("Go%d" % tp), TP=tp, I=icon, BG=Array([0.8]), BC=Array([0])),
           BS=mk(S=Name.B, W=1))
    x += 84

y = 150
x = 20
for caption in ["4", "l", "8", "u", "n", "H"]:
    widget("check_%s" % caption, [x, y, x + 24, y + 24], FT=Name.Btn, V=Name.Yes, AS=Name.Yes,
           DA=String("0 0 1 rg"), MK=mk(CA=String(caption), BC=Array([0]), BG=Array([1])),
           AP=mk(N=mk(Yes=pdf.make_stream(b""))))
    x += 40

radio = pdf.make_indirect(Dictionary(FT=Name.Btn, Ff=(1 << 15) | (1 << 14), T=String("radio"),
                                     V=Name("/b"), Kids=Array()))
fields.append(radio)
for i, state in enumerate(["a", "b", "c"]):
    kid = pdf.make_indirect(Dictionary(
        Type=Name.Annot, Subtype=Name.Widget, Parent=radio, P=page.obj, F=4,
        Rect=Array([300 + 40 * i, 150, 324 + 40 * i, 174]),
        AS=Name("/" + state) if state == "b" else Name.Off,
        MK=mk(BC=Array([0]), BG=Array([1])), DA=String("0 0.5 0 rg"),
        AP=mk(N=Dictionary({"/" + state: pdf.make_stream(b"")}))))
    radio.Kids.append(kid)
    annots.append(kid)

widget("signature", [480, 140, 600, 180], FT=Name.Sig, MK=mk(BC=Array([0]), BG=Array([0.95])),
       BS=mk(S=Name.I, W=1))

page.Annots = annots
pdf.Root.AcroForm = Dictionary(Fields=fields, DA=String("/Helv 0 Tf 0 g"), NeedAppearances=True,
                               DR=Dictionary(Font=Dictionary(Helv=helv)))
pdf.save(sys.argv[1], static_id=True)
