#!/usr/bin/python3
"""Writes a PDF of N pages (default 2000) with four fonts on every page:
Helvetica, Times-Roman and Courier unembedded and DejaVu Sans embedded, for
bench/docfonts_bench.sh.

    docfonts_pages.py OUT.pdf [N]
"""
import sys

from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas


def main():
    out = sys.argv[1]
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    pdfmetrics.registerFont(TTFont("DejaVu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
    c = canvas.Canvas(out, pageCompression=1)
    for n in range(pages):
        for y, font in ((760, "Helvetica"), (740, "Times-Roman"), (720, "Courier"),
                        (700, "DejaVu")):
            c.setFont(font, 11)
            c.drawString(60, y, "Page %d in %s" % (n + 1, font))
        c.showPage()
    c.save()


if __name__ == "__main__":
    main()
