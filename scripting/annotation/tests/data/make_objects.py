# Makes objects.pdf: two 300 x 300 pages for the Document accessors and the
# Link and OCG classes.
#   page 0: links "in1" (20 20 60 60, blue), "out" (200 200 280 280,
#           green) and "in2" (70 20 110 60, red) in that order, without "BS", a note named "nm", and a grey
#           square drawn under the membership dictionary /MB over "Beta";
#   page 1: a black square drawn in the group "Alpha" and nothing else;
#   a push button "push" on page 0 whose normal icon ("I") and down icon
#   ("IX") are two different streams.
# Run: /usr/bin/python3 make_objects.py (writes objects.pdf beside itself).
import os

import pikepdf
from pikepdf import Array, Dictionary, Name, String

here = os.path.dirname(os.path.abspath(__file__))
pdf = pikepdf.new()
alpha = pdf.make_indirect(Dictionary(Type=Name.OCG, Name=String("Alpha")))
beta = pdf.make_indirect(Dictionary(Type=Name.OCG, Name=String("Beta")))
pdf.Root.OCProperties = Dictionary(
    OCGs=Array([alpha, beta]), D=Dictionary(ON=Array([alpha, beta]), Order=Array([alpha, beta])))

for _ in range(2):
    pdf.add_blank_page(page_size=(300, 300))
first, second = pdf.pages[0], pdf.pages[1]

membership = pdf.make_indirect(Dictionary(Type=Name.OCMD, OCGs=Array([beta])))
first.Resources = Dictionary(Properties=Dictionary(MB=membership))
first.Contents = pdf.make_stream(b"/OC /MB BDC 0.5 g 150 20 60 60 re f EMC\n")
second.Resources = Dictionary(Properties=Dictionary(PA=alpha))
second.Contents = pdf.make_stream(b"/OC /PA BDC 0 g 100 100 100 100 re f EMC\n")


def link(name, rect, color):
    return pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Link, NM=String(name),
                                        Rect=Array(rect), Border=Array([0, 0, 0]),
                                        C=Array(color)))


note = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Text, NM=String("nm"),
                                    Rect=Array([200, 20, 220, 40]), Contents=String("hello")))
first.Annots = Array([link("in1", [20, 20, 60, 60], [0, 0, 1]),
                      link("out", [200, 200, 280, 280], [0, 1, 0]),
                      link("in2", [70, 20, 110, 60], [1, 0, 0]), note])

def icon(gray):
    return pdf.make_stream(("%g g 0 0 10 10 re f" % gray).encode(),
                           Type=Name.XObject, Subtype=Name.Form, BBox=Array([0, 0, 10, 10]))


push = pdf.make_indirect(Dictionary(
    Type=Name.Annot, Subtype=Name.Widget, FT=Name.Btn, Ff=65536, T=String("push"),
    Rect=Array([20, 200, 80, 230]), F=4, P=first.obj,
    MK=Dictionary(I=icon(0), IX=icon(0.5), TP=1)))
first.Annots.append(push)
pdf.Root.AcroForm = Dictionary(Fields=Array([push]))
pdf.save(os.path.join(here, "objects.pdf"), static_id=True)
