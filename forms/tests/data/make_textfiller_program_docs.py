#!/usr/bin/python3
"""Writes the text field filler's whole-program documents into the folder
given on the command line (Debian's python3-pikepdf).

text.pdf: one page (300 x 400) with
  spell    a text field (20 340 200 370);
  nospell  the same size below it, flagged do-not-spell-check
           (20 290 200 320);
  comb     a comb field with MaxLen 5 whose keystroke script logs
           "K|change|fieldFull|value" to the global array `log`
           (20 240 200 270);
  PersonalData.Address
           a kid "Address" of the field "PersonalData" (20 190 200 220).
"""
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

KEYSTROKE = ('if (typeof log == "undefined") log = [];'
             'if (!event.willCommit) log.push("K|" + event.change + "|" + event.fieldFull +'
             ' "|" + event.value);')


def main(folder):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(300, 400))
    page = pdf.pages[0].obj
    helv = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                        BaseFont=Name.Helvetica,
                                        Encoding=Name.WinAnsiEncoding))
    annots = Array()
    fields = Array()

    def widget(name, rect, ff=0, extra=None):
        d = Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name.Tx, T=String(name),
                       Rect=Array(rect), DA=String("/Helv 12 Tf 0 g"), F=4, V=String(""),
                       P=page)
        if ff:
            d.Ff = ff
        for key, value in (extra or {}).items():
            d[key] = value
        ref = pdf.make_indirect(d)
        annots.append(ref)
        fields.append(ref)
        return ref

    widget("spell", [20, 340, 200, 370])
    widget("nospell", [20, 290, 200, 320], ff=0x400000)
    widget("comb", [20, 240, 200, 270], ff=0x1000000, extra={
        "/MaxLen": 5,
        "/AA": Dictionary(K=pdf.make_indirect(Dictionary(S=Name.JavaScript,
                                                         JS=String(KEYSTROKE))))})
    kid = widget("Address", [20, 190, 200, 220])
    del kid["/FT"]
    parent = pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("PersonalData"), Kids=Array([kid])))
    kid.Parent = parent
    fields[len(fields) - 1] = parent
    page.Annots = annots
    pdf.Root.AcroForm = Dictionary(Fields=fields, DA=String("/Helv 0 Tf 0 g"),
                                   DR=Dictionary(Font=Dictionary(Helv=helv)))
    pdf.save(folder + "/text.pdf", static_id=True)


if __name__ == "__main__":
    main(sys.argv[1])
