#!/usr/bin/python3
# Makes the page text fixtures of tools/text/tests with reportlab and
# pycairo: run it from this folder ("/usr/bin/python3 make_fixtures.py")
# and commit the PDF files it writes.
#   two_column.pdf  two columns of Helvetica lines on common baselines
#   kerned.pdf      TJ arrays with wide and narrow kerning gaps (Times-Roman)
#   hyphenated.pdf  lines that end with the first half of a hyphenated word
#   form.pdf        page 1: text in a form drawn by a form, both scaled and
#                   moved; page 2: the same text drawn directly
#   ligatures.pdf   DejaVu Sans text with the ligature characters fi and fl
#   cairo_text.pdf  two paragraphs written by cairo
import cairo
from reportlab.lib.pagesizes import letter
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

LEFT = [
    "The quick brown fox jumps",
    "over the lazy dog while",
    "the cat watches quietly.",
    "Numbers like 42 and 3.14",
]
RIGHT = [
    "A second column of text",
    "sits beside the first one",
    "on the very same baselines",
    "and ends here at last.",
]


def two_column():
    c = canvas.Canvas("two_column.pdf", pagesize=letter, invariant=1, pageCompression=0)
    c.setFont("Helvetica", 12)
    for i, (left, right) in enumerate(zip(LEFT, RIGHT)):
        y = 700 - 16 * i
        c.drawString(72, y, left)
        c.drawString(330, y, right)
    c.save()


def kerned():
    c = canvas.Canvas("kerned.pdf", pagesize=letter, invariant=1, pageCompression=0)
    c.setFont("Times-Roman", 10)
    c.drawString(72, 720, "Kerned lines follow.")
    # reportlab names the first font F1; the TJ arrays are written as they
    # stand so the gaps are exact.
    c._code.append("BT /F1 10 Tf 72 700 Td [(Wide) -300 (gap) -300 (here)] TJ ET")
    c._code.append("BT /F1 10 Tf 72 680 Td [(Na) -50 (rrow) -50 (gap)] TJ ET")
    c._code.append("BT /F1 10 Tf 72 660 Td [(AV) 80 (AT) -20 (WA)] TJ ET")
    c.save()


def hyphenated():
    c = canvas.Canvas("hyphenated.pdf", pagesize=letter, invariant=1, pageCompression=0)
    c.setFont("Helvetica", 12)
    lines = [
        "This is an exam-",
        "ple of a hyphen-",
        "ated paragraph that",
        "continues normally.",
    ]
    for i, line in enumerate(lines):
        c.drawString(72, 700 - 16 * i, line)
    c.save()


def form():
    c = canvas.Canvas("form.pdf", pagesize=letter, invariant=1, pageCompression=0)
    c.beginForm("inner")
    c.setFont("Helvetica", 10)
    c.drawString(0, 20, "Inside two forms")
    c.drawString(0, 8, "scaled and moved")
    c.endForm()
    c.beginForm("outer")
    c.saveState()
    c.translate(30, 40)
    c.scale(1.5, 1.5)
    c.doForm("inner")
    c.restoreState()
    c.endForm()
    c.saveState()
    c.translate(72, 500)
    c.scale(2, 2)
    c.doForm("outer")
    c.restoreState()
    c.showPage()
    c.setFont("Helvetica", 10)
    c.drawString(72, 700, "Inside two forms")
    c.drawString(72, 688, "scaled and moved")
    c.save()


def ligatures():
    pdfmetrics.registerFont(TTFont("DejaVu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
    c = canvas.Canvas("ligatures.pdf", pagesize=letter, invariant=1, pageCompression=0)
    c.setFont("DejaVu", 14)
    c.drawString(72, 700, "The \ufb01rst \ufb02ight")
    c.drawString(72, 680, "of o\ufb03ce sta\ufb00")
    c.save()


def cairo_text():
    surface = cairo.PDFSurface("cairo_text.pdf", 612, 792)
    surface.set_metadata(cairo.PDFMetadata.CREATE_DATE, "2020-01-01T00:00:00")
    ctx = cairo.Context(surface)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(12)
    lines = ["Cairo writes this page", "with two short lines", "",
             "and a second paragraph", "below the first one."]
    for i, line in enumerate(lines):
        if not line:
            continue
        ctx.move_to(72, 100 + 16 * i)
        ctx.show_text(line)
    surface.finish()


if __name__ == "__main__":
    two_column()
    kerned()
    hyphenated()
    form()
    ligatures()
    cairo_text()
