#!/usr/bin/python3
# Makes media.pdf: two pages; an outline of nested items (a tab in one
# title, a title outside PDFDocEncoding); on page 0 a Screen annotation
# without T, one with T "" and two with T "s" (marked by their NM), and a
# rendition "r1" under /Names /Renditions; on page 1 a push button. Also outline_loop.pdf, whose
# top-level "Next" chain leads from the third item back to the first.
import pikepdf
from pikepdf import Array, Dictionary, Name, OutlineItem, String

pdf = pikepdf.new()
for _ in range(2):
    pdf.add_blank_page(page_size=(600, 800))
with pdf.open_outline() as outline:
    one = OutlineItem("One", 0)
    one.children.append(OutlineItem("One A", 0))
    one.children.append(OutlineItem("One\tB", 1))
    outline.root.append(one)
    outline.root.append(OutlineItem("\u6771\u4eac", 1))
    outline.root.append(OutlineItem("Three", 1))

page = pdf.pages[0].obj
annots = Array()
for nm, title in (("none", None), ("empty", ""), ("first", "s"), ("second", "s")):
    annot = Dictionary(Type=Name.Annot, Subtype=Name.Screen, Rect=Array([10, 10, 110, 60]),
                       NM=String(nm), P=page)
    if title is not None:
        annot.T = String(title)
    annots.append(pdf.make_indirect(annot))
page.Annots = annots

# A push button "push" on page 1, whose icons scripts add by name.
page1 = pdf.pages[1].obj
push = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name.Btn,
                                    Ff=65536, T=String("push"), Rect=Array([10, 10, 60, 40]),
                                    P=page1))
page1.Annots = Array([push])
pdf.Root.AcroForm = Dictionary(Fields=Array([push]))

rendition = pdf.make_indirect(Dictionary(Type=Name.Rendition, S=Name.MR, N=String("Clip one")))
pdf.Root.Names = Dictionary(Renditions=Dictionary(Names=Array([String("r1"), rendition])))
pdf.save("media.pdf", static_id=True)

loop = pikepdf.new()
loop.add_blank_page(page_size=(600, 800))
outlines = loop.make_indirect(Dictionary(Type=Name.Outlines))
items = [loop.make_indirect(Dictionary(Title=String(t), Parent=outlines)) for t in "abc"]
for a, b in zip(items, items[1:]):
    a.Next = b
    b.Prev = a
items[2].Next = items[0]
outlines.First = items[0]
outlines.Last = items[2]
outlines.Count = 3
loop.Root.Outlines = outlines
loop.save("outline_loop.pdf", static_id=True)
