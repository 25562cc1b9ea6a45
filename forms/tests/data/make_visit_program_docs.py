#!/usr/bin/python3
"""Writes the whole-program documents of the filling-by-user tests into the
folder given on the command line (Debian's python3-pikepdf; qpdf, when
present, generates the appearance streams of the "_ap" variants).

All pages are Letter (612 x 792); every field is drawn in Helv 10.

visit.pdf, visit_ap.pdf, visit_need.pdf: fields whose stored values the
edit would show otherwise than stored, one under the other from the top,
each 20 high at x 100 .. 400:
  long     MaxLen 3, "abcdef";
  comb     a comb of 5 cells, "1234567";
  rich     rich text, "Total due" with "RV" "<b>Total due</b>";
  cr       multi-line, "one\\rtwo";
  lf       multi-line, "one\\ntwo";
  tabbed   "a\\tb";
  single   single-line, "a\\rb";
  zip      MaxLen 5, empty (a script sets "12345-6789");
  combo    an editable combo box (options p, q), "a\tb".
visit.pdf has no appearance streams, visit_ap.pdf has those qpdf made,
visit_need.pdf has none and "NeedAppearances" true.

small.pdf: one text field 14 high, "tiny" (200 600 400 614).

tabs.pdf: five empty text fields f1 .. f5 from the top down, listed in
"Annots" as f3 f1 f5 f2 f4; the page has no "Tabs".

single.pdf: one text field "only" (100 700 300 720) whose validate script
logs "V|value" to the global array `log`. single2.pdf: two pages with one
such field each, "p1" and "p2".

kinds.pdf, kinds_ap.pdf: a field of every kind, one under the other from
the top: text "name", editable combo "city" (options Oslo, Rome), combo
"size" (options S, M, L, nothing chosen), list "pet" (options cat, dog,
eel, nothing selected), check box "agree" (off) and a radio group "tea"
of two buttons ("green", "black"; none on). kinds.pdf has no appearance
streams (the radio buttons' values come from "Opt"); kinds_ap.pdf has
qpdf's for text and choice fields and states for the buttons.
"""
import os
import shutil
import subprocess
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

LOG = 'if (typeof log == "undefined") log = [];'
VALIDATE = LOG + 'log.push("V|" + event.value);'


class Form:
    def __init__(self, pages=1):
        self.pdf = pikepdf.new()
        for _ in range(pages):
            self.pdf.add_blank_page(page_size=(612, 792))
        self.helv = self.pdf.make_indirect(Dictionary(
            Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica,
            Encoding=Name.WinAnsiEncoding))
        self.fields = Array()
        self.annots = [Array() for _ in range(pages)]

    def widget(self, rect, page=0, **entries):
        d = Dictionary(Type=Name.Annot, Subtype=Name.Widget, Rect=Array(rect),
                       F=4, P=self.pdf.pages[page].obj)
        for key, value in entries.items():
            d["/" + key] = value
        return d

    def add(self, d, page=0, field=True):
        ref = self.pdf.make_indirect(d)
        self.annots[page].append(ref)
        if field:
            self.fields.append(ref)
        return ref

    def text(self, name, rect, value="", ff=0, page=0, **entries):
        d = self.widget(rect, page, FT=Name.Tx, T=String(name),
                        DA=String("/Helv 10 Tf 0 g"), V=String(value), **entries)
        if ff:
            d.Ff = ff
        return self.add(d, page)

    def js(self, text):
        return self.pdf.make_indirect(Dictionary(S=Name.JavaScript, JS=String(text)))

    def save(self, path, need=False, order=None):
        for page, annots in zip(self.pdf.pages, self.annots):
            page.obj.Annots = Array([annots[i] for i in order]) if order else annots
        acro = Dictionary(Fields=self.fields, DA=String("/Helv 0 Tf 0 g"),
                          DR=Dictionary(Font=Dictionary(Helv=self.helv)))
        if need:
            acro.NeedAppearances = True
        self.pdf.Root.AcroForm = acro
        self.pdf.save(path, static_id=True)


def with_appearances(source, target):
    """qpdf's appearance streams for the text and choice fields of source,
    or nothing without qpdf."""
    if not shutil.which("qpdf"):
        return
    pdf = pikepdf.open(source)
    pdf.Root.AcroForm.NeedAppearances = True
    staged = target + ".need"
    pdf.save(staged, static_id=True)
    subprocess.run(["qpdf", "--generate-appearances", "--static-id", staged, target],
                   check=False)
    os.remove(staged)


def rows(count, top=700, step=40, height=20):
    return [[100, top - i * step, 400, top - i * step + height] for i in range(count)]


def visit(folder):
    values = [("long", "abcdef", 0, {"MaxLen": 3}),
              ("comb", "1234567", 0x1000000, {"MaxLen": 5}),
              ("rich", "Total due", 0x2000000, {"RV": String("<b>Total due</b>")}),
              ("cr", "one\rtwo", 0x1000, {}),
              ("lf", "one\ntwo", 0x1000, {}),
              ("tabbed", "a\tb", 0, {}),
              ("single", "a\rb", 0, {}),
              ("zip", "", 0, {"MaxLen": 5})]
    for name, need in (("visit.pdf", False), ("visit_need.pdf", True)):
        form = Form()
        boxes = rows(len(values) + 1)
        for (field, value, ff, extra), rect in zip(values, boxes):
            form.text(field, rect, value, ff, **extra)
        form.add(form.widget(boxes[-1], FT=Name.Ch, T=String("combo"), Ff=0x20000 | 0x40000,
                             Opt=Array([String("p"), String("q")]), V=String("a\tb"),
                             DA=String("/Helv 10 Tf 0 g")))
        form.save(os.path.join(folder, name), need=need)
    with_appearances(os.path.join(folder, "visit.pdf"), os.path.join(folder, "visit_ap.pdf"))


def small(folder):
    form = Form()
    form.text("tiny", [200, 600, 400, 614])
    form.save(os.path.join(folder, "small.pdf"))


def tabs(folder):
    form = Form()
    for i, rect in enumerate(rows(5)):
        form.text("f%d" % (i + 1), rect)
    form.save(os.path.join(folder, "tabs.pdf"), order=[2, 0, 4, 1, 3])


def single(folder):
    form = Form()
    form.text("only", [100, 700, 300, 720], AA=Dictionary(V=form.js(VALIDATE)))
    form.save(os.path.join(folder, "single.pdf"))
    form = Form(pages=2)
    for page in range(2):
        form.text("p%d" % (page + 1), [100, 700, 300, 720], page=page,
                  AA=Dictionary(V=form.js(VALIDATE)))
    form.save(os.path.join(folder, "single2.pdf"))


def states(form, on, circle=False):
    """Normal appearances of a button's on state and "Off"."""
    mark = b"0 g 4 4 12 12 re f" if not circle else b"0 g 7 7 6 6 re f"
    box = b"0 G 1 w 0.5 0.5 19 19 re S "
    return Dictionary(N=Dictionary({"/" + on: form.pdf.make_stream(box + mark),
                                    "/Off": form.pdf.make_stream(box)}))


def kinds(folder):
    for name, ap in (("kinds.pdf", False), ("kinds_ap.pdf", True)):
        form = Form()
        r = rows(6, step=50)
        form.text("name", r[0])
        choice = dict(FT=Name.Ch, DA=String("/Helv 10 Tf 0 g"))
        form.add(form.widget(r[1], T=String("city"), Ff=0x20000 | 0x40000,
                             Opt=Array([String("Oslo"), String("Rome")]), V=String(""),
                             **choice))
        form.add(form.widget(r[2], T=String("size"), Ff=0x20000,
                             Opt=Array([String("S"), String("M"), String("L")]), **choice))
        pet = r[3][:]
        pet[1] -= 30  # three rows of the list
        form.add(form.widget(pet, T=String("pet"),
                             Opt=Array([String("cat"), String("dog"), String("eel")]),
                             **choice))
        box = [100, r[4][1], 120, r[4][1] + 20]
        agree = form.widget(box, FT=Name.Btn, T=String("agree"), V=Name.Off, AS=Name.Off,
                            MK=Dictionary(CA=String("4")))
        if ap:
            agree.AP = states(form, "Yes")
        form.add(agree)
        group = form.pdf.make_indirect(Dictionary(FT=Name.Btn, T=String("tea"), Ff=0xC000,
                                                  V=Name.Off, Kids=Array()))
        if not ap:
            # Without appearances the buttons' export values come from
            # "Opt", their states being their indices.
            group.Opt = Array([String("green"), String("black")])
        for i, on in enumerate(("green", "black")):
            x = 100 + i * 60
            kid = form.widget([x, r[5][1], x + 20, r[5][1] + 20], Parent=group, AS=Name.Off,
                              MK=Dictionary(CA=String("l")))
            if ap:
                kid.AP = states(form, on, circle=True)
            group.Kids.append(form.add(kid, field=False))
        form.fields.append(group)
        path = os.path.join(folder, name)
        form.save(path)
        if ap:
            with_appearances(path, path + ".tmp")
            if os.path.exists(path + ".tmp"):
                os.replace(path + ".tmp", path)
            else:
                os.remove(path)


def main(folder):
    visit(folder)
    small(folder)
    tabs(folder)
    single(folder)
    kinds(folder)


if __name__ == "__main__":
    main(sys.argv[1])
