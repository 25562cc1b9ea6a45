#!/usr/bin/python3
"""Writes the text field filler tests' fixture (run from this folder with
Debian's python3-pikepdf).

textfiller.pdf: one page (300 x 400) of text fields, each 140 x 20 unless
said otherwise:
  Name      keystroke, validate and format scripts ("K:Name", "V:Name",
            "F:Name") that the tests' recording runtime acts out, and the
            tooltip "Your name";
  PersonalData.Address
            a kid "Address" of the field "PersonalData" (a 20-character
            full name);
  memo      multi-line, 40 tall beside the others, so that two lines of
            its 10-point text fit whatever font metrics the process has;  comb  comb with MaxLen 5 and "K:comb";  max  MaxLen 3;
  nospell   do-not-spell-check;  pw  password;  right  quadding 2;
  ro        read-only;  bevel  beveled border of width 1 with MK BG and
            BC;  rot90 and rotm90  rotated by 90 and -90 (60 x 20).
"""
from pikepdf import Array, Dictionary, Name, String

from make_forms import FormBuilder


def textfiller_pdf():
    b = FormBuilder()
    b.field("Name", "/Tx", "old", aa={"K": "K:Name", "V": "V:Name", "F": "F:Name"},
            extra={"/TU": String("Your name")})
    kid = b.field("Address", "/Tx", "")
    del kid["/FT"]
    del kid["/T"]
    parent = b.pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("PersonalData"),
                                            Kids=Array([kid])))
    kid.T = String("Address")
    kid.Parent = parent
    b.fields[len(b.fields) - 1] = parent
    memo = b.field("memo", "/Tx", "", ff=0x1000)
    memo.Rect = Array([155, 292, 295, 332])
    b.field("comb", "/Tx", "", ff=0x1000000, aa={"K": "K:comb"}, extra={"/MaxLen": 5})
    b.field("max", "/Tx", "", extra={"/MaxLen": 3})
    b.field("nospell", "/Tx", "", ff=0x400000)
    b.field("pw", "/Tx", "", ff=0x2000)
    b.field("right", "/Tx", "", extra={"/Q": 2})
    b.field("ro", "/Tx", "fixed", ff=1)
    b.field("bevel", "/Tx", "", extra={
        "/BS": Dictionary(W=1, S=Name.B),
        "/MK": Dictionary(BG=Array([1, 0, 0]), BC=Array([0, 0, 1]))})
    r90 = b.field("rot90", "/Tx", "", extra={"/MK": Dictionary(R=90)})
    r90.Rect = Array([10, 40, 30, 100])
    rm90 = b.field("rotm90", "/Tx", "", extra={"/MK": Dictionary(R=-90)})
    rm90.Rect = Array([40, 40, 60, 100])
    b.save("textfiller.pdf")


if __name__ == "__main__":
    textfiller_pdf()
