#!/usr/bin/python3
"""Writes the form filler tests' fixture (run from this folder with Debian's
python3-pikepdf).

filler.pdf: one page (300 x 400) holding
  name     a text field whose widget carries every mouse and focus trigger
           and which has keystroke and validate scripts,
           scripts named after trigger and field ("E:name", "Fo:name" ...),
           which the tests' recording runtime acts out;
  close    a text field whose focus script ("Fo:close") the tests turn into
           one that closes the document;
  memo, memo_ro, memo_ds
           multi-line text fields whose normal appearance holds a line of
           text below its box; the second is read-only, the third
           do-not-scroll;
  check    a check box;  sig  a signature field;
  hidden   a text field with the Hidden annotation flag.
"""
import pikepdf
from pikepdf import Array, Dictionary, Name, Stream

from make_forms import FormBuilder

OVERFLOW = b"BT /Helv 10 Tf 2 6 Td (shown) Tj 0 -16 Td (below) Tj ET"


def overflow_ap(b):
    font = b.pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                          BaseFont=Name.Helvetica))
    stream = Stream(b.pdf, OVERFLOW)
    stream.Type = Name.XObject
    stream.Subtype = Name.Form
    stream.BBox = Array([0, 0, 140, 20])
    stream.Resources = Dictionary(Font=Dictionary(Helv=font))
    return Dictionary(N=b.pdf.make_indirect(stream))


def filler_pdf():
    b = FormBuilder()
    b.field("name", "/Tx", "", aa={t: "%s:name" % t for t in ("E", "X", "D", "U", "Fo", "Bl", "K", "V")})
    b.field("close", "/Tx", "", aa={"Fo": "Fo:close"})
    for name, ff in (("memo", 0x1000), ("memo_ro", 0x1000 | 1), ("memo_ds", 0x1000 | 0x800000)):
        ref = b.field(name, "/Tx", "shown below", ff=ff)
        ref.AP = overflow_ap(b)
    b.field("check", "/Btn", "Off")
    b.field("sig", "/Sig")
    ref = b.field("hidden", "/Tx", "")
    ref.F = 2
    b.save("filler.pdf")


if __name__ == "__main__":
    filler_pdf()
