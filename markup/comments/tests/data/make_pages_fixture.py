#!/usr/bin/python3
"""Writes pages.pdf into the folder given, the whole-program file of the
comment property pages (python3-pikepdf). One page with a red square "sq"
of border width 1 at [100 500 300 700], a highlight "hl" over [100 300 300
330], a polyline "pl", and a square "rv" at [400 500 500 600] with a
"Review" chain Accepted, Rejected, Completed (three state replies, each
answering the one before)."""

import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

pdf = pikepdf.new()
page = pdf.add_blank_page(page_size=(612, 792))
annots = []


def add(**keys):
    d = Dictionary(Type=Name.Annot, **keys)
    d.P = page.obj
    obj = pdf.make_indirect(d)
    annots.append(obj)
    return obj


add(Subtype=Name.Square, NM=String("sq"), Rect=Array([100, 500, 300, 700]), C=Array([1, 0, 0]),
    BS=Dictionary(W=1, S=Name.S), T=String("A"), M=String("D:20200101120000Z"))
add(Subtype=Name.Highlight, NM=String("hl"), Rect=Array([100, 300, 300, 330]),
    QuadPoints=Array([100, 330, 300, 330, 100, 300, 300, 300]), C=Array([1, 1, 0]),
    T=String("B"), M=String("D:20200102120000Z"))
add(Subtype=Name.PolyLine, NM=String("pl"), Rect=Array([100, 100, 300, 200]),
    Vertices=Array([110, 110, 200, 190, 290, 110]), C=Array([0, 0, 1]),
    BS=Dictionary(W=2, S=Name.S), T=String("C"), M=String("D:20200103120000Z"))
last = add(Subtype=Name.Square, NM=String("rv"), Rect=Array([400, 500, 500, 600]),
           C=Array([0, 0, 1]), BS=Dictionary(W=1, S=Name.S), T=String("Eve"),
           M=String("D:20200104120000Z"))
for i, state in enumerate(("Accepted", "Rejected", "Completed")):
    last = add(Subtype=Name.Text, NM=String("s%d" % i), Rect=Array([0, 0, 0, 0]),
               T=String("Rita"), M=String("D:2020010%d120000Z" % (i + 5)), F=34, IRT=last,
               State=String(state), StateModel=String("Review"))
page.obj.Annots = Array(annots)
pdf.save(sys.argv[1] + "/pages.pdf")
