"""A text-heavy document for the text-mode benchmark, written with
reportlab: PAGES pages (200 by default) of 56 lines of running text in
Times, a heading on each and a small right-aligned table every fifth page.

    python3 bench/text_pages.py OUT.pdf [PAGES]
"""
import sys

from reportlab.pdfgen import canvas

WORDS = ('the reader shows each page of the document as plain text so that it can '
         'be selected copied and searched while the layout of columns and tables '
         'stays close to what the page shows quarterly figures rose in every region '
         'and margins improved slightly over the year').split()

out = sys.argv[1]
pages = int(sys.argv[2]) if len(sys.argv) > 2 else 200
c = canvas.Canvas(out, pagesize=(612, 792))
k = 0
for p in range(pages):
    c.setFont('Helvetica-Bold', 14)
    c.drawString(72, 740, 'Chapter %d' % (p + 1))
    c.setFont('Times-Roman', 10)
    y = 716
    for line in range(56):
        words = []
        while len(' '.join(words)) < 92:
            words.append(WORDS[k % len(WORDS)])
            k += 7
        c.drawString(72, y, ' '.join(words))
        y -= 11.5
    if p % 5 == 4:
        for r in range(4):
            c.drawString(380, 90 - 12 * r, 'Item %d' % (r + 1))
            c.drawRightString(520, 90 - 12 * r, '%d.%02d' % (r * 37 + p, (r * 13) % 100))
    c.showPage()
c.save()
