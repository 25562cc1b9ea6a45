#!/usr/bin/python3
"""Reads `qpdf --json=2 --json-key=qpdf --json-key=pages` on standard input
and prints one line per entry of each page's "Annots":
<page number> <Subtype> <Rect rounded> <page its P names, or None> <NM>
"""
import json
import sys

doc = json.load(sys.stdin)
objects = doc["qpdf"][1]
pages = [p["object"] for p in doc["pages"]]


def value(item):
    if isinstance(item, str) and item.endswith(" R"):
        return objects["obj:" + item]["value"]
    return item


for number, ref in enumerate(pages, 1):
    for entry in value(value(ref).get("/Annots", [])):
        annot = value(entry)
        owner = annot.get("/P")
        where = "page%d" % (pages.index(owner) + 1) if owner in pages else str(owner)
        rect = [round(float(x)) for x in value(annot.get("/Rect", []))]
        name = annot.get("/NM", "").replace("u:", "")
        print(number, annot.get("/Subtype"), rect, where, name)
