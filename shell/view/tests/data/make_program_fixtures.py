#!/usr/bin/env python3
"""Writes the files of the whole-program view checks into the folder named
on the command line:
  milestone.pdf  reportlab: text in the standard fonts with filled shapes and
                 lines, an image, a landscape page, a small page, and a page
                 turned by /Rotate 90
  events.pdf     four pages whose /AA carry PV, PI, O and C scripts naming
                 the trigger and the page ("PV1" ...)
  openaction.pdf five pages opening at [page 3 /FitH 700]
  tworight.pdf   four pages with /PageLayout /TwoColumnRight
  tall.pdf       six letter pages, for the scroll bars
  stacked.pdf    one page with three overlapping filled squares, red, green
                 and blue in the order of the page's annotation list
"""
import os
import sys

import pikepdf
from PIL import Image
from reportlab.lib.pagesizes import A5, letter, landscape
from reportlab.lib.utils import ImageReader
from reportlab.pdfgen import canvas


def milestone(path):
    c = canvas.Canvas(path, pagesize=letter)
    # Text in the standard fonts, filled shapes and lines.
    for i, font in enumerate(['Helvetica', 'Times-Roman', 'Courier', 'Helvetica-Bold']):
        c.setFont(font, 18)
        c.drawString(72, 700 - 36 * i, 'Pages on screen: %s 0123' % font)
    c.setFillColorRGB(0.8, 0.1, 0.1)
    c.rect(72, 360, 180, 120, stroke=0, fill=1)
    c.setFillColorRGB(0.1, 0.3, 0.9)
    c.circle(400, 420, 60, stroke=0, fill=1)
    c.setStrokeColorRGB(0, 0, 0)
    c.setLineWidth(4)
    c.line(72, 300, 540, 300)
    c.line(72, 300, 300, 120)
    c.showPage()
    # An image: a colour ramp of 64 x 48 pixels drawn 288 x 216 points.
    image = Image.new('RGB', (64, 48))
    image.putdata([(x * 4, y * 5, 255 - x * 4) for y in range(48) for x in range(64)])
    c.drawImage(ImageReader(image), 72, 400, 288, 216)
    c.setFont('Times-Roman', 14)
    c.drawString(72, 370, 'An image above')
    c.showPage()
    # A landscape page.
    c.setPageSize(landscape(letter))
    c.setFont('Courier', 16)
    c.drawString(72, 500, 'A landscape page')
    c.setFillColorRGB(0.2, 0.7, 0.2)
    c.rect(72, 200, 600, 200, stroke=0, fill=1)
    c.showPage()
    # A small page.
    c.setPageSize(A5)
    c.setFont('Helvetica', 12)
    c.drawString(36, 540, 'A small page')
    c.setFillColorRGB(0.5, 0.5, 0.5)
    c.rect(36, 300, 200, 150, stroke=0, fill=1)
    c.showPage()
    # A page turned by /Rotate 90 (set below).
    c.setPageSize(letter)
    c.setFont('Helvetica', 20)
    c.drawString(72, 600, 'A turned page')
    c.setFillColorRGB(0, 0, 0)
    c.rect(72, 72, 144, 72, stroke=0, fill=1)
    c.showPage()
    c.save()
    with pikepdf.open(path, allow_overwriting_input=True) as pdf:
        pdf.pages[4].Rotate = 90
        pdf.save(path)


def blank(count, size=(612, 792)):
    pdf = pikepdf.new()
    for _ in range(count):
        pdf.add_blank_page(page_size=size)
    return pdf


def script(pdf, text):
    return pdf.make_indirect(pikepdf.Dictionary(S=pikepdf.Name.JavaScript,
                                                JS=pikepdf.String(text)))


def events(path):
    pdf = blank(4)
    for n, page in enumerate(pdf.pages, 1):
        page.obj.AA = pikepdf.Dictionary(
            {'/%s' % t: script(pdf, '%s%d' % (t, n)) for t in ('PV', 'PI', 'O', 'C')})
    pdf.save(path)


def open_action(path):
    pdf = blank(5)
    pdf.Root.OpenAction = pikepdf.Array([pdf.pages[2].obj, pikepdf.Name.FitH, 700])
    pdf.save(path)


def two_right(path):
    pdf = blank(4)
    pdf.Root.PageLayout = pikepdf.Name.TwoColumnRight
    pdf.save(path)


def stacked(path):
    pdf = blank(1, (300, 200))
    annots = pikepdf.Array()
    for (left, colour) in ((20, '1 0 0'), (100, '0 1 0'), (180, '0 0 1')):
        box = [left, 50, left + 100, 150]
        look = pdf.make_stream(('%s rg 0 0 100 100 re f' % colour).encode())
        look.Type = pikepdf.Name.XObject
        look.Subtype = pikepdf.Name.Form
        look.BBox = [0, 0, 100, 100]
        annots.append(pdf.make_indirect(pikepdf.Dictionary(
            Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Square, Rect=box, F=4,
            C=[float(c) for c in colour.split()], AP=pikepdf.Dictionary(N=look))))
    pdf.pages[0].obj.Annots = annots
    pdf.save(path)


def main():
    out = sys.argv[1]
    milestone(os.path.join(out, 'milestone.pdf'))
    events(os.path.join(out, 'events.pdf'))
    open_action(os.path.join(out, 'openaction.pdf'))
    two_right(os.path.join(out, 'tworight.pdf'))
    blank(6).save(os.path.join(out, 'tall.pdf'))
    stacked(os.path.join(out, 'stacked.pdf'))


if __name__ == '__main__':
    main()
