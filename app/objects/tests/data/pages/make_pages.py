#!/usr/bin/python3
"""Writes the page fixtures of the object-model tests (run with Debian's
python3-pikepdf; the files are committed):

annots2.pdf  two pages. Page 1 carries, in "Annots" order, a link, three text
             field widgets (fields a, b, c) and a text note; page 2 has no
             "Annots". Both pages are 300 x 300 points.
"""
import os

import pikepdf
from pikepdf import Array, Dictionary, Name, Pdf, String

HERE = os.path.dirname(os.path.abspath(__file__))


def page(pdf, text):
    font = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                        BaseFont=Name.Helvetica))
    content = pdf.make_stream(b"BT /F1 18 Tf 72 250 Td (" + text.encode() + b") Tj ET")
    return pdf.make_indirect(Dictionary(Type=Name.Page, MediaBox=Array([0, 0, 300, 300]),
                                        Contents=content,
                                        Resources=Dictionary(Font=Dictionary(F1=font))))


def make_annots2():
    pdf = Pdf.new()
    first = page(pdf, "Annotations")
    second = page(pdf, "Empty")
    link = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Link,
                                        Rect=Array([10, 10, 60, 30]), Border=Array([0, 0, 0]),
                                        NM=String("link")))
    fields = []
    for i, name in enumerate("abc"):
        fields.append(pdf.make_indirect(Dictionary(
            Type=Name.Annot, Subtype=Name.Widget, FT=Name.Tx, T=String(name),
            Rect=Array([10, 60 + 40 * i, 110, 90 + 40 * i]), P=first, NM=String(name))))
    note = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Text,
                                        Rect=Array([200, 10, 220, 30]),
                                        Contents=String("note"), NM=String("note")))
    first.Annots = Array([link] + fields + [note])
    pdf.pages.append(pikepdf.Page(first))
    pdf.pages.append(pikepdf.Page(second))
    pdf.Root.AcroForm = Dictionary(Fields=Array(fields))
    pdf.save(os.path.join(HERE, "annots2.pdf"))


if __name__ == "__main__":
    make_annots2()
