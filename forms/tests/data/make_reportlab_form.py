#!/usr/bin/env python3
"""Writes a blank AcroForm made by reportlab to the path given: text fields
"name" and "notes" (multi-line), check box "agree", radio group "color"
(Red, Blue), combo box "combo" (A, B, C) and multiple-selection list box
"list" (x, y, z)."""
import sys

from reportlab.pdfgen import canvas

c = canvas.Canvas(sys.argv[1])
form = c.acroForm
form.textfield(name="name", x=50, y=700, width=200, height=20, value="")
form.textfield(name="notes", x=50, y=650, width=200, height=40, value="", fieldFlags="multiline")
form.checkbox(name="agree", x=50, y=600, checked=False)
form.radio(name="color", value="Red", x=50, y=560, selected=False)
form.radio(name="color", value="Blue", x=80, y=560, selected=False)
form.choice(name="combo", x=50, y=520, width=100, height=20, options=["A", "B", "C"], value="A")
form.listbox(name="list", x=50, y=450, width=100, height=60, options=["x", "y", "z"], value="x",
             fieldFlags="multiSelect")
c.showPage()
c.save()
