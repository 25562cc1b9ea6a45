#!/usr/bin/python3
"""Makes the page view fixture (run with Debian's python3-pikepdf):

views.pdf  four pages with /Rotate 0, 90, 180 and 270, each with MediaBox
           [0 0 400 300] and CropBox [20 30 320 230] (300 x 200, offset from
           the media box). Each crop box holds four coloured quadrants: red
           top left, blue top right, green bottom left, white bottom right.
           Page 1 also has a Square annotation over [200 50 280 110] whose
           appearance is a filled yellow square with a black border.
"""
import os

import pikepdf
from pikepdf import Array, Dictionary, Name, Pdf

HERE = os.path.dirname(os.path.abspath(__file__))

QUADRANTS = (b"1 0 0 rg 20 130 150 100 re f\n"
             b"0 0 1 rg 170 130 150 100 re f\n"
             b"0 0.6 0 rg 20 30 150 100 re f\n")

APPEARANCE = (b"1 1 0 rg 0 0 80 60 re f\n"
              b"0 0 0 RG 4 w 2 2 76 56 re S\n")


def main():
    pdf = Pdf.new()
    for rotate in (0, 90, 180, 270):
        page = Dictionary(Type=Name.Page,
                          MediaBox=Array([0, 0, 400, 300]),
                          CropBox=Array([20, 30, 320, 230]),
                          Rotate=rotate,
                          Resources=Dictionary(),
                          Contents=pdf.make_stream(QUADRANTS))
        pdf.pages.append(pikepdf.Page(page))
    ap = pdf.make_stream(APPEARANCE)
    ap.Type = Name.XObject
    ap.Subtype = Name.Form
    ap.BBox = Array([0, 0, 80, 60])
    square = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Square,
                                          Rect=Array([200, 50, 280, 110]),
                                          F=4, AP=Dictionary(N=ap)))
    first = pdf.pages[0]
    first.obj.Annots = Array([square])
    square.P = first.obj
    pdf.save(os.path.join(HERE, "views.pdf"), static_id=True,
             object_stream_mode=pikepdf.ObjectStreamMode.disable, compress_streams=False)


if __name__ == "__main__":
    main()
