#!/usr/bin/python3
"""Peer readings of annotations for the annotation tests, through Poppler's
glib binding and pikepdf.

  annots_peers.py mapping FILE   per page, the sorted lines
                                 "PAGE SUBTYPE FLAGS L B R T" of Poppler's
                                 annotation mapping (rectangles rounded to
                                 two decimals, page space, y up)
  annots_peers.py annots FILE    per page, "PAGE N1 N2 ..." with the object
                                 numbers of the page's "Annots" references
                                 in order, as pikepdf reads them
"""
import sys

import gi

gi.require_version("Poppler", "0.18")
from gi.repository import GLib, Poppler  # noqa: E402

NAMES = {
    "text": "Text", "link": "Link", "free-text": "FreeText", "line": "Line",
    "square": "Square", "circle": "Circle", "polygon": "Polygon",
    "poly-line": "PolyLine", "highlight": "Highlight", "underline": "Underline",
    "squiggly": "Squiggly", "strike-out": "StrikeOut", "stamp": "Stamp",
    "caret": "Caret", "ink": "Ink", "popup": "Popup",
    "file-attachment": "FileAttachment", "sound": "Sound", "movie": "Movie",
    "widget": "Widget", "screen": "Screen", "printer-mark": "PrinterMark",
    "trap-net": "TrapNet", "watermark": "Watermark", "3d": "3D",
}


def number(value):
    text = "%.2f" % value
    return "0.00" if text == "-0.00" else text


def mapping(path):
    document = Poppler.Document.new_from_file(GLib.filename_to_uri(path, None), None)
    for index in range(document.get_n_pages()):
        page = document.get_page(index)
        lines = []
        for item in page.get_annot_mapping():
            annot = item.annot
            nick = Poppler.AnnotType(annot.get_annot_type()).value_nick
            area = item.area
            lines.append("%d %s %d %s %s %s %s" % (
                index + 1, NAMES.get(nick, nick), int(annot.get_flags()),
                number(area.x1), number(area.y1), number(area.x2),
                number(area.y2)))
        for line in sorted(lines):
            print(line)


def annots(path):
    import pikepdf
    with pikepdf.open(path) as pdf:
        for index, page in enumerate(pdf.pages):
            numbers = []
            for element in page.obj.get("/Annots", []):
                numbers.append(str(element.objgen[0]) if element.is_indirect else "-")
            print(" ".join([str(index + 1)] + numbers))


if __name__ == "__main__":
    {"mapping": mapping, "annots": annots}[sys.argv[1]](sys.argv[2])
