#!/usr/bin/python3
"""Prints the annotation dictionaries of a page of a PDF as qpdf --json
shows them, one line per annotation sorted by "NM", with every reference to
another annotation written as that annotation's "NM" and the "/P" entry
left out, so that two files compare entry by entry whatever their object
numbers and "Annots" order. Usage: qpdf --json=2 FILE | annots_by_name.py PAGE"""

import json
import sys

data = json.load(sys.stdin)
objects = data["qpdf"][1]
page_index = int(sys.argv[1]) if len(sys.argv) > 1 else 0


def value(ref):
    entry = objects.get("obj:" + ref, {})
    return entry.get("value", entry)


pages = []
def walk(ref):
    node = value(ref)
    if node.get("/Type") == "/Pages":
        for kid in node.get("/Kids", []):
            walk(kid)
    else:
        pages.append(node)


root = value(objects["trailer"]["value"]["/Root"])
walk(root["/Pages"])
names = {}
for ref in pages[page_index].get("/Annots", []):
    nm = value(ref).get("/NM", "?")
    names[ref] = nm


def clean(v):
    if isinstance(v, str) and v in names:
        return "->" + names[v]
    if isinstance(v, list):
        return [clean(x) for x in v]
    if isinstance(v, dict):
        return {k: clean(x) for k, x in v.items() if k != "/P"}
    return v


lines = sorted(json.dumps(clean(value(ref)), sort_keys=True) for ref in names)
print("\n".join(lines))
