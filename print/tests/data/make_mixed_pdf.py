#!/usr/bin/python3
"""Writes a mixed A4 document for the whole-program printing checks.

  make_mixed_pdf.py OUT PAGES [annot] [letter]

The pages are A4, or US Letter with "letter". Everything lies at least half an inch inside the paper's edges. Each
page has text, a colour image, a shading and a filled shape, moved a
little from page to page; with "annot", page 1 also carries a printable
square annotation with its appearance at (400, 80)-(500, 180).
"""
import sys

import pikepdf
from reportlab.lib.colors import Color
from reportlab.lib.pagesizes import A4, letter
from reportlab.lib.utils import ImageReader
from reportlab.pdfgen import canvas
from PIL import Image


def main():
    out, pages = sys.argv[1], int(sys.argv[2])
    picture = Image.new('RGB', (32, 32))
    for y in range(32):
        for x in range(32):
            picture.putpixel((x, y), (x * 8, y * 8, 128))
    flags = sys.argv[3:]
    c = canvas.Canvas(out, pagesize=letter if 'letter' in flags else A4, invariant=1)
    for n in range(pages):
        c.setFont('Helvetica-Bold', 36)
        c.setFillColorRGB(0, 0, 0)
        c.drawString(72, 715 - 10 * n, 'Page %d' % (n + 1))
        c.setFont('Times-Roman', 14)
        for line in range(6):
            c.drawString(72, 670 - 18 * line, 'A line of text number %d on page %d.' % (line, n + 1))
        c.drawImage(ImageReader(picture), 72 + 30 * n, 380, 200, 150)
        c.saveState()
        clip = c.beginPath()
        clip.rect(320, 380, 200, 150)
        c.clipPath(clip, stroke=0, fill=0)
        c.linearGradient(320, 380, 520, 530, (Color(1, 0, 0), Color(0, 0, 1)), extend=False)
        c.restoreState()
        c.setFillColorRGB(0.1, 0.6, 0.2)
        c.rect(72, 100 + 20 * n, 250, 150, fill=1, stroke=0)
        c.showPage()
    c.save()
    if 'annot' in flags:
        with pikepdf.open(out, allow_overwriting_input=True) as pdf:
            appearance = pdf.make_stream(b'0 0 0 rg 0 0 100 100 re f')
            appearance.Type = pikepdf.Name.XObject
            appearance.Subtype = pikepdf.Name.Form
            appearance.BBox = [0, 0, 100, 100]
            annot = pdf.make_indirect(pikepdf.Dictionary(
                Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Square,
                Rect=[400, 80, 500, 180], F=4, AP=pikepdf.Dictionary(N=appearance)))
            pdf.pages[0].obj.Annots = pdf.make_indirect([annot])
            pdf.save(out)


if __name__ == '__main__':
    main()
