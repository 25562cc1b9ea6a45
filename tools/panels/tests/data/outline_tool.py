#!/usr/bin/python3
"""Outline fixtures for the bookmark tests, and their read-back.

make OUT SPEC: writes a file of 8 pages whose outline follows SPEC, a
Python literal: a list of items (title, count or None, children); every
item goes to page 1 by a Fit destination. With the optional word
"direct", the items are direct dictionaries; with "nextloop", the last
top-level item's Next points back to the first.

makes OUT SPEC [OUT SPEC]...: make for each pair, in one start.

show FILE...: prints each file's outline on a line of its own as
`Title:Count{children}` (Count "-" when absent), walking First and Next,
each dictionary once, then the root's Count after a bar.
"""
import ast
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String


def make(out, spec, mode):
    pdf = pikepdf.new()
    for _ in range(8):
        pdf.add_blank_page(page_size=(612, 792))
    direct = mode == "direct"

    def build(parent, items):
        made = []
        for title, count, children in items:
            d = Dictionary(Title=String(title), Dest=Array([pdf.pages[0].obj, Name.Fit]))
            if count is not None:
                d.Count = count
            if not direct:
                d = pdf.make_indirect(d)
            made.append(d)
            build(d, children)
        for i, d in enumerate(made):
            if not direct:
                d.Parent = parent
            if i and not direct:
                d.Prev = made[i - 1]
        for i in range(len(made) - 1, -1, -1):
            if i + 1 < len(made):
                made[i].Next = made[i + 1]
        if made:
            parent.First = made[0]
            if not direct:
                parent.Last = made[-1]
        return made

    root = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    top = build(root, spec)
    if mode == "nextloop" and top:
        top[-1].Next = top[0]
    pdf.Root.Outlines = root
    pdf.save(out)


def show(path):
    pdf = pikepdf.open(path)
    seen = set()

    def walk(d):
        out = []
        item = d.get("/First")
        while isinstance(item, pikepdf.Dictionary):
            key = item.objgen if item.is_indirect else id(item)
            if key in seen:
                break
            seen.add(key)
            count = item.get("/Count")
            out.append("%s:%s{%s}" % (str(item.Title), "-" if count is None else int(count), walk(item)))
            item = item.get("/Next")
        return " ".join(out)

    root = pdf.Root.get("/Outlines")
    if root is None:
        print("none")
        return
    count = root.get("/Count")
    print(walk(root) + " | " + ("-" if count is None else str(int(count))))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], ast.literal_eval(sys.argv[3]), sys.argv[4] if len(sys.argv) > 4 else "")
    elif sys.argv[1] == "makes":
        for at in range(2, len(sys.argv) - 1, 2):
            make(sys.argv[at], ast.literal_eval(sys.argv[at + 1]), "")
    else:
        for path in sys.argv[2:]:
            show(path)
