#!/usr/bin/python3
"""Writes af.pdf into the folder given on the command line (Debian's
python3-pikepdf): one page (300 x 400) of empty text fields in Helv 12 whose
scripts are the AF functions' own calls:

  price    (20 340 220 365) K AFNumber_Keystroke, F AFNumber_Format ("$")
  qty      (20 300 220 325) K AFSpecial_KeystrokeEx("999")
  total    (20 260 220 285) C AFSimple_Calculate("PRD", "price, qty"),
                            F AFNumber_Format ("$"); the form's only entry
                            of the calculation order
  date     (20 220 220 245) K AFDate_KeystrokeEx("mm/dd/yyyy"),
                            F AFDate_FormatEx("mmm d, yyyy")
  percent  (20 180 220 205) V AFRange_Validate(true, 0, true, 100)
"""
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

NUMBER = '2,0,0,0,"$",true'
FIELDS = (
    ("price", [20, 340, 220, 365], {"/K": "AFNumber_Keystroke(%s);" % NUMBER,
                                    "/F": "AFNumber_Format(%s);" % NUMBER}),
    ("qty", [20, 300, 220, 325], {"/K": 'AFSpecial_KeystrokeEx("999");'}),
    ("total", [20, 260, 220, 285], {"/C": 'AFSimple_Calculate("PRD", "price, qty");',
                                    "/F": "AFNumber_Format(%s);" % NUMBER}),
    ("date", [20, 220, 220, 245], {"/K": 'AFDate_KeystrokeEx("mm/dd/yyyy");',
                                   "/F": 'AFDate_FormatEx("mmm d, yyyy");'}),
    ("percent", [20, 180, 220, 205], {"/V": "AFRange_Validate(true, 0, true, 100);"}),
)


def main(folder):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(300, 400))
    page = pdf.pages[0].obj
    helv = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                        BaseFont=Name.Helvetica, Encoding=Name.WinAnsiEncoding))
    fields = Array()
    refs = {}
    for name, rect, scripts in FIELDS:
        aa = Dictionary({key: pdf.make_indirect(Dictionary(S=Name.JavaScript, JS=String(text)))
                         for key, text in scripts.items()})
        ref = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name.Tx,
                                           T=String(name), Rect=Array(rect), F=4,
                                           DA=String("/Helv 12 Tf 0 g"), V=String(""),
                                           P=page, AA=aa, MK=Dictionary(BC=Array([0, 0, 0]))))
        fields.append(ref)
        refs[name] = ref
    page.Annots = Array(list(fields))
    pdf.Root.AcroForm = Dictionary(Fields=fields, DA=String("/Helv 0 Tf 0 g"),
                                   DR=Dictionary(Font=Dictionary(Helv=helv)),
                                   CO=Array([refs["total"]]))
    pdf.save(folder + "/af.pdf", static_id=True)


if __name__ == "__main__":
    main(sys.argv[1])
