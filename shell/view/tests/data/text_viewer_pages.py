"""Pages for the text viewer tests, written with reportlab into the folder
given as the first argument:

report.pdf   page 1: a heading, a paragraph and a table with right-aligned
             numbers; page 2: words that hold a shorter word inside them
vertical.pdf one page with the line "xy" above the line "z"
long.pdf     one page of 60 long lines (wider and taller than a small window)
"""
import os
import sys

from reportlab.pdfgen import canvas

out = sys.argv[1]

c = canvas.Canvas(os.path.join(out, 'report.pdf'), pagesize=(612, 792))
c.setFont('Helvetica-Bold', 18)
c.drawString(72, 720, 'Quarterly Report')
c.setFont('Helvetica', 11)
paragraph = [
    'Sales rose in every region during the third quarter,',
    'led by strong demand for garden tools and seeds.',
    'Costs stayed flat while margins improved slightly.',
]
y = 690
for line in paragraph:
    c.drawString(72, y, line)
    y -= 14
y -= 14
for item, count, price in [('Item', 'Count', 'Price'), ('Apples', '12', '3.50'),
                           ('Pears', '140', '12.25'), ('Plums', '7', '0.99')]:
    c.drawString(72, y, item)
    c.drawRightString(260, y, count)
    c.drawRightString(360, y, price)
    y -= 14
c.showPage()
c.setFont('Helvetica', 12)
c.drawString(72, 720, 'Smart artists start early')
c.drawString(72, 700, 'the art of it')
c.showPage()
c.save()

c = canvas.Canvas(os.path.join(out, 'vertical.pdf'), pagesize=(300, 300))
c.setFont('Courier', 12)
c.drawString(50, 200, 'xy')
c.drawString(50, 186, 'z')
c.showPage()
c.save()

c = canvas.Canvas(os.path.join(out, 'long.pdf'), pagesize=(612, 792))
c.setFont('Helvetica', 9)
for i in range(60):
    c.drawString(20, 770 - 12 * i,
                 'Line %02d of a page whose lines run much wider than a small window' % i)
c.showPage()
c.save()
