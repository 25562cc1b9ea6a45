"""Pages for the frame tests against pdftoppm, written with reportlab and
pikepdf: shapes and strokes, the standard fonts, an embedded TrueType font,
an image, and a page that is a transparency group.

Usage: frame_peers.py OUT.pdf
"""
import sys

import pikepdf
from PIL import Image
from reportlab.lib.utils import ImageReader
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

SIZE = 300
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def shapes(c):
    c.setFillColorRGB(0.8, 0.1, 0.1)
    c.rect(20, 20, 120, 80, stroke=0, fill=1)
    c.setStrokeColorRGB(0, 0, 1)
    c.setLineWidth(4)
    c.line(30, 150, 270, 280)
    c.setFillColorRGB(0.1, 0.6, 0.2)
    c.circle(200, 100, 60, stroke=1, fill=1)


# Glyph origins on a 3-point grid are whole pixels at 48, 96 and 144 dpi:
# renderers round fractional origins by different rules, and that alone
# moves glyph edges by a pixel.
def gshow(c, text, x, y, step=18):
    for i, ch in enumerate(text):
        c.drawString(x + step * i, y, ch)


def standard_text(c):
    for i, name in enumerate(["Helvetica", "Times-Roman", "Courier-Bold"]):
        c.setFont(name, 24)
        gshow(c, "Frame", 21, 240 - 60 * i)


def embedded_text(c):
    pdfmetrics.registerFont(TTFont("DejaVu", FONT))
    c.setFont("DejaVu", 24)
    gshow(c, "Grüße", 21, 201)
    gshow(c, "ÀÉÎÕÜçñ", 21, 120)


def image(c):
    img = Image.new("RGB", (40, 30))
    for y in range(30):
        for x in range(40):
            img.putpixel((x, y), (x * 6, y * 8, 255 - x * 6))
    # Whole pixels per image sample at every scale tested.
    c.drawImage(ImageReader(img), 42, 60, width=240, height=180)


def translucent(c):
    c.setFillColorRGB(0, 0, 1)
    c.rect(40, 40, 150, 150, stroke=0, fill=1)
    c.setFillAlpha(0.5)
    c.setFillColorRGB(1, 0, 0)
    c.rect(110, 110, 150, 150, stroke=0, fill=1)


def main():
    out = sys.argv[1]
    c = canvas.Canvas(out, pagesize=(SIZE, SIZE))
    for page in (shapes, standard_text, embedded_text, image, translucent):
        page(c)
        c.showPage()
    c.save()
    with pikepdf.open(out, allow_overwriting_input=True) as pdf:
        pdf.pages[4].obj.Group = pikepdf.Dictionary(
            S=pikepdf.Name.Transparency, CS=pikepdf.Name.DeviceRGB)
        pdf.save(out)


if __name__ == "__main__":
    main()
