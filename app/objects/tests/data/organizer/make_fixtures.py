#!/usr/bin/python3
"""Makes the page organizer's fixtures (run with Debian's python3-pikepdf):

a.pdf      three pages "Alpha one" .. "Alpha three", each with its own MediaBox.
b.pdf      four pages "Bravo one" .. "Bravo four" sharing one font object; the
           MediaBox only on the Pages root; page 1 has a CropBox, page 2 a link
           whose /P and /Dest name page 1, page 3 a signature widget (listed in
           the AcroForm with a text field of its own page).
tree.pdf   four pages under two intermediate nodes with different MediaBoxes
           and Resources: pages 1-2 under the first, 3-4 under the second.
five.pdf   five pages "Page 1" .. "Page 5".
annots.pdf one page with three annotations (for the save preparation).
xfa.pdf    one page whose AcroForm carries an XFA array of five packets
           (preamble, template, datasets, form, postamble).
cycle.pdf  two pages whose node and a second node name each other as Parent;
           only the Pages root (which the cycle never reaches) has a MediaBox.
dangling_kids.pdf two pages under the Pages root; the first names as Parent a
           node whose Kids is a reference to an object the file lacks.
turned.pdf three pages "Turned one" .. "Turned three" with the MediaBox only on
           the Pages root: pages 1-2 under a node with Rotate 90 and a
           CropBox, page 3 straight under the root (no Rotate, no CropBox).
count_lie.pdf three pages "Lie one" .. "Lie three" under a Pages root whose
           Count says five.
shared_widget.pdf three pages "Shared one" .. "Shared three": the text field
           "Both" has one widget, listed by page 1's Annots and by an indirect
           Annots array that pages 2 and 3 share; the field "Lone" has its
           widget on page 1 alone.
labels.pdf five pages "Page 1" .. "Page 5" labelled i, ii, 1, 2, 3 (a roman
           range from page 1, a decimal one from page 3).
field_tree.pdf one page "Tree one" with the field "addr", whose kids "city" and
           "zip" are widgets of the page taking their "DA" from the AcroForm's
           (font /Helv of its "DR").
split_field.pdf two pages "Split one", "Split two": the text field "name"
           (value "Ada") has a widget on each page; "note" has its widget on
           page 2 alone.
chain.pdf  one page whose Resources lead through 3,000 chained dictionaries (in
           object streams); the tests write the 100,000-link chain themselves,
           which would be too large to keep here.
"""
import os
import zlib

import pikepdf
from pikepdf import Array, Dictionary, Name, Pdf, String

HERE = os.path.dirname(os.path.abspath(__file__))


def text_page(pdf, font, text, media_box=None):
    content = pdf.make_stream(b"BT /F1 18 Tf 72 100 Td (" + text.encode() + b") Tj ET")
    page = Dictionary(Type=Name.Page, Contents=content,
                      Resources=Dictionary(Font=Dictionary(F1=font)))
    if media_box:
        page.MediaBox = Array(media_box)
    return pdf.make_indirect(page)


def helvetica(pdf):
    return pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                        BaseFont=Name.Helvetica))


def make_a():
    pdf = Pdf.new()
    font = helvetica(pdf)
    for word in ("one", "two", "three"):
        pdf.pages.append(pikepdf.Page(text_page(pdf, font, "Alpha " + word, [0, 0, 612, 792])))
    pdf.save(os.path.join(HERE, "a.pdf"))


def make_b():
    pdf = Pdf.new()
    font = helvetica(pdf)
    for word in ("one", "two", "three", "four"):
        pdf.pages.append(pikepdf.Page(text_page(pdf, font, "Bravo " + word)))
    root_pages = pdf.Root.Pages
    root_pages.MediaBox = Array([0, 0, 200, 300])
    for page in pdf.Root.Pages.Kids:
        if "/MediaBox" in page:
            del page.MediaBox
    kids = pdf.Root.Pages.Kids
    kids[0].CropBox = Array([10, 20, 190, 280])
    link = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Link,
                                        Rect=Array([10, 10, 50, 50]), P=kids[0],
                                        Dest=Array([kids[0], Name.Fit])))
    kids[1].Annots = Array([link])
    sig = pdf.make_indirect(Dictionary(Type=Name.Sig, Filter=Name("/Adobe.PPKLite"),
                                       Contents=String(b"\0" * 16)))
    widget = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name.Sig,
                                          T=String("Signature1"), V=sig, P=kids[2],
                                          Rect=Array([10, 10, 100, 40])))
    text = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name.Tx,
                                        T=String("Name"), V=String("Bravo"), P=kids[2],
                                        Rect=Array([10, 50, 100, 70])))
    kids[2].Annots = Array([widget, text])
    pdf.Root.AcroForm = Dictionary(Fields=Array([widget, text]), SigFlags=3)
    pdf.save(os.path.join(HERE, "b.pdf"))


def make_tree():
    pdf = Pdf.new()
    fonts = [helvetica(pdf), pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                                          BaseFont=Name.Courier))]
    root = pdf.Root.Pages
    nodes = []
    for n, (box, font) in enumerate(zip(([0, 0, 300, 300], [0, 0, 400, 500]), fonts)):
        node = pdf.make_indirect(Dictionary(Type=Name.Pages, Parent=root, Kids=Array(), Count=2,
                                            MediaBox=Array(box),
                                            Resources=Dictionary(Font=Dictionary(F1=font))))
        for k in range(2):
            content = pdf.make_stream(b"BT /F1 18 Tf 72 100 Td (Tree page %d) Tj ET" % (n * 2 + k + 1))
            page = pdf.make_indirect(Dictionary(Type=Name.Page, Parent=node, Contents=content))
            node.Kids.append(page)
        nodes.append(node)
    root.Kids = Array(nodes)
    root.Count = 4
    pdf.save(os.path.join(HERE, "tree.pdf"))


def make_five():
    pdf = Pdf.new()
    font = helvetica(pdf)
    for n in range(1, 6):
        pdf.pages.append(pikepdf.Page(text_page(pdf, font, "Page %d" % n, [0, 0, 300, 300])))
    pdf.save(os.path.join(HERE, "five.pdf"))


def make_annots():
    pdf = Pdf.new()
    font = helvetica(pdf)
    page = text_page(pdf, font, "Three notes", [0, 0, 300, 300])
    notes = [pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Text,
                                          Rect=Array([10 + 40 * i, 10, 30 + 40 * i, 30]),
                                          Contents=String("note %d" % (i + 1)), NM=String("n%d" % (i + 1))))
             for i in range(3)]
    page.Annots = Array(notes)
    pdf.pages.append(pikepdf.Page(page))
    pdf.save(os.path.join(HERE, "annots.pdf"))


def make_xfa():
    pdf = Pdf.new()
    font = helvetica(pdf)
    pdf.pages.append(pikepdf.Page(text_page(pdf, font, "XFA", [0, 0, 300, 300])))
    packets = [
        ("preamble", b'<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/">'),
        ("template", b'<template xmlns="http://www.xfa.org/schema/xfa-template/2.8/">'
                     b'<subform name="s"/></template>'),
        ("datasets", b"<stale-datasets/>"),
        ("form", b"<stale-form/>"),
        ("postamble", b"</xdp:xdp>"),
    ]
    xfa = Array()
    for name, data in packets:
        xfa.append(String(name))
        xfa.append(pdf.make_stream(data))
    pdf.Root.AcroForm = Dictionary(Fields=Array(), XFA=xfa)
    pdf.save(os.path.join(HERE, "xfa.pdf"))


def write_raw(path, objects, root=1):
    """Writes numbered object bodies as they stand (no repair by a writer)."""
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    for number, body in objects:
        offsets[number] = len(out)
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    size = max(offsets) + 1
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % size
    for number in range(1, size):
        if number in offsets:
            out += b"%010d 00000 n \n" % offsets[number]
        else:
            out += b"0000000000 65535 f \n"
    out += b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, root, xref)
    with open(path, "wb") as f:
        f.write(out)


def stream(data):
    return b"<< /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"


def make_cycle():
    font = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
    objects = [
        (1, b"<< /Type /Catalog /Pages 2 0 R >>"),
        (2, b"<< /Type /Pages /Kids [3 0 R] /Count 2 /MediaBox [0 0 500 500] >>"),
        # Nodes 3 and 4 name each other as Parent.
        (3, b"<< /Type /Pages /Kids [5 0 R 6 0 R] /Count 2 /Parent 4 0 R >>"),
        (4, b"<< /Type /Pages /Kids [] /Count 0 /Parent 3 0 R >>"),
        (5, b"<< /Type /Page /Parent 3 0 R /Contents 7 0 R /Resources << /Font << /F1 9 0 R >> >> >>"),
        (6, b"<< /Type /Page /Parent 3 0 R /Contents 8 0 R /Resources << /Font << /F1 9 0 R >> >> >>"),
        (7, stream(b"BT /F1 18 Tf 72 100 Td (Cycle one) Tj ET")),
        (8, stream(b"BT /F1 18 Tf 72 100 Td (Cycle two) Tj ET")),
        (9, font),
    ]
    write_raw(os.path.join(HERE, "cycle.pdf"), objects)


def make_dangling_kids():
    font = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
    resources = b"/Resources << /Font << /F1 8 0 R >> >>"
    objects = [
        (1, b"<< /Type /Catalog /Pages 2 0 R >>"),
        (2, b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 300 300] >>"),
        (3, b"<< /Type /Page /Parent 5 0 R /Contents 6 0 R " + resources + b" >>"),
        (4, b"<< /Type /Page /Parent 2 0 R /Contents 7 0 R " + resources + b" >>"),
        # Object 9 is not in the file.
        (5, b"<< /Type /Pages /Kids 9 0 R /Count 1 >>"),
        (6, stream(b"BT /F1 18 Tf 72 100 Td (Dangling one) Tj ET")),
        (7, stream(b"BT /F1 18 Tf 72 100 Td (Dangling two) Tj ET")),
        (8, font),
    ]
    write_raw(os.path.join(HERE, "dangling_kids.pdf"), objects)


def make_turned():
    font = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
    objects = [
        (1, b"<< /Type /Catalog /Pages 2 0 R >>"),
        (2, b"<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 3 /MediaBox [0 0 300 400]"
            b" /Resources << /Font << /F1 7 0 R >> >> >>"),
        (3, b"<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /Rotate 90"
            b" /CropBox [20 20 280 380] >>"),
        (7, font),
    ]
    for number, text, parent in ((4, b"one", 3), (5, b"two", 3), (6, b"three", 2)):
        objects.append((number, b"<< /Type /Page /Parent %d 0 R /Contents %d 0 R >>"
                        % (parent, number + 4)))
        objects.append((number + 4, stream(b"BT /F1 18 Tf 40 100 Td (Turned " + text + b") Tj ET")))
    write_raw(os.path.join(HERE, "turned.pdf"), sorted(objects))


def make_chain(links=3000):
    pdf = Pdf.new()
    end = pdf.make_indirect(Dictionary(End=True))
    prev = end
    for _ in range(links - 1):
        prev = pdf.make_indirect(Dictionary(Next=prev))
    font = helvetica(pdf)
    page = text_page(pdf, font, "Chain", [0, 0, 300, 300])
    page.Resources.Chain = prev
    pdf.pages.append(pikepdf.Page(page))
    pdf.save(os.path.join(HERE, "chain.pdf"),
             object_stream_mode=pikepdf.ObjectStreamMode.generate, compress_streams=True)


def make_count_lie():
    pdf = Pdf.new()
    font = helvetica(pdf)
    for word in ("one", "two", "three"):
        pdf.pages.append(pikepdf.Page(text_page(pdf, font, "Lie " + word, [0, 0, 200, 200])))
    pdf.Root.Pages.Count = 5
    pdf.save(os.path.join(HERE, "count_lie.pdf"))


def make_shared_widget():
    pdf = Pdf.new()
    font = helvetica(pdf)
    for word in ("one", "two", "three"):
        pdf.pages.append(pikepdf.Page(text_page(pdf, font, "Shared " + word, [0, 0, 200, 200])))
    kids = pdf.Root.Pages.Kids
    both = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name.Tx,
                                        T=String("Both"), V=String("kept"), P=kids[1],
                                        Rect=Array([10, 50, 100, 70])))
    lone = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name.Tx,
                                        T=String("Lone"), V=String("gone"), P=kids[0],
                                        Rect=Array([10, 80, 100, 100])))
    shared = pdf.make_indirect(Array([both]))
    kids[0].Annots = Array([both, lone])
    kids[1].Annots = shared
    kids[2].Annots = shared
    pdf.Root.AcroForm = Dictionary(Fields=Array([both, lone]))
    pdf.save(os.path.join(HERE, "shared_widget.pdf"))


def make_labels():
    pdf = Pdf.new()
    font = helvetica(pdf)
    for n in range(1, 6):
        pdf.pages.append(pikepdf.Page(text_page(pdf, font, "Page %d" % n, [0, 0, 300, 300])))
    pdf.Root.PageLabels = Dictionary(Nums=Array([0, Dictionary(S=Name.r),
                                                 2, Dictionary(S=Name.D, St=1)]))
    pdf.save(os.path.join(HERE, "labels.pdf"))


def make_field_tree():
    pdf = Pdf.new()
    font = helvetica(pdf)
    pdf.pages.append(pikepdf.Page(text_page(pdf, font, "Tree one", [0, 0, 200, 200])))
    page = pdf.Root.Pages.Kids[0]
    addr = pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("addr"), Kids=Array()))
    widgets = []
    for name, value, y in (("city", "Oslo", 50), ("zip", "0150", 80)):
        widget = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget,
                                              T=String(name), V=String(value), P=page,
                                              Parent=addr, Rect=Array([10, y, 100, y + 20])))
        addr.Kids.append(widget)
        widgets.append(widget)
    page.Annots = Array(widgets)
    pdf.Root.AcroForm = Dictionary(Fields=Array([addr]), DA=String("/Helv 0 Tf 0 g"),
                                   DR=Dictionary(Font=Dictionary(Helv=font)))
    pdf.save(os.path.join(HERE, "field_tree.pdf"))


def make_split_field():
    pdf = Pdf.new()
    font = helvetica(pdf)
    for word in ("one", "two"):
        pdf.pages.append(pikepdf.Page(text_page(pdf, font, "Split " + word, [0, 0, 200, 200])))
    kids = pdf.Root.Pages.Kids
    name = pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("name"), V=String("Ada"),
                                        Kids=Array()))
    for page in kids:
        widget = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, P=page,
                                              Parent=name, Rect=Array([10, 50, 100, 70])))
        name.Kids.append(widget)
        page.Annots = Array([widget])
    note = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name.Tx,
                                        T=String("note"), V=String("two"), P=kids[1],
                                        Rect=Array([10, 80, 100, 100])))
    kids[1].Annots.append(note)
    pdf.Root.AcroForm = Dictionary(Fields=Array([name, note]), DA=String("/Helv 0 Tf 0 g"),
                                   DR=Dictionary(Font=Dictionary(Helv=font)))
    pdf.save(os.path.join(HERE, "split_field.pdf"))


if __name__ == "__main__":
    make_a()
    make_b()
    make_tree()
    make_five()
    make_annots()
    make_xfa()
    make_cycle()
    make_dangling_kids()
    make_turned()
    make_chain()
    make_count_lie()
    make_shared_widget()
    make_labels()
    make_field_tree()
    make_split_field()
