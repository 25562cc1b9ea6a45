#!/usr/bin/python3
"""Prints the keyboard order of every page's annotations, one line per page
(the "NM"s, blank-separated), computed from the "Rect"s that `qpdf --json`
lists: "Tabs" /R rows, /C columns, otherwise the page's focus order. The tab
order tests compare the program's order with this one.

Rows: by left edge; the leader is the highest top edge (of equal tops the
later in that order), followed by every other annotation whose vertical
centre lies strictly inside the leader's height, left to right. Columns
likewise with the smallest left edge, horizontal centres and top edges
descending.
"""
import json
import subprocess
import sys

KINDS = {"/Screen": 1, "/Link": 2, "/Widget": 3}


def name_of(value):
    text = value.get("/NM", "")
    return text[2:] if text.startswith(("u:", "b:")) else text


def order(items, mode):
    if mode == "/R":
        rest = sorted(items, key=lambda item: item[1][0])
        lead_key, centre, low, high = (lambda r: r[3]), (lambda r: (r[1] + r[3]) / 2), 1, 3
        better = lambda a, b: a >= b
    else:
        rest = sorted(items, key=lambda item: -item[1][3])
        lead_key, centre, low, high = (lambda r: r[0]), (lambda r: (r[0] + r[2]) / 2), 0, 2
        better = lambda a, b: a <= b
    out = []
    while rest:
        leader = 0
        for i in range(1, len(rest)):
            if better(lead_key(rest[i][1]), lead_key(rest[leader][1])):
                leader = i
        head = rest.pop(leader)
        out.append(head[0])
        keep = []
        for item in rest:
            if head[1][low] < centre(item[1]) < head[1][high]:
                out.append(item[0])
            else:
                keep.append(item)
        rest = keep
    return out


def main(path):
    text = subprocess.run(["qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", path],
                          check=True, capture_output=True, text=True).stdout
    data = json.loads(text)
    objects = data["qpdf"][1]
    for page in data["pages"]:
        dictionary = objects["obj:" + page["object"]]["value"]
        items = []
        for ref in dictionary.get("/Annots", []):
            annot = objects["obj:" + ref]["value"]
            x0, y0, x1, y1 = annot["/Rect"]
            rect = (min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1))
            items.append((name_of(annot), rect))
        mode = dictionary.get("/Tabs")
        if mode in ("/R", "/C"):
            names = order(items, mode)
        else:
            # The page's focus order: "Annots" from the last, then screens,
            # links, widgets and the rest (a stable sort; the fixture sets
            # no widget tab indexes).
            kinds = [KINDS.get(objects["obj:" + ref]["value"].get("/Subtype"), 5)
                     for ref in dictionary.get("/Annots", [])]
            pairs = list(zip(kinds, [name for name, _ in items]))[::-1]
            names = [name for _, name in sorted(pairs, key=lambda pair: pair[0])]
        print(" ".join(names))


if __name__ == "__main__":
    main(sys.argv[1])
