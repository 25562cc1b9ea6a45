#!/usr/bin/python3
"""Writes the choice and button filler tests' fixture (run from this folder
with Debian's python3-pikepdf).

choices.pdf: one page (300 x 400) holding
  pick     a combo box with options a, b, c; b chosen;
  ed       an editable combo box with options x ("Ex"), y ("Why"); value x;
  cosc     a combo box with CommitOnSelChange, options p, q, nothing chosen;
  single   a list box with options one, two, three; two selected;
  multi    a multiple-selection list box with options m0 .. m5; m0 and m2
           selected ("I" [0 2]), top item 1 ("TI"), automatic font size;
  empty    a list box with options e0, e1 and nothing selected;
  pinv, pout, ppush, pnone
           push buttons in highlighting modes invert, outline (border
           width 3), push (with rollover and down appearances) and none;
           pinv's button-up script is "U:pinv", pnone's button-up action
           resets the form;
  chk      a check box, off;
  grp      a radio group of two buttons (on states "a" and "b"), none on;
  grpopt   a radio group with "Opt" whose second button is on;
  low      a combo box at the foot of the page (160 10 290 30), options
           l0, l1, l2; l0 chosen: its list has room only above it.
"""
import pikepdf
from pikepdf import Array, Dictionary, Name, String

from make_forms import FormBuilder, js


def states(b, on):
    return Dictionary(N=Dictionary({"/" + on: b.pdf.make_stream(b"0 g 2 2 10 10 re f"),
                                    "/Off": b.pdf.make_stream(b"")}))


def radio_group(b, name, ons, checked=None, opt=None):
    parent = Dictionary(FT=Name.Btn, Ff=0xC000, T=String(name), Kids=Array())
    parent.V = Name("/" + checked) if checked else Name.Off
    if opt:
        parent.Opt = Array([String(o) for o in opt])
    parent = b.pdf.make_indirect(parent)
    page = b.page(0)
    x = 10
    for on in ons:
        kid = Dictionary(Type=Name.Annot, Subtype=Name.Widget, Parent=parent, P=page,
                         Rect=Array([x, b.y, x + 14, b.y + 14]), F=4,
                         MK=Dictionary(CA=String("l")), AP=states(b, on),
                         AS=Name("/" + on) if on == checked else Name.Off)
        kid = b.pdf.make_indirect(kid)
        parent.Kids.append(kid)
        page.Annots.append(kid)
        x += 20
    b.y -= 24
    b.fields.append(parent)


def push(b, name, mode, aa=None, extra=None):
    fields = {"/H": Name("/" + mode), "/MK": Dictionary(CA=String(name))}
    fields.update(extra or {})
    return b.field(name, "/Btn", None, ff=0x10000, aa=aa, extra=fields)


def choices_pdf():
    b = FormBuilder()
    b.field("pick", "/Ch", "b", ff=0x20000, opt=[("a", ""), ("b", ""), ("c", "")],
            extra={"/I": Array([1])})
    b.field("ed", "/Ch", "x", ff=0x20000 | 0x40000, opt=[("x", "Ex"), ("y", "Why")],
            extra={"/I": Array([0])})
    b.field("cosc", "/Ch", None, ff=0x20000 | 0x4000000, opt=[("p", ""), ("q", "")])
    b.field("single", "/Ch", "two", opt=[("one", ""), ("two", ""), ("three", "")],
            extra={"/I": Array([1])})
    multi = b.field("multi", "/Ch", None, ff=0x200000,
                    opt=[("m%d" % i, "") for i in range(6)],
                    extra={"/I": Array([0, 2]), "/TI": 1, "/DA": String("/Helv 0 Tf 0 g")})
    multi.V = Array([String("m0"), String("m2")])
    b.field("empty", "/Ch", None, opt=[("e0", ""), ("e1", "")])
    push(b, "pinv", "I", aa={"U": "U:pinv"})
    push(b, "pout", "O", extra={"/BS": Dictionary(W=3, S=Name.S)})
    push(b, "ppush", "P", extra={"/AP": Dictionary(
        N=b.pdf.make_stream(b"1 g 0 0 140 20 re f"),
        R=b.pdf.make_stream(b"0 0 1 rg 0 0 140 20 re f"),
        D=b.pdf.make_stream(b"1 0 0 rg 0 0 140 20 re f"))})
    push(b, "pnone", "N", extra={"/AA": Dictionary(
        U=b.pdf.make_indirect(Dictionary(S=Name.ResetForm)))})
    b.field("chk", "/Btn", "Off", extra={"/AS": Name.Off, "/AP": states(b, "Yes")})
    radio_group(b, "grp", ["a", "b"])
    radio_group(b, "grpopt", ["0", "1"], checked="1", opt=["left", "right"])
    b.field("low", "/Ch", "l0", ff=0x20000, opt=[("l0", ""), ("l1", ""), ("l2", "")],
            extra={"/I": Array([0]), "/Rect": Array([160, 10, 290, 30])})
    b.save("choices.pdf")


if __name__ == "__main__":
    choices_pdf()
