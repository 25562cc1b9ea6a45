#!/usr/bin/python3
"""Writes square.pdf into the folder given (python3-pikepdf): one page with a
red square "sq" of border width 1 at [100 500 300 700]."""

import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

pdf = pikepdf.new()
page = pdf.add_blank_page(page_size=(612, 792))
square = pdf.make_indirect(
    Dictionary(Type=Name.Annot, Subtype=Name.Square, NM=String("sq"),
               Rect=Array([100, 500, 300, 700]), C=Array([1, 0, 0]),
               BS=Dictionary(W=1, S=Name.S), T=String("A"), M=String("D:20200101120000Z"),
               P=page.obj))
page.obj.Annots = Array([square])
pdf.save(sys.argv[1] + "/square.pdf")
