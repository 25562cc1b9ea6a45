# Writes a PDF whose AcroForm /DR holds embedded Liberation faces (whole) under the
# keys MyriadPro-Regular, MyriadPro-Bold and ArialMT (fonts embedded by
# reportlab, the form assembled with pikepdf) and the XDP file as its XFA.
# Prints, per key, the advances of the embedded font program (read with
# fontTools, 1/1000 em rounded down) for the characters of TEXT.
# Usage: make_dr_font_pdf.py OUT.pdf XDP_FILE
import sys, io
from reportlab.pdfgen import canvas
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
import pikepdf
from fontTools.ttLib import TTFont as FT
out, xdp_path = sys.argv[1], sys.argv[2]
d = '/usr/share/fonts/truetype/liberation2/'
faces = [('MyriadPro-Regular', 'LiberationSans-Regular.ttf'),
         ('MyriadPro-Bold', 'LiberationSerif-Bold.ttf'),
         ('ArialMT', 'LiberationMono-Regular.ttf')]
buf = io.BytesIO()
c = canvas.Canvas(buf)
for i, (key, f) in enumerate(faces):
    pdfmetrics.registerFont(TTFont('DRFace%d' % i, d + f))
    c.setFont('DRFace%d' % i, 12)
    c.drawString(50, 700 - 20 * i, 'Hello ABCxyz')
c.save()
pdf = pikepdf.open(io.BytesIO(buf.getvalue()))
page_fonts = pdf.pages[0].Resources.Font
by_face = {}
for name, font in page_fonts.items():
    by_face[str(font.BaseFont).split('+')[-1]] = font
dr = pikepdf.Dictionary()
for key, f in faces:
    ps = FT(d + f)['name'].getDebugName(6)
    font = by_face[ps]
    # The writer embeds subsets whose only charmap is Mac Roman; the /DR
    # faces carry the whole program, as form writers embed them.
    program = open(d + f, 'rb').read()
    font.FontDescriptor.FontFile2 = pdf.make_stream(program, Length1=len(program))
    dr[pikepdf.Name('/' + key)] = font
xdp = open(xdp_path, 'rb').read()
pdf.Root.AcroForm = pdf.make_indirect(pikepdf.Dictionary(Fields=pikepdf.Array(), DR=pikepdf.Dictionary(Font=dr), XFA=pdf.make_stream(xdp)))
pdf.save(out)
# The advances of the embedded programs, per key, in 1/1000 em (rounded
# down), for the characters drawn: "key w w w ...".
text = 'Hello ABCxyz'  # TEXT
for key, f in faces:
    font = dr[pikepdf.Name('/' + key)]
    prog = FT(io.BytesIO(font.FontDescriptor.FontFile2.read_bytes()))
    upem = prog['head'].unitsPerEm
    cmap = {}
    for table in prog['cmap'].tables:
        cmap.update(table.cmap)
    hmtx = prog['hmtx']
    print(key, ' '.join(str(hmtx[cmap[ord(ch)]][0] * 1000 // upem) for ch in text))
