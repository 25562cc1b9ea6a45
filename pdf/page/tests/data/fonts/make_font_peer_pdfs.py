#!/usr/bin/python3
"""Writes the PDFs of the simple-font peer tests into the folder given.

std14.pdf: the standard 14 through reportlab with WinAnsi, MacRoman and a
Differences encoding with names of our own; cairo.pdf: embedded TrueType and
CFF subsets of DejaVu, Liberation and Nimbus through pycairo.
"""
import sys

import cairo
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfgen import canvas

out = sys.argv[1]

c = canvas.Canvas(out + "/std14.pdf", pagesize=(600, 800))
fonts = ["Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
         "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic", "Courier",
         "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"]
y = 780
for name in fonts:
    c.setFont(name, 11)
    c.drawString(20, y, "Quick caf\u00e9 \u20ac30 na\u00efve \u00c5ngstr\u00f6m \u2014 fi")
    y -= 16
# Symbol and ZapfDingbats codes written as they stand (drawString would
# convert the text to their encodings).
def raw_line(name, text):
    c.setFont(name, 11)
    c._code.append("BT %s 11 Tf 20 %d Td (%s) Tj ET" % (c._doc.getInternalFontName(name), y, text))


raw_line("Symbol", "abgdDGW")
y -= 16
# MacRoman through a font of reportlab's own.
pdfmetrics.registerFont(pdfmetrics.Font("Times-Mac", "Times-Roman", "MacRomanEncoding"))
c.setFont("Times-Mac", 11)
c.drawString(20, y, "Mac caf\u00e9 \u00df \u00e6")
y -= 16
# Differences with names of our own choice at the low codes.
custom = pdfmetrics.Encoding("PagoryCustom", "WinAnsiEncoding")
for code, glyph in [(1, "Aring"), (2, "ccedilla"), (3, "Lslash"), (4, "ff"), (5, "uni2603"),
                    (0x41, "alpha"), (0x42, "bullet")]:
    custom[code] = glyph
pdfmetrics.registerEncoding(custom)
pdfmetrics.registerFont(pdfmetrics.Font("Helvetica-Custom", "Helvetica", "PagoryCustom"))
c.setFont("Helvetica-Custom", 11)
c._code.append("BT %s 11 Tf 20 %d Td (\\001\\002\\003\\004\\005ABC) Tj ET" %
               (c._doc.getInternalFontName("Helvetica-Custom"), y))
# Dingbats on a page of their own (they have no Unicode values to compare).
c.showPage()
y = 780
raw_line("ZapfDingbats", "!\\\"#3456")
c.showPage()
c.save()

surface = cairo.PDFSurface(out + "/cairo.pdf", 400, 300)
ctx = cairo.Context(surface)
y = 30
for family in ["DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Liberation Serif",
               "Liberation Mono", "Nimbus Sans", "Nimbus Roman"]:
    ctx.select_font_face(family)
    ctx.set_font_size(13)
    ctx.move_to(10, y)
    ctx.show_text("Hello caf\u00e9 \u20ac fi \u00c5 (x) 123")
    y += 24
surface.finish()
