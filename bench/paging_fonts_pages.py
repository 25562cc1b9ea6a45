"""A long document of many fonts for the paging-memory benchmark: PAGES
pages (400 by default) of 50 lines of text, each page in a TrueType font
of its own embedded in the file (a subset of DejaVu Sans renamed per page
with fontTools, so every page brings a new font program, face and glyph
cache), and a page title in a standard font.

    python3 bench/paging_fonts_pages.py OUT.pdf [PAGES]
"""
import io
import logging
import sys
import zlib

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
WORDS = ('the quick brown fox jumps over the lazy dog while the reader '
         'pages through a long document one page after another').split()
FIRST, LAST = 32, 126

out = sys.argv[1]
pages = int(sys.argv[2]) if len(sys.argv) > 2 else 400

# The subsetter reports every table it drops (FFTM): not news here.
logging.getLogger('fontTools.subset').setLevel(logging.ERROR)
options = subset.Options()
options.name_IDs = ['*']
options.notdef_outline = True
base = TTFont(SOURCE)
subsetter = subset.Subsetter(options)
subsetter.populate(text=''.join(chr(c) for c in range(FIRST, LAST + 1)))
subsetter.subset(base)
scale = 1000.0 / base['head'].unitsPerEm
cmap = base.getBestCmap()
widths = b' '.join(b'%d' % round(base['hmtx'][cmap[c]][0] * scale) if c in cmap else b'0'
                   for c in range(FIRST, LAST + 1))


def font_program(page):
    """The subset renamed for one page: a distinct font program."""
    name = 'PageFont%d' % page
    for record in base['name'].names:
        if record.nameID in (1, 4, 6):
            record.string = name
    data = io.BytesIO()
    base.save(data)
    return name, data.getvalue()


objects = {
    1: b'<< /Type /Catalog /Pages 2 0 R >>',
    3: b'<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >>',
}
kids = []
number = 4
for p in range(pages):
    lines = ['BT /F2 16 Tf 54 760 Td (Page %d) Tj ET' % (p + 1), 'BT /F1 11 Tf 54 740 Td 14 TL']
    for line in range(50):
        words = ' '.join(WORDS[(p * 7 + line * 3 + k) % len(WORDS)] for k in range(12))
        lines.append("(%d.%d %s) '" % (p + 1, line + 1, words))
    lines.append('ET')
    content = zlib.compress('\n'.join(lines).encode())
    name, program = font_program(p + 1)
    packed = zlib.compress(program)
    contents, page, font, descriptor, fontfile = range(number, number + 5)
    number += 5
    objects[contents] = (b'<< /Length %d /Filter /FlateDecode >>\nstream\n' % len(content) +
                         content + b'\nendstream')
    objects[fontfile] = (b'<< /Length %d /Length1 %d /Filter /FlateDecode >>\nstream\n' %
                         (len(packed), len(program)) + packed + b'\nendstream')
    objects[descriptor] = (b'<< /Type /FontDescriptor /FontName /%s /Flags 32 '
                           b'/FontBBox [-1021 -463 1793 1232] /ItalicAngle 0 /Ascent 928 '
                           b'/Descent -236 /CapHeight 729 /StemV 80 /FontFile2 %d 0 R >>' %
                           (name.encode(), fontfile))
    objects[font] = (b'<< /Type /Font /Subtype /TrueType /BaseFont /%s /FirstChar %d '
                     b'/LastChar %d /Widths [%s] /Encoding /WinAnsiEncoding '
                     b'/FontDescriptor %d 0 R >>' %
                     (name.encode(), FIRST, LAST, widths, descriptor))
    objects[page] = (b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents %d 0 R '
                     b'/Resources << /Font << /F1 %d 0 R /F2 3 0 R >> >> >>' % (contents, font))
    kids.append(page)
objects[2] = b'<< /Type /Pages /Count %d /Kids [%s] >>' % (
    pages, b' '.join(b'%d 0 R' % k for k in kids))
data = bytearray(b'%PDF-1.4\n%\xe2\xe3\xcf\xd3\n')
offsets = {}
for n in range(1, number):
    offsets[n] = len(data)
    data += b'%d 0 obj\n' % n + objects[n] + b'\nendobj\n'
xref = len(data)
data += b'xref\n0 %d\n0000000000 65535 f \n' % number
for n in range(1, number):
    data += b'%010d 00000 n \n' % offsets[n]
data += b'trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (number, xref)
with open(out, 'wb') as f:
    f.write(data)
