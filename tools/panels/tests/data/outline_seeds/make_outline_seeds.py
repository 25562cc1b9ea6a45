#!/usr/bin/python3
"""Writes the outline panel fuzz target's seeds: a Next circle, a Parent
circle, direct items, a direct first item before an indirect one and
Counts at both ends of the 32-bit range, committed beside this script; with "deep OUT",
only a 100,000-level nesting to OUT (1.6 MB, so the replay test makes it
when it runs)."""
import sys

import pikepdf
from pikepdf import Dictionary, Name, String


def base():
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(200, 200))
    return pdf, pdf.make_indirect(Dictionary(Type=Name.Outlines))


def items(pdf, root, n):
    made = [pdf.make_indirect(Dictionary(Title=String("i%d" % i), Parent=root)) for i in range(n)]
    for a, b in zip(made, made[1:]):
        a.Next = b
        b.Prev = a
    root.First = made[0]
    root.Last = made[-1]
    return made


if len(sys.argv) > 2 and sys.argv[1] == "deep":
    pdf, root = base()
    parent = root
    for i in range(100000):
        d = pdf.make_indirect(Dictionary(Title=String("L%d" % i), Count=1, Parent=parent))
        parent.First = d
        parent.Last = d
        parent = d
    pdf.Root.Outlines = root
    pdf.save(sys.argv[2], object_stream_mode=pikepdf.ObjectStreamMode.generate)
    sys.exit(0)

pdf, root = base()
made = items(pdf, root, 3)
made[-1].Next = made[0]
pdf.Root.Outlines = root
pdf.save("next_circle.pdf")

pdf, root = base()
a, b = items(pdf, root, 2)
a.First = b
a.Count = 1
b.Parent = a
a.Parent = b
pdf.Root.Outlines = root
pdf.save("parent_circle.pdf")

pdf, root = base()
root.First = Dictionary(Title=String("a"), Count=1, First=Dictionary(Title=String("a1")),
                        Next=Dictionary(Title=String("b")))
pdf.Root.Outlines = root
pdf.save("direct.pdf")

pdf, root = base()
a, b, c = items(pdf, root, 3)
root.Count = 2147483647
a.Count = 2147483647
a1 = items(pdf, a, 2)[0]
a1.Count = -2147483648
items(pdf, a1, 1)
b.Count = -2147483648
items(pdf, b, 1)
pdf.Root.Outlines = root
pdf.save("extreme_counts.pdf")

pdf, root = base()
b = pdf.make_indirect(Dictionary(Title=String("b"), Parent=root))
root.First = Dictionary(Title=String("a"), Parent=root, Next=b)
root.Last = b
root.Count = 2
pdf.Root.Outlines = root
pdf.save("direct_first.pdf")
