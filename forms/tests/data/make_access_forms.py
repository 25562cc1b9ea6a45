#!/usr/bin/python3
"""Writes the field accessibility tests' fixture (run from this folder with
Debian's python3-pikepdf).

access.pdf: one page (300 x 400) holding
  push    a push button (alternate name "Press me"), button-up script
          "U:push";
  chk     a check box, off, button-up script "U:chk";
  grp     a radio group of two buttons (on states "a" and "b"), none on,
          each with button-up script "U:grp";
  pick    a combo box with options a, b, c ("Bee" the label of b); b chosen;
  ed      an editable combo box with options x, y; value x;
  multi   a multiple-selection list box with options o0, o1, o2; o0 and o2
          selected;
  txt     a text field "hello" with alternate name "Your name";
  pw      a password text field holding "s3cret";
  ro      a read-only text field "fixed";
  hid     a hidden text field "h";
  sig     a signature field;
  parent.kid  a text field "k" under the non-terminal field "parent".
"""
from pikepdf import Array, Dictionary, Name, String

from make_choicefiller_forms import states
from make_forms import FormBuilder, js


def access_pdf():
    b = FormBuilder()
    b.field("push", "/Btn", None, ff=0x10000, aa={"U": "U:push"},
            extra={"/TU": String("Press me"), "/MK": Dictionary(CA=String("Go"))})
    b.field("chk", "/Btn", "Off", aa={"U": "U:chk"},
            extra={"/AS": Name.Off, "/AP": states(b, "Yes")})
    grp = b.pdf.make_indirect(Dictionary(FT=Name.Btn, Ff=0xC000, T=String("grp"),
                                         V=Name.Off, Kids=Array()))
    page = b.page(0)
    x = 10
    for on in ["a", "b"]:
        kid = b.pdf.make_indirect(Dictionary(
            Type=Name.Annot, Subtype=Name.Widget, Parent=grp, P=page,
            Rect=Array([x, b.y, x + 14, b.y + 14]), F=4, MK=Dictionary(CA=String("l")),
            AP=states(b, on), AS=Name.Off, AA=Dictionary(U=js(b.pdf, "U:grp"))))
        grp.Kids.append(kid)
        page.Annots.append(kid)
        x += 20
    b.y -= 24
    b.fields.append(grp)
    b.field("pick", "/Ch", "b", ff=0x20000, opt=[("a", ""), ("b", "Bee"), ("c", "")],
            extra={"/I": Array([1])})
    b.field("ed", "/Ch", "x", ff=0x20000 | 0x40000, opt=[("x", ""), ("y", "")],
            extra={"/I": Array([0])})
    multi = b.field("multi", "/Ch", None, ff=0x200000,
                    opt=[("o0", ""), ("o1", ""), ("o2", "")],
                    extra={"/I": Array([0, 2])})
    multi.V = Array([String("o0"), String("o2")])
    b.field("txt", "/Tx", "hello", extra={"/TU": String("Your name")})
    b.field("pw", "/Tx", "s3cret", ff=0x2000)
    b.field("ro", "/Tx", "fixed", ff=1)
    b.field("hid", "/Tx", "h", extra={"/F": 2})
    b.field("sig", "/Sig", None)
    parent = b.pdf.make_indirect(Dictionary(T=String("parent"), Kids=Array()))
    kid = b.field("kid", "/Tx", "k", extra={"/Parent": parent})
    parent.Kids.append(kid)
    b.fields[-1] = parent
    b.save("access.pdf")


if __name__ == "__main__":
    access_pdf()
