#!/usr/bin/python3
"""Writes a one-page PDF with pycairo: fills and strokes with caps, joins
and dashes, a clip, an RGB image and
text (cairo embeds font subsets). Usage: cairo_page.py OUT.pdf [rotate]."""
import math
import sys

import cairo

out = sys.argv[1]
rotate = len(sys.argv) > 2
surface = cairo.PDFSurface(out, 288, 216)
cr = cairo.Context(surface)
cr.set_source_rgb(1, 1, 1)
cr.paint()
if rotate:
    cr.translate(144, 108)
    cr.rotate(math.radians(30))
    cr.translate(-144, -108)
cr.set_source_rgb(0.1, 0.3, 0.8)
cr.move_to(20, 20)
cr.line_to(120, 40)
cr.line_to(70, 110)
cr.close_path()
cr.fill()
cr.set_line_width(6)
for i, (cap, join) in enumerate([(cairo.LINE_CAP_BUTT, cairo.LINE_JOIN_MITER),
                                 (cairo.LINE_CAP_ROUND, cairo.LINE_JOIN_ROUND),
                                 (cairo.LINE_CAP_SQUARE, cairo.LINE_JOIN_BEVEL)]):
    cr.set_line_cap(cap)
    cr.set_line_join(join)
    cr.set_source_rgb(0.6, 0.1 * i, 0.1)
    cr.move_to(150 + i * 40, 20)
    cr.line_to(170 + i * 40, 60)
    cr.line_to(150 + i * 40, 90)
    cr.stroke()
cr.set_dash([8, 4], 2)
cr.set_line_width(2)
cr.set_source_rgb(0, 0.5, 0)
cr.move_to(20, 130)
cr.curve_to(60, 100, 100, 180, 140, 130)
cr.stroke()
cr.set_dash([])
cr.save()
cr.arc(220, 150, 40, 0, 2 * math.pi)
cr.clip()
image = cairo.ImageSurface(cairo.FORMAT_RGB24, 32, 24)
ic = cairo.Context(image)
for y in range(24):
    for x in range(32):
        ic.set_source_rgb(x / 31, y / 23, 0.5)
        ic.rectangle(x, y, 1, 1)
        ic.fill()
cr.scale(3, 3)
cr.set_source_surface(image, 55, 36)
cr.get_source().set_filter(cairo.FILTER_NEAREST)
cr.paint()
cr.restore()
cr.set_source_rgb(0, 0, 0)
cr.select_font_face("Liberation Sans")
cr.set_font_size(14)
cr.move_to(20, 200)
cr.show_text("Printing: PostScript 0123")
cr.select_font_face("Nimbus Roman")
cr.move_to(20, 180)
cr.show_text("Type 3 glyphs from outlines")
surface.finish()
