"""A long document for the paging-memory benchmark, written with the
standard library only: PAGES pages (1,000 by default) of 50 lines of text
in two standard fonts (a string per word), a frame and a small picture of
its own on each page.

    python3 bench/paging_pages.py OUT.pdf [PAGES]
"""
import sys
import zlib

WORDS = ('the quick brown fox jumps over the lazy dog while the reader '
         'pages through a long document one page after another').split()

out = sys.argv[1]
pages = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
objects = {
    1: b'<< /Type /Catalog /Pages 2 0 R >>',
    3: b'<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>',
    4: b'<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >>',
}
kids = []
number = 5
side = 48
for p in range(pages):
    lines = ['BT /F2 16 Tf 54 760 Td (Page %d) Tj ET' % (p + 1), 'BT /F1 11 Tf 54 740 Td 14 TL']
    for line in range(50):
        # One string per word, as many producers write them.
        lines.append("(%d.%d ) '" % (p + 1, line + 1))
        for k in range(12):
            lines.append('(%s ) Tj' % WORDS[(p * 7 + line * 3 + k) % len(WORDS)])
    lines.append('ET 50 40 510 730 re S')
    lines.append('q 120 0 0 120 440 620 cm /Im0 Do Q')
    content = zlib.compress('\n'.join(lines).encode())
    pixels = bytes(((x * 5 + p * 3) & 255, (y * 3 + p) & 255, ((x ^ y) + p * 7) & 255)[c]
                   for y in range(side) for x in range(side) for c in range(3))
    picture = zlib.compress(pixels)
    contents, page, image = number, number + 1, number + 2
    number += 3
    objects[contents] = (b'<< /Length %d /Filter /FlateDecode >>\nstream\n' % len(content) +
                         content + b'\nendstream')
    objects[image] = (b'<< /Type /XObject /Subtype /Image /Width %d /Height %d '
                      b'/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode '
                      b'/Length %d >>\nstream\n' % (side, side, len(picture)) + picture +
                      b'\nendstream')
    objects[page] = (b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents %d 0 R '
                     b'/Resources << /Font << /F1 3 0 R /F2 4 0 R >> '
                     b'/XObject << /Im0 %d 0 R >> >> >>' % (contents, image))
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
