#!/usr/bin/env python3
"""Writes the PDF files of the console's whole-program checks into the
folder given as the only argument:

scripts.pdf: three pages; the OpenAction is a JavaScript action
  `opened = event.type + " " + event.name;` with a Next GoTo to page 2;
  page 3 opens with `pageOpened = event.type + " " + event.name;`; the
  document-level scripts are "!ADBE::0100_VersChkVars" (`skipped = 1;`)
  and "init" (`started = 1;`).
loop.pdf: two pages; page 2 opens with a script that never ends.
note.pdf: one page with a note "n1" whose popup "n1p" is closed.
"""
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String


def js(pdf, text, next_action=None):
    action = Dictionary(Type=Name.Action, S=Name.JavaScript, JS=String(text))
    if next_action is not None:
        action.Next = next_action
    return pdf.make_indirect(action)


def blank(count):
    pdf = pikepdf.new()
    for _ in range(count):
        pdf.add_blank_page(page_size=(200, 200))
    return pdf


def scripts(path):
    pdf = blank(3)
    goto = Dictionary(S=Name.GoTo, D=Array([pdf.pages[1].obj, Name.Fit]))
    pdf.Root.OpenAction = js(pdf, 'opened = event.type + " " + event.name;', goto)
    pdf.pages[2].obj.AA = Dictionary(O=js(pdf, 'pageOpened = event.type + " " + event.name;'))
    names = Array([String("!ADBE::0100_VersChkVars"), js(pdf, "skipped = 1;"),
                   String("init"), js(pdf, "started = 1;")])
    pdf.Root.Names = Dictionary(JavaScript=Dictionary(Names=names))
    pdf.save(path)


def loop(path):
    pdf = blank(2)
    pdf.pages[1].obj.AA = Dictionary(O=js(pdf, "for (;;) {}"))
    pdf.save(path)


def note(path):
    pdf = blank(1)
    text = pdf.make_indirect(Dictionary(
        Type=Name.Annot, Subtype=Name.Text, Rect=Array([20, 150, 40, 170]), NM=String("n1"),
        T=String("Ann"), Contents=String("Look here"), F=4))
    popup = pdf.make_indirect(Dictionary(
        Type=Name.Annot, Subtype=Name.Popup, Rect=Array([50, 60, 190, 160]), NM=String("n1p"),
        Parent=text, Open=False, F=28))
    text.Popup = popup
    pdf.pages[0].obj.Annots = Array([text, popup])
    pdf.save(path)


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    scripts(folder + "/scripts.pdf")
    loop(folder + "/loop.pdf")
    note(folder + "/note.pdf")
