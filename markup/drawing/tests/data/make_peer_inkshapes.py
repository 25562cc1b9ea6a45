#!/usr/bin/python3
# Writes to FILE a 400 x 400 page of Ink, Circle and Square annotations made
# by PyMuPDF (widths, colours, a fill), and removes every appearance stream.
# Usage: /usr/bin/python3 make_peer_inkshapes.py FILE
import io
import math
import sys

import fitz
import pikepdf

out = sys.argv[1]
doc = fitz.open()
page = doc.new_page(width=400, height=400)
# PyMuPDF's points are y-down; the dictionaries it writes are page space.
# A pencil stroke samples the pointer every few points.
wave = [(40 + 2 * i, 60 + 20 * math.sin(i / 8)) for i in range(50)]
a = page.add_ink_annot([wave, [(50, 120), (90, 110)], [(160, 160)]])
a.set_border(width=2)
a.set_colors(stroke=(0, 0, 1))
a.update()
a = page.add_ink_annot([[(220, 40), (240, 80), (260, 40), (280, 80), (300, 40), (320, 80)]])
a.set_border(width=1)
a.set_colors(stroke=(0, 0, 0))
a.update()
a = page.add_circle_annot(fitz.Rect(40, 220, 180, 300))
a.set_border(width=2)
a.set_colors(stroke=(1, 0, 0))
a.update()
a = page.add_rect_annot(fitz.Rect(220, 220, 360, 360))
a.set_border(width=3)
a.set_colors(stroke=(0, 0, 0), fill=(1, 1, 0))
a.update()
a = page.add_circle_annot(fitz.Rect(60, 320, 160, 380))
a.set_border(width=1)
a.set_colors(stroke=(0, 0.4, 0))
a.update()
buffer = io.BytesIO(doc.tobytes())
pdf = pikepdf.open(buffer)
for annot in pdf.pages[0].Annots:
    if '/AP' in annot:
        del annot['/AP']
    if '/RD' in annot:
        del annot['/RD']
pdf.save(out)
