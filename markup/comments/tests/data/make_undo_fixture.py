#!/usr/bin/python3
"""Writes undo.pdf, the fixture of the comment undo tests (python3-pikepdf).
Page 1: a note "note" with its popup "pop" and two replies "r1" and "r2",
"r1" with a reply "r11" of its own; a group of three squares "g0" (head),
"g1", "g2"; a note "rev" with a "Review" chain Accepted, Rejected, Completed
and a "Marked" state; two squares "sq1" and "sq2" with "BS", "BE", "IC",
"LE"; a note "loop" whose two "Marked" state replies name each other and a
"Marked" state reply "self" naming itself. Page 2: a square "far".
Run from this folder: python3 make_undo_fixture.py"""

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


def date(n):
    return String("D:2020010%d120000Z" % n)


note = add(0, Subtype=Name.Text, NM=String("note"), Rect=Array([100, 700, 120, 720]),
           T=String("Alice"), Contents=String("Hello"), M=date(1), C=Array([1, 0, 0]))
pop = add(0, Subtype=Name.Popup, NM=String("pop"), Rect=Array([300, 600, 480, 720]),
          Open=True, F=28)
pop.Parent = note
note.Popup = pop
r1 = add(0, Subtype=Name.Text, NM=String("r1"), Rect=Array([0, 0, 0, 0]), T=String("Bob"),
         Contents=String("One"), M=date(2), IRT=note, RT=Name.R)
add(0, Subtype=Name.Text, NM=String("r2"), Rect=Array([0, 0, 0, 0]), T=String("Carol"),
    Contents=String("Two"), M=date(3), IRT=note, RT=Name.R)
add(0, Subtype=Name.Text, NM=String("r11"), Rect=Array([0, 0, 0, 0]), T=String("Dan"),
    Contents=String("One.one"), M=date(4), IRT=r1, RT=Name.R)

g0 = add(0, Subtype=Name.Square, NM=String("g0"), Rect=Array([20, 300, 60, 340]), M=date(1))
for name, x in (("g1", 70), ("g2", 120)):
    add(0, Subtype=Name.Square, NM=String(name), Rect=Array([x, 300, x + 40, 340]), M=date(1),
        IRT=g0, RT=Name.Group)

rev = add(0, Subtype=Name.Text, NM=String("rev"), Rect=Array([200, 700, 220, 720]),
          T=String("Eve"), M=date(1))
last = rev
for i, state in enumerate(("Accepted", "Rejected", "Completed")):
    last = add(0, Subtype=Name.Text, NM=String("s%d" % i), Rect=Array([0, 0, 0, 0]),
               T=String("Rita"), M=date(i + 2), F=34, IRT=last, State=String(state),
               StateModel=String("Review"))
add(0, Subtype=Name.Text, NM=String("mk"), Rect=Array([0, 0, 0, 0]), T=String("Rita"), M=date(5),
    F=34, IRT=rev, State=String("Marked"), StateModel=String("Marked"))

for name, x in (("sq1", 300), ("sq2", 360)):
    add(0, Subtype=Name.Square, NM=String(name), Rect=Array([x, 100, x + 50, 150]), M=date(1),
        C=Array([0, 0, 1]), IC=Array([0, 1, 0]), CA=0.5,
        BS=Dictionary(W=2, S=Name.D, D=Array([3, 3])), BE=Dictionary(S=Name.C, I=1),
        LE=Array([Name.Square, Name.OpenArrow]))

loop = add(0, Subtype=Name.Text, NM=String("loop"), Rect=Array([400, 700, 420, 720]), M=date(1))
la = add(0, Subtype=Name.Text, NM=String("la"), Rect=Array([0, 0, 0, 0]), F=34,
         State=String("Marked"), StateModel=String("Marked"))
lb = add(0, Subtype=Name.Text, NM=String("lb"), Rect=Array([0, 0, 0, 0]), F=34,
         State=String("Marked"), StateModel=String("Marked"))
la.IRT = lb
lb.IRT = la
me = add(0, Subtype=Name.Text, NM=String("self"), Rect=Array([0, 0, 0, 0]), F=34,
         State=String("Marked"), StateModel=String("Marked"))
me.IRT = me

add(1, Subtype=Name.Square, NM=String("far"), Rect=Array([20, 20, 60, 60]), M=date(1))

for page, objs in zip(pages, annots):
    page.obj.Annots = Array(objs)
pdf.save("undo.pdf", static_id=True)
