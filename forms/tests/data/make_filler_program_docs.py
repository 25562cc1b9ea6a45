#!/usr/bin/python3
"""Writes the form filler's whole-program documents into the folder given
on the command line (Debian's python3-pikepdf).

fill.pdf: one page (300 x 400) with
  Name   a text field whose keystroke script logs every event and refuses
         digits while typing, whose validate script logs and refuses the
         value "bad", and whose format script prefixes "#";
  Total  a text field with a calculate script that logs the run.
Every script appends "TRIGGER|..." to the global array `log`, which the
console prints.

overflow.pdf: one page (300 x 400) with two multi-line text fields whose
normal appearance holds a line of text below its box: "memo" (at
20 300 220 340) and, do-not-scroll, "fixed" (at 20 200 220 240).

turned.pdf: one page (300 x 400) with two empty text fields turned by
"MK" "R": "up" by 90 (at 230 200 260 380) and "down" by -90 (at
265 200 295 380).

spell.pdf: one page (300 x 400) with two empty text fields of one size:
"plain" (at 20 330 220 360) and "nospell" (at 20 280 220 310), flagged
do-not-spell-check.

chain.pdf: one page (300 x 400) with three text fields: "Amount" (at
20 330 220 360), "Double" calculated as twice the amount and "Triple" as
the double plus the amount, in that calculation order; both calculate
scripts reach the other fields through `this`.

kinds.pdf: one page (300 x 400) with one text field of every kind whose
open edit is compared with its saved appearance: "single" (at 20 340 220
365), "multi" (multi-line, at 20 250 220 320), "comb" (MaxLen 5, at 20 200
220 225), "right" (right-aligned, at 20 150 220 175), "up" turned by 90 (at
230 200 260 380) and "down" turned by -90 (at 265 200 295 380). All are
flagged do-not-spell-check: spelling marks belong to the open edit only.

blue.pdf: one page (300 x 400) with one text field "blue" (at 20 300 280
340) whose text "Hello blue" is drawn in blue ("/Helv 18 Tf 0 0 1 rg")
and that has no appearance of its own.
"""
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, Stream, String

LOG = 'if (typeof log == "undefined") log = [];'
KEYSTROKE = LOG + (
    'log.push("K|" + event.change + "|" + event.commitKey + "|" + event.willCommit + "|" +'
    ' event.value + "|" + event.selStart + "|" + event.selEnd);'
    'if (!event.willCommit && /[0-9]/.test(event.change)) event.rc = false;')
VALIDATE = LOG + 'log.push("V|" + event.value); if (event.value == "bad") event.rc = false;'
FORMAT = LOG + 'log.push("F|" + event.value); event.value = "#" + event.value;'
CALCULATE = LOG + 'log.push("C|Total");'


def js(pdf, text):
    return pdf.make_indirect(Dictionary(S=Name.JavaScript, JS=String(text)))


class ProgramForm:
    """A new document of one 300 x 400 page with Helvetica as the form's
    font, its text fields drawn in Helv 12 and empty unless given a value."""

    def __init__(self):
        self.pdf = pikepdf.new()
        self.pdf.add_blank_page(page_size=(300, 400))
        self.page = self.pdf.pages[0].obj
        self.helv = self.pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                                      BaseFont=Name.Helvetica,
                                                      Encoding=Name.WinAnsiEncoding))
        self.annots = Array()
        self.fields = Array()

    def text_field(self, name, rect, ff=0, value="", extra=None):
        d = Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name.Tx, T=String(name),
                       Rect=Array(rect), DA=String("/Helv 12 Tf 0 g"), F=4,
                       V=String(value), P=self.page)
        if ff:
            d.Ff = ff
        for key, entry in (extra or {}).items():
            d[key] = entry
        ref = self.pdf.make_indirect(d)
        self.annots.append(ref)
        self.fields.append(ref)
        return ref

    def save(self, path, co=None):
        self.page.Annots = self.annots
        acro = Dictionary(Fields=self.fields, DA=String("/Helv 0 Tf 0 g"),
                          DR=Dictionary(Font=Dictionary(Helv=self.helv)))
        if co is not None:
            acro.CO = Array(co)
        self.pdf.Root.AcroForm = acro
        self.pdf.save(path, static_id=True)


def main(folder):
    form = ProgramForm()
    pdf = form.pdf

    def field(name, rect, aa):
        return form.text_field(name, rect, extra={
            "/AA": Dictionary({k: js(pdf, v) for k, v in aa.items()}),
            "/MK": Dictionary(BC=Array([0, 0, 0]))})

    field("Name", [20, 330, 220, 360], {"/K": KEYSTROKE, "/V": VALIDATE, "/F": FORMAT})
    total = field("Total", [20, 280, 220, 310], {"/C": CALCULATE})
    form.save(folder + "/fill.pdf", co=[total])


def overflow(folder):
    form = ProgramForm()
    for name, rect, ff in (("memo", [20, 300, 220, 340], 0x1000),
                           ("fixed", [20, 200, 220, 240], 0x1000 | 0x800000)):
        ap = Stream(form.pdf, b"BT /Helv 12 Tf 2 26 Td (one) Tj 0 -14 Td (two) Tj "
                              b"0 -14 Td (three) Tj 0 -14 Td (four) Tj ET")
        ap.Type = Name.XObject
        ap.Subtype = Name.Form
        ap.BBox = Array([0, 0, 200, 40])
        ap.Resources = Dictionary(Font=Dictionary(Helv=form.helv))
        form.text_field(name, rect, ff=ff, value="one\rtwo\rthree\rfour",
                        extra={"/AP": Dictionary(N=form.pdf.make_indirect(ap))})
    form.save(folder + "/overflow.pdf")


def turned(folder):
    form = ProgramForm()
    for name, rect, rotate in (("up", [230, 200, 260, 380], 90),
                               ("down", [265, 200, 295, 380], -90)):
        form.text_field(name, rect, extra={"/MK": Dictionary(BC=Array([0, 0, 0]), R=rotate)})
    form.save(folder + "/turned.pdf")


def spell(folder):
    form = ProgramForm()
    for name, rect, ff in (("plain", [20, 330, 220, 360], 0),
                           ("nospell", [20, 280, 220, 310], 0x400000)):
        form.text_field(name, rect, ff=ff, extra={"/MK": Dictionary(BC=Array([0, 0, 0]))})
    form.save(folder + "/spell.pdf")


def kinds(folder):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(300, 400))
    page = pdf.pages[0].obj
    helv = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                        BaseFont=Name.Helvetica,
                                        Encoding=Name.WinAnsiEncoding))
    nospell, multiline, comb = 0x400000, 0x1000, 0x1000000
    fields = []
    for name, rect, rotate, ff, extra in (
            ("single", [20, 340, 220, 365], 0, nospell, {}),
            ("multi", [20, 250, 220, 320], 0, nospell | multiline, {}),
            ("comb", [20, 200, 220, 225], 0, nospell | comb, {"/MaxLen": 5}),
            ("right", [20, 150, 220, 175], 0, nospell, {"/Q": 2}),
            ("up", [230, 200, 260, 380], 90, nospell, {}),
            ("down", [265, 200, 295, 380], -90, nospell, {})):
        d = Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name.Tx, T=String(name),
                       Rect=Array(rect), DA=String("/Helv 12 Tf 0 g"), F=4, V=String(""),
                       Ff=ff, P=page, MK=Dictionary(BC=Array([0, 0, 0]), R=rotate))
        for key, value in extra.items():
            d[key] = value
        fields.append(pdf.make_indirect(d))
    page.Annots = Array(fields)
    pdf.Root.AcroForm = Dictionary(Fields=Array(fields), DA=String("/Helv 0 Tf 0 g"),
                                   DR=Dictionary(Font=Dictionary(Helv=helv)))
    pdf.save(folder + "/kinds.pdf", static_id=True)


def chain(folder):
    form = ProgramForm()
    pdf = form.pdf

    def calculated(name, rect, script):
        return form.text_field(name, rect, extra={"/AA": Dictionary(C=js(pdf, script))})

    form.text_field("Amount", [20, 330, 220, 360])
    double = calculated("Double", [20, 280, 220, 310],
                        'event.value = this.getField("Amount").value * 2;')
    triple = calculated("Triple", [20, 230, 220, 260],
                        'event.value = this.getField("Double").value +'
                        ' this.getField("Amount").value;')
    form.save(folder + "/chain.pdf", co=[double, triple])


def blue(folder):
    form = ProgramForm()
    form.text_field("blue", [20, 300, 280, 340], value="Hello blue",
                    extra={"/DA": String("/Helv 18 Tf 0 0 1 rg")})
    form.save(folder + "/blue.pdf")


if __name__ == "__main__":
    main(sys.argv[1])
    chain(sys.argv[1])
    overflow(sys.argv[1])
    turned(sys.argv[1])
    spell(sys.argv[1])
    kinds(sys.argv[1])
    blue(sys.argv[1])
