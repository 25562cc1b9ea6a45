#!/usr/bin/python3
"""Writes the PDFs of the CID-font peer tests into the folder given.

cjk_rl.pdf: reportlab's non-embedded CID fonts STSong-Light, MSung-Light,
HeiseiMin-W3 and HYSMyeongJo-Medium with their Uni*-UCS2-H and -V CMaps;
cjk_cairo.pdf: embedded WenQuanYi Zen Hei and Noto Sans CJK SC subsets
through pycairo.
"""
import sys

import cairo
from reportlab.pdfbase import cidfonts, pdfmetrics
from reportlab.pdfgen import canvas

out = sys.argv[1]

c = canvas.Canvas(out + "/cjk_rl.pdf", pagesize=(500, 400))
y = 380
samples = [("STSong-Light", "UniGB-UCS2", "\u4e2d\u6587\u5b57\u4f53 ABC"),
           ("MSung-Light", "UniCNS-UCS2", "\u7e41\u9ad4\u4e2d\u6587"),
           ("HeiseiMin-W3", "UniJIS-UCS2", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8"),
           ("HYSMyeongJo-Medium", "UniKS-UCS2", "\ud55c\uad6d\uc5b4 \ud14d\uc2a4\ud2b8")]
for face, encoding, text in samples:
    for direction in ("H", "V"):
        font = cidfonts.UnicodeCIDFont(face, isVertical=direction == "V")
        # Each direction under a name of its own, with the collection's
        # UCS-2 CMap (this reportlab gives MSung-Light the GB1 one).
        font.name = font.fontName = face + "-" + direction
        font.encodingName = encoding + "-" + direction
        pdfmetrics.registerFont(font)
        c.setFont(font.fontName, 12)
        c.drawString(20, y, text)
        y -= 20
c.save()

surface = cairo.PDFSurface(out + "/cjk_cairo.pdf", 300, 200)
ctx = cairo.Context(surface)
for y, family in [(40, "WenQuanYi Zen Hei"), (80, "Noto Sans CJK SC")]:
    # A TrueType collection member (CIDFontType2) and a CFF-based one.
    ctx.select_font_face(family)
    ctx.set_font_size(14)
    ctx.move_to(10, y)
    ctx.show_text("\u4e2d\u6587 \u6c49\u5b57\u6d4b\u8bd5 (\u6587\u5b57)")
surface.finish()
