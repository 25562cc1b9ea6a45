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
#   glyph_names.pdf a Type 3 font whose Differences names read as several
#                   units (u1F600, uni00410042, f_f_i, T_h.alt), a lone
#                   surrogate (uniD800) and plain letters
# and the seeds of the page text fuzz target (besides the fixtures above),
# each in pagetext_stress/ at full size, which the suite replays, and in
# pagetext_seeds/ a hundredth to a twenty-fifth as large, for the fuzzer
# to mutate (a run over a full-size page took a few hundred milliseconds):
#   hyphens.pdf     a page of 50,000 (500) lines of "-", one text object each
#   nested.pdf      text in forms nested 500 (20) deep
#   one_line.pdf    20,000 (500) text objects of "-" side by side on one line
import os
import zlib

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


def write_pdf(path, objects):
    """objects: the bodies of objects 1.. (1 is the catalog)."""
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)


def stream(dictionary, data, compress=False):
    if compress:
        data = zlib.compress(data, 9)
        dictionary += b" /Filter /FlateDecode"
    return b"<< " + dictionary + b" /Length %d >>\nstream\n" % len(data) + data + \
        b"\nendstream"


FONT = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"


def glyph_names():
    names = [b"W", b"o", b"r", b"d", b"space", b"u1F600", b"uni00410042", b"f_f_i", b"T_h.alt",
             b"uniD800", b"u0042"]
    procs = b" ".join(b"/%s 5 0 R" % n for n in names)
    font = (b"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 500 700] "
            b"/FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << " + procs + b" >> "
            b"/Encoding << /Type /Encoding /Differences [1 " +
            b" ".join(b"/" + n for n in names) + b"] >> /FirstChar 1 /LastChar %d "
            b"/Widths [%s] >>" % (len(names), b" ".join([b"600"] * len(names))))
    # "Word" and a space, then one code for each of the other names.
    content = b"BT /F1 20 Tf 10 40 Td (\\001\\002\\003\\004\\005" + \
        b"".join(b"\\%03o" % (i + 6) for i in range(len(names) - 5)) + b") Tj ET"
    write_pdf("glyph_names.pdf", [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
        b"/Resources << /Font << /F1 4 0 R >> >> /Contents 6 0 R >>",
        font,
        stream(b"", b"600 0 0 0 500 700 d1 0 0 500 700 re f"),
        stream(b"", content),
    ])


def hyphens_seed(folder, count):
    # One line per text object, 0.25 points apart at 0.15 points (so no line
    # overlaps the next and none is dropped as a copy): each line ends with
    # "-", so every word joins the whole page.
    lines = b"".join(b"BT /F1 0.15 Tf 72 %.2f Td (-) Tj ET\n" % (12600 - 0.25 * i)
                     for i in range(count))
    write_pdf(folder + "/hyphens.pdf", [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 12700] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> >> >>",
        stream(b"", lines, compress=True),
        FONT,
    ])


def one_line_seed(folder, count):
    runs = b"".join(b"BT /F1 0.05 Tf %.2f 400 Td (-) Tj ET\n" % (6 + 0.03 * i)
                    for i in range(count))
    write_pdf(folder + "/one_line.pdf", [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> >> >>",
        stream(b"", runs, compress=True),
        FONT,
    ])


def nested_seed(folder, depth):
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> /XObject << /X 6 0 R >> >> >>",
        stream(b"", b"/X Do"),
        FONT,
    ]
    for level in range(depth):
        number = 6 + level
        if level + 1 < depth:
            content = b"BT /F1 12 Tf 72 700 Td (level %d) Tj ET /X Do" % level
            resources = b"/Font << /F1 5 0 R >> /XObject << /X %d 0 R >>" % (number + 1)
        else:
            content = b"BT /F1 12 Tf 72 700 Td (deepest) Tj ET"
            resources = b"/Font << /F1 5 0 R >>"
        objects.append(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 612 792] "
                              b"/Matrix [1 0 0 1 0 -1.3] /Resources << " + resources + b" >>",
                              content))
    write_pdf(folder + "/nested.pdf", objects)


if __name__ == "__main__":
    two_column()
    kerned()
    hyphenated()
    form()
    ligatures()
    cairo_text()
    glyph_names()
    for folder, scale in (("pagetext_stress", 1), ("pagetext_seeds", 0)):
        os.makedirs(folder, exist_ok=True)
        hyphens_seed(folder, 50000 if scale else 500)
        nested_seed(folder, 500 if scale else 20)
        one_line_seed(folder, 20000 if scale else 500)
