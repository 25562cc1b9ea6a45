#!/usr/bin/python3
"""Writes menus.pdf, the fixture of the comment menu tests (python3-pikepdf).
Page 1: a note "n1" with a closed popup "n1p" and a reply "r1"; a locked
note "lk" (flags 128) with a popup "lkp"; a square "h" heading a group with
the square "m"; notes "acc" and "acc2" whose "Review" state is Accepted and
a note "rej" whose state is Rejected; a Stamp "st" and a Redact "rd".
Page 2: a note "p2".
Run from this folder: python3 make_menus_fixture.py [FOLDER]"""

import os
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

pdf = pikepdf.new()
pages = [pdf.add_blank_page(page_size=(612, 792)) for _ in range(2)]
annots = [[], []]


def add(page, **keys):
    d = Dictionary(Type=Name.Annot, **keys)
    d.P = pages[page].obj
    obj = pdf.make_indirect(d)
    annots[page].append(obj)
    return obj


def rect(x, y, w=20, h=20):
    return Array([x, y, x + w, y + h])


def note(page, name, x, y, **keys):
    return add(page, Subtype=Name.Text, NM=String(name), Rect=rect(x, y), T=String("Alice"),
               Contents=String(name), M=String("D:20200101120000Z"), C=Array([1, 1, 0]), **keys)


def popup(parent, name, x, y, is_open):
    pop = add(0, Subtype=Name.Popup, NM=String(name), Rect=rect(x, y, 180, 120), Open=is_open,
              F=28)
    pop.Parent = parent
    parent.Popup = pop


n1 = note(0, "n1", 50, 700)
popup(n1, "n1p", 300, 600, False)
add(0, Subtype=Name.Text, NM=String("r1"), Rect=rect(0, 0, 0, 0), T=String("Bob"),
    Contents=String("reply"), IRT=n1, RT=Name.R)
lk = note(0, "lk", 100, 700, F=128)
popup(lk, "lkp", 300, 450, True)
h = add(0, Subtype=Name.Square, NM=String("h"), Rect=rect(50, 300, 40, 40),
        M=String("D:20200101120000Z"))
add(0, Subtype=Name.Square, NM=String("m"), Rect=rect(100, 300, 40, 40),
    M=String("D:20200101120000Z"), IRT=h, RT=Name.Group)
for name, state, x in (("acc", "Accepted", 150), ("acc2", "Accepted", 200),
                       ("rej", "Rejected", 250)):
    parent = note(0, name, x, 700)
    add(0, Subtype=Name.Text, NM=String(name + "_s"), Rect=rect(0, 0, 0, 0), T=String("Rita"),
        F=34, IRT=parent, State=String(state), StateModel=String("Review"))
add(0, Subtype=Name.Stamp, NM=String("st"), Rect=rect(50, 100, 60, 30), Name=Name.Approved)
add(0, Subtype=Name.Redact, NM=String("rd"), Rect=rect(150, 100, 60, 30))
note(1, "p2", 50, 700)

for page, objs in zip(pages, annots):
    page.obj.Annots = Array(objs)
folder = sys.argv[1] if len(sys.argv) > 1 else "."
pdf.save(os.path.join(folder, "menus.pdf"), static_id=True)
