#!/usr/bin/python3
# Makes annotation.pdf: nineteen pages, page i holding one annotation of the
# i-th subtype of the Annotation class's table (Caret ... Underline), then a
# Link, a Widget and a "circle" written in lower case. The Text page also
# holds its popup, a reply, a grouped reply and a second note without NM;
# the Square page a note without NM. annotation_locked.pdf is the same file
# encrypted (no user password) without the rights to modify the document
# or its annotations.
import subprocess
import pikepdf
from pikepdf import Array, Dictionary, Name, String

pdf = pikepdf.new()
SUBTYPES = ["Caret", "Circle", "FileAttachment", "FreeText", "Highlight", "Ink", "Line",
            "Polygon", "PolyLine", "Sound", "Square", "Squiggly", "Stamp", "StrikeOut",
            "Text", "Underline", "Link", "Widget", "circle"]
for _ in SUBTYPES:
    pdf.add_blank_page(page_size=(600, 800))


def annot(page_index, subtype, **keys):
    page = pdf.pages[page_index]
    d = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name("/" + subtype),
                                     P=page.obj, **keys))
    if "/Annots" not in page.obj:
        page.obj.Annots = Array()
    page.obj.Annots.append(d)
    return d


common = dict(Rect=Array([10, 20, 110, 70]), F=4, C=Array([1, 0, 0]))
annot(0, "Caret", NM=String("caret"), Sy=Name.P, **common)
annot(1, "Circle", NM=String("circle"), Rect=Array([100, 200, 10, 50]), F=4,
      C=Array([0, 1, 0]), IC=Array([0, 0, 1]), CA=0.5,
      BS=Dictionary(W=2, S=Name.D, D=Array([3, 1])), BE=Dictionary(S=Name.C, I=1))
annot(2, "FileAttachment", NM=String("attach"), Name=Name.Graph, **common)
annot(3, "FreeText", NM=String("free"), Rect=Array([10, 20, 210, 120]), F=4, C=Array([]),
      DA=String("1 0 0 rg /Helv 10.5 Tf"), Q=2, CL=Array([1, 2, 3, 4]), LE=Name.OpenArrow,
      BS=Dictionary(W=1))
annot(4, "Highlight", NM=String("highlight"), Rect=Array([10, 20, 110, 70]), F=4,
      C=Array([1, 1, 0]), QuadPoints=Array([10, 70, 110, 70, 10, 20, 110, 20]))
annot(5, "Ink", NM=String("ink"), Rect=Array([10, 10, 60, 60]), F=4, C=Array([0.5]),
      InkList=Array([Array([10, 10, 20, 20, 30, 10])]), Border=Array([0, 0, 3]),
      BS=Dictionary(W=5))
annot(6, "Line", NM=String("line"), Rect=Array([10, 20, 30, 40]), F=4, C=Array([0, 0, 0]),
      L=Array([10, 20, 30, 40]), LE=Array([Name.Butt, Name.Butt]), LL=5, LLE=2, Cap=True,
      IC=Array([0.5]), BS=Dictionary(W=1))
annot(7, "Polygon", NM=String("polygon"), Rect=Array([0, 0, 100, 100]), F=4,
      C=Array([0, 0, 0, 1]), Vertices=Array([0, 0, 100, 0, 50, 100]))
annot(8, "PolyLine", NM=String("polyline"), Rect=Array([0, 0, 100, 100]), F=4,
      Vertices=Array([0, 0, 100, 100]), LE=Array([Name.Circle, Name.Square]))
annot(9, "Sound", NM=String("sound"), **common)
annot(10, "Square", NM=String("square"), Rect=Array([10, 20, 110, 70]), F=4,
      C=Array([0, 1]), BS=Dictionary(S=Name.S))
annot(10, "Square", Rect=Array([200, 200, 250, 250]), F=4)
annot(11, "Squiggly", NM=String("squiggly"), QuadPoints=Array([1, 2, 3, 4, 5, 6, 7, 8]),
      **common)
annot(12, "Stamp", NM=String("stamp"), Name=Name.Approved, **common)
annot(13, "StrikeOut", NM=String("strikeout"), **common)
text = annot(14, "Text", NM=String("note"), T=String("Alice"), Contents=String("Hello"),
             Subj=String("Greeting"), Rect=Array([100, 200, 120, 220]), F=6.7,
             C=Array([1, 0, 0]), Name=Name.Comment, IT=Name.Unknown,
             CreationDate=String("D:20240315103000+02'00'"), M=String("D:20240101000000Z"))
popup = annot(14, "Popup", Rect=Array([300, 300, 500, 400]), Open=True, Parent=text)
text.Popup = popup
annot(14, "Text", NM=String("reply"), IRT=text, Rect=Array([130, 200, 150, 220]), F=4)
annot(14, "Text", NM=String("grouped"), IRT=text, RT=Name.Group,
      Rect=Array([160, 200, 180, 220]), F=4)
annot(14, "Text", Rect=Array([190, 200, 210, 220]), F=4)
annot(15, "Underline", NM=String("underline"), **common)
annot(16, "Link", NM=String("link"), Rect=Array([10, 20, 110, 70]), Border=Array([0, 0, 1]))
widget = annot(17, "Widget", NM=String("widget"), Rect=Array([10, 20, 110, 70]), F=4,
               FT=Name.Tx, T=String("field"))
pdf.Root.AcroForm = Dictionary(Fields=Array([widget]), DA=String("/Helv 0 Tf 0 g"))
annot(18, "circle", NM=String("lower"), **common)
pdf.save("annotation.pdf")
subprocess.run(["qpdf", "--encrypt", "", "o", "256", "--modify=none", "--",
                "annotation.pdf", "annotation_locked.pdf"], check=True)
