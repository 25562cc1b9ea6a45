#!/usr/bin/python3
"""Writes the editing commands' fixture (run with Debian's python3-pikepdf;
the file is committed):

edit.pdf  four 400 x 300 pages with /Rotate 0, 90, 180 and 270, each with
          three Square annotations named by "NM": "a" [40 40 100 80],
          "b" [150 100 190 160] and "c" [220 200 280 230].
"""
import os

from pikepdf import Array, Dictionary, Name, Pdf, String

HERE = os.path.dirname(os.path.abspath(__file__))

SQUARES = {"a": [40, 40, 100, 80], "b": [150, 100, 190, 160], "c": [220, 200, 280, 230]}


def make_edit():
    pdf = Pdf.new()
    for rotate in (0, 90, 180, 270):
        page = pdf.make_indirect(Dictionary(Type=Name.Page, MediaBox=Array([0, 0, 400, 300]),
                                            Rotate=rotate, Contents=pdf.make_stream(b""),
                                            Resources=Dictionary()))
        annots = Array()
        for name, rect in SQUARES.items():
            annots.append(pdf.make_indirect(Dictionary(
                Type=Name.Annot, Subtype=Name.Square, Rect=Array(rect), NM=String(name),
                F=4, P=page)))
        page.Annots = annots
        pdf.pages.append(page)
    pdf.save(os.path.join(HERE, "edit.pdf"), static_id=True)


if __name__ == "__main__":
    make_edit()
