#!/usr/bin/python3
"""Makes the bookmark panel's whole-program fixtures in the current folder:
show.pdf    three levels with open and closed items, titles with control
            characters, colours and styles, named destinations and GoTo
            actions;
loop.pdf    the last item's Next points back to the first;
parents.pdf an item whose Parent chain is a circle;
deep.pdf    200,000 levels, each open;
direct.pdf  direct item dictionaries;
pages.pdf   bookmarks on pages 2, 5 and 7;
long.pdf    a title of 2,405 characters, then a short one."""
import pikepdf
from pikepdf import Array, Dictionary, Name, String


def new(pages=8):
    pdf = pikepdf.new()
    for _ in range(pages):
        pdf.add_blank_page(page_size=(612, 792))
    return pdf


def link(parent, kids):
    for i, k in enumerate(kids):
        k.Parent = parent
        if i:
            k.Prev = kids[i - 1]
        if i + 1 < len(kids):
            k.Next = kids[i + 1]
    parent.First = kids[0]
    parent.Last = kids[-1]


def item(pdf, title, page, **extra):
    d = pdf.make_indirect(Dictionary(Title=String(title)))
    if page is not None:
        d.Dest = Array([pdf.pages[page].obj, Name.Fit])
    for key, value in extra.items():
        d[Name("/" + key)] = value
    return d


def show():
    pdf = new()
    pdf.Root.Names = Dictionary(Dests=Dictionary(Names=Array(
        [String("chap3"), Array([pdf.pages[2].obj, Name.XYZ, 0, 500, 0])])))
    root = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    red = item(pdf, "Red bold", 1, C=Array([1, 0, 0]), F=2)
    named = item(pdf, "Named\x01dest", None, Dest=String("chap3"), F=1)
    action = item(pdf, "Go\tto six", None, F=3, C=Array([0, 0.5, 0]),
                  A=pdf.make_indirect(Dictionary(S=Name.GoTo, D=Array([pdf.pages[5].obj, Name.Fit]))))
    closed = item(pdf, "Closed", 3)
    c1 = item(pdf, "Hidden one", 4)
    c2 = item(pdf, "Hidden two", 4)
    r1 = item(pdf, "Red child", 1)
    r2 = item(pdf, "Red grandparent", 2)
    r2a = item(pdf, "Third level", 2)
    link(root, [red, named, action, closed])
    link(red, [r1, r2])
    link(r2, [r2a])
    link(closed, [c1, c2])
    red.Count = 3
    r2.Count = 1
    closed.Count = -2
    root.Count = 7
    pdf.Root.Outlines = root
    pdf.save("show.pdf")


def loop():
    pdf = new()
    root = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    kids = [item(pdf, t, i) for i, t in enumerate(["one", "two", "three"])]
    link(root, kids)
    kids[-1].Next = kids[0]
    pdf.Root.Outlines = root
    pdf.save("loop.pdf")


def parents():
    pdf = new()
    root = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    a = item(pdf, "a", 1)
    b = item(pdf, "b", 2)
    link(root, [a])
    link(a, [b])
    a.Count = 1
    # a and b are each other's parent.
    a.Parent = b
    pdf.Root.Outlines = root
    pdf.save("parents.pdf")


def deep():
    pdf = new(1)
    root = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    parent = root
    for i in range(200000):
        d = pdf.make_indirect(Dictionary(Title=String("L%d" % i), Count=1, Parent=parent))
        parent.First = d
        parent.Last = d
        parent = d
    del parent.Count
    pdf.Root.Outlines = root
    pdf.save("deep.pdf")


def direct():
    pdf = new()
    first = Dictionary(Title=String("direct a"), Count=1,
                       First=Dictionary(Title=String("direct a1")),
                       Next=Dictionary(Title=String("direct b")))
    pdf.Root.Outlines = pdf.make_indirect(Dictionary(Type=Name.Outlines, First=first))
    pdf.save("direct.pdf")


def pages():
    pdf = new()
    root = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    kids = [item(pdf, "page %d" % (p + 1), p) for p in (1, 4, 6)]
    link(root, kids)
    pdf.Root.Outlines = root
    pdf.save("pages.pdf")


def long_title():
    pdf = new()
    root = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    link(root, [item(pdf, "Long " + "title " * 400, 1), item(pdf, "after", 2)])
    pdf.Root.Outlines = root
    pdf.save("long.pdf")


for make in (show, loop, parents, deep, direct, pages, long_title):
    make()
