#!/usr/bin/python3
"""The outline as a tree panel shows it at first, from qpdf's JSON: one
line per shown item, `item DEPTH "TITLE" open|closed|leaf`, the children
of open items below them, those of closed items left out. Control
characters of titles show as spaces. With "pages", each line ends with the
item's 1-based destination page instead."""
import json
import subprocess
import sys

data = json.loads(subprocess.run(["qpdf", "--json", "--json-key=outlines", sys.argv[1]],
                                 capture_output=True, check=True).stdout)
pages = len(sys.argv) > 2 and sys.argv[2] == "pages"


def walk(items, depth):
    for item in items:
        kids = item.get("kids", [])
        state = "leaf" if not kids else ("open" if item.get("open") else "closed")
        title = "".join(" " if ord(ch) < 32 else ch for ch in item["title"])
        if pages:
            print('item %d "%s" %s' % (depth, title, item.get("destpageposfrom1")))
        else:
            print('item %d "%s" %s' % (depth, title, state))
        if kids and item.get("open"):
            walk(kids, depth + 1)


walk(data["outlines"], 1)
