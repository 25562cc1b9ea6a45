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

direct.pdf: the same page with only "spell", the form's Helv written as a
direct dictionary inside its DR, as some generators and hand-made forms
write it.
"""
import sys

import pikepdf
from pikepdf import Dictionary, Name, String

from make_filler_program_docs import ProgramForm, js

KEYSTROKE = ('if (typeof log == "undefined") log = [];'
             'if (!event.willCommit) log.push("K|" + event.change + "|" + event.fieldFull +'
             ' "|" + event.value);')


def main(folder):
    form = ProgramForm()
    form.text_field("spell", [20, 340, 200, 370])
    form.text_field("nospell", [20, 290, 200, 320], ff=0x400000)
    form.text_field("comb", [20, 240, 200, 270], ff=0x1000000, extra={
        "/MaxLen": 5, "/AA": Dictionary(K=js(form.pdf, KEYSTROKE))})
    kid = form.text_field("Address", [20, 190, 200, 220])
    del kid["/FT"]
    parent = form.pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("PersonalData"),
                                               Kids=[kid]))
    kid.Parent = parent
    form.fields[len(form.fields) - 1] = parent
    form.save(folder + "/text.pdf")

    direct = ProgramForm()
    direct.text_field("spell", [20, 340, 200, 370])
    direct.save(folder + "/direct.pdf")
    pdf = pikepdf.open(folder + "/direct.pdf", allow_overwriting_input=True)
    fonts = pdf.Root.AcroForm.DR.Font
    fonts.Helv = Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica,
                            Encoding=Name.WinAnsiEncoding)
    pdf.save(folder + "/direct.pdf", static_id=True)


if __name__ == "__main__":
    main(sys.argv[1])
