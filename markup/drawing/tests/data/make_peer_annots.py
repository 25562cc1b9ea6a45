#!/usr/bin/python3
# Writes to FILE a 400 x 400 page of Line, PolyLine and Polygon annotations
# made by PyMuPDF (line ends, border widths and dashes, colours, opacity),
# then adds with pikepdf a cloudy polygon, dimension lines with "LL" and
# "LLE" and two captioned lines ("Cap" true, "Contents" "12 cm": a plain
# line and a distance line), and removes every appearance stream.
# Usage: /usr/bin/python3 make_peer_annots.py FILE
import io
import sys

import fitz
import pikepdf
from pikepdf import Array, Dictionary, Name, String

out = sys.argv[1]
doc = fitz.open()
page = doc.new_page(width=400, height=400)
# PyMuPDF's points are y-down; the dictionaries it writes are page space.
a = page.add_line_annot((40, 40), (180, 90))
a.set_line_ends(fitz.PDF_ANNOT_LE_CIRCLE, fitz.PDF_ANNOT_LE_CLOSED_ARROW)
a.set_border(width=2)
a.set_colors(stroke=(0, 0, 1))
a.update()
a = page.add_line_annot((220, 60), (360, 60))
a.set_line_ends(fitz.PDF_ANNOT_LE_BUTT, fitz.PDF_ANNOT_LE_OPEN_ARROW)
a.set_border(width=1, dashes=[4, 2])
a.set_colors(stroke=(1, 0, 0))
a.set_opacity(0.5)
a.update()
a = page.add_polyline_annot([(40, 140), (120, 120), (170, 180), (100, 200)])
a.set_line_ends(fitz.PDF_ANNOT_LE_SQUARE, fitz.PDF_ANNOT_LE_R_OPEN_ARROW)
a.set_border(width=1)
a.set_colors(stroke=(0, 0.4, 0))
a.update()
a = page.add_polygon_annot([(230, 120), (350, 130), (330, 210), (240, 190)])
a.set_border(width=2)
a.set_colors(stroke=(0, 0, 0), fill=(1, 1, 0))
a.update()
a = page.add_polygon_annot([(40, 230), (150, 230), (150, 290), (40, 290)])
a.set_border(width=1, dashes=[3, 3])
a.set_colors(stroke=(0.5, 0, 0.5))
a.update()
data = doc.tobytes()

pdf = pikepdf.open(io.BytesIO(data))
pg = pdf.pages[0]


def add(**keys):
    d = Dictionary(Type=Name.Annot, F=4, **keys)
    pg.obj.Annots.append(pdf.make_indirect(d))


add(Subtype=Name.Polygon, Rect=[200, 100, 360, 190],
    Vertices=Array([220, 120, 340, 120, 300, 170]), BE=Dictionary(S=Name.C, I=1),
    C=Array([0, 0, 0]))
add(Subtype=Name.Line, Rect=[40, 10, 180, 50], L=Array([40, 20, 180, 20]), LL=15, LLE=5,
    C=Array([0, 0, 0]), IT=Name.LineDimension,
    LE=Array([Name.OpenArrow, Name.OpenArrow]))
add(Subtype=Name.Line, Rect=[40, 60, 180, 95], L=Array([180, 70, 40, 70]), LL=-6,
    C=Array([0, 0, 0]), BS=Dictionary(W=1, S=Name.S))
add(Subtype=Name.Line, Rect=[220, 15, 360, 35], L=Array([220, 25, 360, 25]), Cap=True,
    Contents=String('12 cm'), C=Array([0, 0, 0]), BS=Dictionary(W=1, S=Name.S))
add(Subtype=Name.Line, Rect=[220, 65, 360, 85], L=Array([220, 75, 360, 75]), Cap=True,
    Contents=String('12 cm'), C=Array([0, 0, 0]), IT=Name.LineDimension,
    BS=Dictionary(W=1, S=Name.S))
for annot in pg.obj.Annots:
    if '/AP' in annot:
        del annot.AP
pdf.save(out, static_id=True)
