#!/usr/bin/python3
"""Writes fields.pdf, the Field tests' form (run from this folder with
Debian's python3-pikepdf): text fields plain, comb, password, file select,
multiline, with "Ff" inherited from a parent and one holding "12.50"; two
check boxes of one field; a radio group with "Opt"; an editable combo box;
a multi-select list box; a plain list box; a push button; a signature
field; "person.first" and "person.last"; a field named "Total.1"; a text
field whose format script clears delay on another object of its name; and
"CO" with two entries.
"""
import pikepdf
from pikepdf import Array, Dictionary, Name, String

pdf = pikepdf.new()
pdf.add_blank_page(page_size=(400, 800))
page = pdf.pages[0].obj
page.Annots = Array()
fields = Array()
y = [760]


def widget(parent=None, **entries):
    d = Dictionary(Type=Name.Annot, Subtype=Name.Widget,
                   Rect=Array([10, y[0], 150, y[0] + 18]), F=4, P=page,
                   DA=String("/Helv 10 Tf 0 g"))
    y[0] -= 20
    for k, v in entries.items():
        d[Name("/" + k)] = v
    if parent is not None:
        d.Parent = parent
    ref = pdf.make_indirect(d)
    page.Annots.append(ref)
    return ref


def field(name, ft, top=True, **entries):
    ref = widget(FT=Name(ft), T=String(name), **entries)
    if top:
        fields.append(ref)
    return ref


def onoff(on):
    ap = pdf.make_stream(b"", Type=Name.XObject, Subtype=Name.Form,
                         BBox=Array([0, 0, 140, 18]))
    return Dictionary(N=Dictionary({"/" + on: ap, "/Off": ap}))


field("amount", "/Tx", V=String("12.50"), DV=String("0"), TU=String("Amount"))
field("plain", "/Tx", V=String("abc"))
field("empty", "/Tx")
field("comb", "/Tx", Ff=0, MaxLen=5)
field("secret", "/Tx", Ff=8192)
field("upload", "/Tx", Ff=1048576)
field("notes", "/Tx", Ff=4096)
field("Total.1", "/Tx", V=String("7"))
# Its format script counts its runs and clears delay on another object of
# its own name, through the document the test keeps in "d".
field("fmt", "/Tx", AA=Dictionary(F=pdf.make_indirect(Dictionary(
    S=Name.JavaScript,
    JS=String('if (typeof d != "undefined") { runs++; d.getField("fmt").delay = false; }')))))
field("neg", "/Tx", V=String("-5"), AA=Dictionary(F=pdf.make_indirect(Dictionary(
    S=Name.JavaScript, JS=String('AFNumber_Format(2, 0, 1, 0, "", true);')))))
field("keyed", "/Tx", AA=Dictionary(K=pdf.make_indirect(Dictionary(
    S=Name.JavaScript,
    JS=String('console.println("K " + event.target.name + " " + event.target.type);')))))

# A parent holding "Ff" Password for its one kid.
parent = pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("inherit"), Ff=8192,
                                      Kids=Array()))
kid = widget(parent, T=String("kid"))
parent.Kids.append(kid)
fields.append(parent)

# person.first and person.last
person = pdf.make_indirect(Dictionary(T=String("person"), Kids=Array()))
for part in ("first", "last"):
    k = widget(person, FT=Name.Tx, T=String(part), V=String(part.upper()))
    person.Kids.append(k)
fields.append(person)

# Two check boxes of one field, the second on, exporting "1".
check = pdf.make_indirect(Dictionary(FT=Name.Btn, T=String("agree"), V=Name("/1"),
                                     Kids=Array()))
for on, state in (("1", "/1"), ("Yes", "/Off")):
    check.Kids.append(widget(check, AP=onoff(on), AS=Name(state)))
fields.append(check)

# A radio group with "Opt".
radio = pdf.make_indirect(Dictionary(FT=Name.Btn, T=String("size"), Ff=49152,
                                     V=Name("/1"), Opt=Array([String("S"), String("M")]),
                                     Kids=Array()))
for on, state in (("0", "/Off"), ("1", "/1")):
    radio.Kids.append(widget(radio, AP=onoff(on), AS=Name(state)))
fields.append(radio)

opts = Array([Array([String("a"), String("Apple")]), Array([String(""), String("First")]),
              Array([String("b"), String("Banana")]), String("c")])
field("combo", "/Ch", Ff=131072 | 262144, Opt=opts, V=String("a"))
field("multi", "/Ch", Ff=2097152, Opt=opts, V=Array([String("a"), String("")]),
      I=Array([0, 1]))
field("single", "/Ch", Opt=opts, V=String("b"), I=Array([2]))
field("push", "/Btn", Ff=65536)
field("sig", "/Sig")

acro = Dictionary(Fields=fields, DA=String("/Helv 0 Tf 0 g"),
                  DR=Dictionary(Font=Dictionary(Helv=pdf.make_indirect(Dictionary(
                      Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica,
                      Encoding=Name.WinAnsiEncoding)))),
                  CO=Array([fields[0], fields[1]]))
pdf.Root.AcroForm = pdf.make_indirect(acro)
pdf.save("fields.pdf")
# Copies without rights to change the form, and with form filling only
# (made with qpdf --encrypt, empty user password).
import subprocess
common = ["qpdf", "--encrypt", "", "owner", "256", "--annotate=n", "--modify-other=n",
          "--assemble=n"]
subprocess.run(common + ["--form=n", "--", "fields.pdf", "fields_locked.pdf"], check=True)
subprocess.run(common + ["--form=y", "--", "fields.pdf", "fields_fillonly.pdf"], check=True)
