#!/usr/bin/python3
# Makes the fixtures of the find, outline, comment and web-link tests of
# tools/text/tests with pikepdf and reportlab: run it from this folder
# ("/usr/bin/python3 make_search_fixtures.py") and commit what it writes.
#   find_pages.pdf     page 1: two columns of lines with words repeated in
#                      different case; page 2: the find cases (hyphenated
#                      and broken lines, parentheses, spaces, ligatures)
#   weblinks.pdf       web and e-mail addresses written as text
#   outline_levels.pdf an outline three levels deep, titles with control
#                      characters and the titles the search cases need
#   outline_loop.pdf   an outline whose last item's Next is the first item
#   outline_direct.pdf an outline item written as a direct dictionary
#   comments.pdf       annotations for the comment search: page 1 markup
#                      notes, page 2 only a link and a widget, page 3 one
#                      without Type
# and seeds of the page text fuzz target in pagetext_seeds/:
#   outline_deep.pdf   outline items nested 100 deep (3,000 deep in
#                      pagetext_stress/, which the suite replays: a damaged
#                      copy of that one took the fuzzer tens of
#                      milliseconds to recover)
#   outline_cycle.pdf  items whose First and Next lead back to each other
#   annots_self.pdf    an Annots array that holds itself and its page
import os

import pikepdf
from pikepdf import Array, Dictionary, Name, String
from reportlab.lib.pagesizes import letter
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

LEFT = [
    "Report on the annual report",
    "REPORT of the Board and its",
    "reporting lines; a report.",
    "The river runs to the sea",
]
RIGHT = [
    "The second column holds",
    "another Report and the sea",
    "and The river by the SEA",
    "Board members and board",
]

FIND_LINES = [
    "This is an exam-",
    "ple of two",
    "words across lines (word), word, words and sword.",
    "Portable PDF and pdf files with a  b and c   d here.",
    "aaa then a long line of text that goes on and on past the match",
]


def find_pages():
    pdfmetrics.registerFont(TTFont("DejaVu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
    c = canvas.Canvas("find_pages.pdf", pagesize=letter, invariant=1, pageCompression=0)
    c.setFont("Helvetica", 12)
    for i, (left, right) in enumerate(zip(LEFT, RIGHT)):
        y = 700 - 16 * i
        c.drawString(72, y, left)
        c.drawString(330, y, right)
    c.showPage()
    c.setFont("Helvetica", 12)
    for i, line in enumerate(FIND_LINES):
        c.drawString(72, 700 - 16 * i, line)
    c.setFont("DejaVu", 12)
    c.drawString(72, 600, "A \ufb01ne day and a fine night")
    c.save()


WEB_LINES = [
    "(see www.example.com).",
    "label:http://x.org/a,b c",
    "https://www.x.org/p",
    "Some.Name@Example.COM",
    "-x@y.z",
    "a@b",
    "www.one.org\uff0cwww.two.org",
    "Write to us at last@example.org",
]


def weblinks():
    pdfmetrics.registerFont(TTFont("DejaVu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
    c = canvas.Canvas("weblinks.pdf", pagesize=letter, invariant=1, pageCompression=0)
    c.setFont("DejaVu", 12)
    for i, line in enumerate(WEB_LINES):
        c.drawString(72, 700 - 20 * i, line)
    c.save()


def blank_pdf(pages=1):
    pdf = pikepdf.new()
    for _ in range(pages):
        pdf.add_blank_page(page_size=(612, 792))
    return pdf


def link_items(pdf, parent, titles):
    """Indirect items under parent, linked First/Last/Next/Prev."""
    items = [pdf.make_indirect(Dictionary(Title=String(t), Parent=parent)) for t in titles]
    for a, b in zip(items, items[1:]):
        a.Next = b
        b.Prev = a
    if items:
        parent.First = items[0]
        parent.Last = items[-1]
        parent.Count = len(items)
    return items


def outline_levels():
    pdf = blank_pdf()
    root = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    pdf.Root.Outlines = root
    top = link_items(pdf, root, ["Annual   Report 2009", "ANNUAL REPORT", "Chapter\x01One\x1f"])
    mid = link_items(pdf, top[0], ["report", "reports", "reports, report"])
    link_items(pdf, mid[1], ["Deep\tleaf", "Another leaf"])
    link_items(pdf, top[2], ["Last child"])
    pdf.save("outline_levels.pdf", static_id=True)


def outline_loop():
    pdf = blank_pdf()
    root = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    pdf.Root.Outlines = root
    items = link_items(pdf, root, ["First", "Second", "Third"])
    link_items(pdf, items[1], ["Child"])
    items[2].Next = items[0]
    pdf.save("outline_loop.pdf", static_id=True)


def outline_direct():
    pdf = blank_pdf()
    root = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    pdf.Root.Outlines = root
    second = pdf.make_indirect(Dictionary(Title=String("Indirect annual report"), Parent=root))
    direct = Dictionary(Title=String("Direct annual report"), Parent=root, Next=second)
    root.First = direct
    root.Last = second
    link_items(pdf, second, ["Child of indirect"])
    pdf.save("outline_direct.pdf", static_id=True)


def outline_deep(folder, depth):
    pdf = blank_pdf()
    root = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    pdf.Root.Outlines = root
    parent = root
    for level in range(depth):
        item = pdf.make_indirect(Dictionary(Title=String("level %d" % level), Parent=parent))
        parent.First = item
        parent.Last = item
        parent = item
    pdf.save(folder + "/outline_deep.pdf", static_id=True,
             object_stream_mode=pikepdf.ObjectStreamMode.generate)


def outline_cycle():
    pdf = blank_pdf()
    root = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    pdf.Root.Outlines = root
    items = link_items(pdf, root, ["One", "Two"])
    items[0].First = items[1]
    items[1].First = items[0]
    items[1].Next = items[0]
    pdf.save("pagetext_seeds/outline_cycle.pdf", static_id=True)


def annot(pdf, subtype, with_type=True, **texts):
    d = Dictionary(Subtype=Name("/" + subtype), Rect=Array([72, 700, 92, 720]))
    if with_type:
        d.Type = Name.Annot
    for key, value in texts.items():
        d[Name("/" + key)] = String(value)
    return pdf.make_indirect(d)


def comments():
    pdf = blank_pdf(3)
    p1 = pdf.pages[0]
    p1.Annots = Array([
        annot(pdf, "Text", Contents="The quick brown fox jumps over the lazy dog"),
        annot(pdf, "Highlight", Contents="brown row"),
        annot(pdf, "FreeText", Contents="fox"),
        annot(pdf, "Square", Contents="fox fox"),
        annot(pdf, "Ink", Contents="foxhound-terrier-mix foxes"),
        annot(pdf, "Circle", T="Fox Author", Subj="a fox subject", Contents="no hit\r\nfox"),
        annot(pdf, "Stamp", Contents="pattern here and pattern there"),
    ])
    p2 = pdf.pages[1]
    p2.Annots = Array([
        annot(pdf, "Link", Contents="fox in a link"),
        annot(pdf, "Widget", T="fox field", Contents="fox widget"),
    ])
    p3 = pdf.pages[2]
    p3.Annots = Array([
        annot(pdf, "Text", with_type=False, Contents="fox without a type"),
        annot(pdf, "Text", Contents="fox with a type"),
    ])
    pdf.save("comments.pdf", static_id=True)


def annots_self():
    pdf = blank_pdf()
    page = pdf.pages[0]
    annots = pdf.make_indirect(Array([]))
    annots.append(annots)
    annots.append(page.obj)
    annots.append(annot(pdf, "Text", Contents="fox"))
    page.Annots = annots
    pdf.save("pagetext_seeds/annots_self.pdf", static_id=True)


if __name__ == "__main__":
    os.makedirs("pagetext_seeds", exist_ok=True)
    os.makedirs("pagetext_stress", exist_ok=True)
    find_pages()
    weblinks()
    outline_levels()
    outline_loop()
    outline_direct()
    comments()
    outline_deep("pagetext_stress", 3000)
    outline_deep("pagetext_seeds", 100)
    outline_cycle()
    annots_self()
