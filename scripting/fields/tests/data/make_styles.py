#!/usr/bin/python3
"""Writes styles.pdf, the form of the Field tests for widget appearance,
placement and button properties (run from this folder with Debian's
python3-pikepdf). Three pages: the first with a box from 0, the second
with a MediaBox offset to [100 100 500 700], the third carrying the second
widget of "two".

Fields: "txt" (a value, gray DA, no "MK"), "rgbtxt" (RGB DA, "MK" with a
gray black "BG", a "BC" and "R" 90, "Q" 3), "cmyktxt" (CMYK DA, a
"Border" array), "two" (a widget on pages 1 and 3, "BS" dashed width 3 on
the first), "inv" (Invisible and Print), "push" (a push button without
"MK" or "H"), "pushif" (a push button with "IF", "TP" and "H" /P),
"check" (two check boxes captioned "n" and none), "radio" (two radio
buttons captioned "l"), "combo" (a combo box), "neg" (a text field
formatted as a number, negatives in red), "offset" (on the second page);
"DR" holds Helvetica only.
"""
import pikepdf
from pikepdf import Array, Dictionary, Name, String

pdf = pikepdf.new()
for box in ([0, 0, 400, 800], [100, 100, 500, 700], [0, 0, 400, 800]):
    pdf.add_blank_page(page_size=(400, 800))
    p = pdf.pages[-1].obj
    p.MediaBox = Array(box)
    p.Annots = Array()
pages = [p.obj for p in pdf.pages]
pages[0].CropBox = Array([0, 0, 400, 800])
fields = Array()
helv = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                    BaseFont=Name.Helvetica,
                                    Encoding=Name.WinAnsiEncoding))


def widget(page, rect, parent=None, **entries):
    d = Dictionary(Type=Name.Annot, Subtype=Name.Widget, Rect=Array(rect), F=4,
                   P=pages[page])
    for k, v in entries.items():
        d[Name("/" + k)] = v
    if parent is not None:
        d.Parent = parent
    ref = pdf.make_indirect(d)
    pages[page].Annots.append(ref)
    return ref


def field(name, ft, rect, page=0, **entries):
    ref = widget(page, rect, FT=Name(ft), T=String(name), **entries)
    fields.append(ref)
    return ref


def parent(name, ft, **entries):
    d = Dictionary(FT=Name(ft), T=String(name), Kids=Array())
    for k, v in entries.items():
        d[Name("/" + k)] = v
    ref = pdf.make_indirect(d)
    fields.append(ref)
    return ref


def onoff(on):
    ap = pdf.make_stream(b"", Type=Name.XObject, Subtype=Name.Form,
                         BBox=Array([0, 0, 20, 20]))
    return Dictionary(N=Dictionary({"/" + on: ap, "/Off": ap}))


field("txt", "/Tx", [20, 740, 200, 770], V=String("Hello"),
      DA=String("/Helv 12 Tf 0 g"))
field("rgbtxt", "/Tx", [20, 700, 200, 730], V=String("Red"),
      DA=String("/Helv 12 Tf 1 0 0 rg"), Q=3,
      MK=Dictionary(BG=Array([0]), BC=Array([0, 0, 1]), R=90))
field("cmyktxt", "/Tx", [20, 660, 200, 690], DA=String("/Helv 9 Tf 0 0 0 1 k"),
      Border=Array([0, 0, 2]))
two = parent("two", "/Tx", DA=String("/Helv 10 Tf 0 g"))
two.Kids.append(widget(0, [20, 620, 200, 650], two,
                       BS=Dictionary(W=3, S=Name.D)))
two.Kids.append(widget(2, [20, 620, 200, 650], two))
field("inv", "/Tx", [20, 580, 200, 610], F=5, DA=String("/Helv 10 Tf 0 g"))
field("push", "/Btn", [20, 540, 120, 570], Ff=65536, DA=String("/Helv 10 Tf 0 g"))
field("pushif", "/Btn", [140, 540, 240, 570], Ff=65536, H=Name.P,
      DA=String("/Helv 10 Tf 0 g"),
      MK=Dictionary(CA=String("Go"), TP=2,
                    IF=Dictionary(SW=Name.B, S=Name.A, A=Array([0.25, 0.75]),
                                  FB=True)))
check = parent("check", "/Btn", V=Name.Yes)
check.Kids.append(widget(0, [20, 500, 40, 520], check, AP=onoff("Yes"),
                         AS=Name.Yes, DA=String("/ZaDb 0 Tf 0 g"),
                         MK=Dictionary(CA=String("n"))))
check.Kids.append(widget(0, [60, 500, 80, 520], check, AP=onoff("On"),
                         AS=Name.Off, DA=String("/ZaDb 0 Tf 0 g")))
radio = parent("radio", "/Btn", Ff=49152, V=Name.a)
radio.Kids.append(widget(0, [20, 460, 40, 480], radio, AP=onoff("a"), AS=Name.a,
                         DA=String("/ZaDb 0 Tf 0 g"), MK=Dictionary(CA=String("l"))))
radio.Kids.append(widget(0, [60, 460, 80, 480], radio, AP=onoff("b"), AS=Name.Off,
                         DA=String("/ZaDb 0 Tf 0 g"), MK=Dictionary(CA=String("l"))))
field("combo", "/Ch", [20, 420, 200, 450], Ff=131072,
      Opt=Array([String("x"), String("y")]), V=String("x"),
      DA=String("/Helv 10 Tf 0 g"))
field("neg", "/Tx", [20, 380, 200, 410], DA=String("/Helv 12 Tf 0 g"),
      AA=Dictionary(F=pdf.make_indirect(Dictionary(
          S=Name.JavaScript, JS=String('AFNumber_Format(2, 0, 1, 0, "", false);')))))
field("offset", "/Tx", [150, 600, 300, 630], page=1, V=String("Off page"),
      DA=String("/Helv 10 Tf 0 g"))

pdf.Root.AcroForm = Dictionary(Fields=fields, DA=String("/Helv 0 Tf 0 g"),
                               DR=Dictionary(Font=Dictionary(Helv=helv)))
pdf.save("styles.pdf", static_id=True,
         object_stream_mode=pikepdf.ObjectStreamMode.disable, qdf=True)
