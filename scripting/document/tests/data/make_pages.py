#!/usr/bin/python3
# Makes pages.pdf (ten pages; the first word of page i is "P<i>"; page 0
# holds the word cases: "ab  cd", a second text object, two CJK characters
# in a row, a CJK character between two letters and a kerned TJ; the Pages
# root has /Rotate -90, page 3 its own 180; page 1 a CropBox inside the
# MediaBox, page 2 one crossing it, page 4 a small MediaBox) and source.pdf
# (three pages whose first words are "S0", "S1", "S2").
import pikepdf
from pikepdf import Array, Dictionary, Name

CMAP = b"""/CIDInit /ProcSet findresource begin
12 dict begin
begincmap
/CMapName /Test def
1 begincodespacerange <00> <FF> endcodespacerange
4 beginbfchar
<41> <4E00>
<42> <4E8C>
<78> <0078>
<79> <0079>
endbfchar
endcmap
CMapName currentdict /CMap defineresource pop
end
end
"""


def fonts(pdf):
    latin = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                         BaseFont=Name.Helvetica,
                                         Encoding=Name.WinAnsiEncoding))
    cjk = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                       BaseFont=Name.Helvetica,
                                       ToUnicode=pdf.make_stream(CMAP)))
    return Dictionary(Font=Dictionary(F1=latin, F2=cjk))


def page(pdf, resources, content, **extra):
    dictionary = Dictionary(Type=Name.Page, MediaBox=Array([0, 0, 612, 792]),
                            Resources=resources,
                            Contents=pdf.make_stream(content.encode()))
    for key, value in extra.items():
        dictionary[Name("/" + key)] = value
    pdf.pages.append(pikepdf.Page(dictionary))


def tag(word, y=740):
    return "BT /F1 12 Tf 72 %d Td (%s) Tj ET\n" % (y, word)


pdf = pikepdf.new()
resources = fonts(pdf)
page(pdf, resources, tag("P0") +
     "BT /F1 12 Tf 72 700 Td (ab  cd) Tj ET\n"
     "BT /F1 12 Tf 72 680 Td (ef) Tj ET\n"
     "BT /F2 12 Tf 72 660 Td (AB) Tj ET\n"
     "BT /F2 12 Tf 72 640 Td (xAy) Tj ET\n"
     "BT /F1 12 Tf 72 620 Td [(g) -200 (h)] TJ ET\n")
page(pdf, resources, tag("P1"), CropBox=Array([10, 20, 300, 400]))
page(pdf, resources, tag("P2"), CropBox=Array([-50, 100, 700, 900]))
page(pdf, resources, tag("P3"), Rotate=180)
page(pdf, resources, tag("P4", 400), MediaBox=Array([0, 0, 300, 500]))
for i in range(5, 10):
    page(pdf, resources, tag("P%d" % i))
pdf.Root.Pages.Rotate = -90
pdf.save("pages.pdf", compress_streams=False)

source = pikepdf.new()
resources = fonts(source)
for i in range(3):
    page(source, resources, tag("S%d" % i))
source.save("source.pdf", compress_streams=False)
