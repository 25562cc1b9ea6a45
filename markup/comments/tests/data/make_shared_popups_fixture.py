#!/usr/bin/python3
"""Writes shared_popups.pdf, the fixture of the tests of popups that are not
their comment's own (python3-pikepdf).
Page 1: a note "a" with its popup "pa"; a note "b" whose "Popup" is "pa" too
(pa's "Parent" is "a"); a note "d" whose popup "pd" has no "Parent"; a note
"c" whose "Popup" is "pc", a popup listed on this page whose "Parent" is
"x" on page 2; the popup "py" of the note "y" on page 2. Page 2: the note
"x", whose "Popup" is "pc"; the note "y", whose popup "py" (its "Parent"
is "y") only page 1 lists, though its "P" names page 2; the notes "e" and
"f", whose "Popup" is "pe", which has no "Parent"; the popup "pg" of the
note "g" on page 1, which only this page lists.
Run from this folder: python3 make_shared_popups_fixture.py"""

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


def note(page, name, x, y):
    return add(page, Subtype=Name.Text, NM=String(name), Rect=Array([x, y, x + 20, y + 20]),
               T=String("Alice"), Contents=String("Note " + name),
               M=String("D:20200101120000Z"))


def popup(page, name, y):
    return add(page, Subtype=Name.Popup, NM=String(name), Rect=Array([400, y, 580, y + 100]),
               Open=True, F=28)


a = note(0, "a", 100, 700)
pa = popup(0, "pa", 650)
pa.Parent = a
a.Popup = pa
b = note(0, "b", 100, 600)
b.Popup = pa
d = note(0, "d", 100, 500)
pd = popup(0, "pd", 450)
d.Popup = pd
c = note(0, "c", 100, 400)
pc = popup(0, "pc", 350)
c.Popup = pc
x = note(1, "x", 100, 700)
pc.Parent = x
x.Popup = pc
py = popup(0, "py", 250)
y = note(1, "y", 100, 600)
py.Parent = y
py.P = pages[1].obj
y.Popup = py
e = note(1, "e", 100, 500)
pe = popup(1, "pe", 450)
e.Popup = pe
f = note(1, "f", 100, 400)
f.Popup = pe
g = note(0, "g", 100, 300)
pg = popup(1, "pg", 250)
pg.Parent = g
pg.P = pages[0].obj
g.Popup = pg

for page, objs in zip(pages, annots):
    page.obj.Annots = Array(objs)
pdf.save("shared_popups.pdf", static_id=True)
