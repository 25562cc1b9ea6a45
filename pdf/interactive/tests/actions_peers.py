#!/usr/bin/python3
"""Peer readings of outlines, links and actions for the action tests.

  actions_peers.py qpdf-outline FILE   "DEPTH<TAB>PAGE<TAB>TITLE" per outline
                                       item from qpdf --json (PAGE "-" when
                                       qpdf gives none; control characters
                                       of titles as spaces)
  actions_peers.py poppler-outline FILE  "DEPTH<TAB>TYPE<TAB>TITLE" per item
                                       of Poppler's index
  actions_peers.py poppler-links FILE PAGE  "X1 Y1 X2 Y2<TAB>TYPE<TAB>TARGET"
                                       per link, in "Annots" order (TARGET the
                                       page from 1 of a destination, the URI)
  actions_peers.py js-names FILE       the keys of the JavaScript name tree
                                       (pikepdf)
"""
import json
import os
import subprocess
import sys


def spaces(text):
    return "".join(" " if ord(ch) < 32 else ch for ch in text)


def qpdf_outline(path):
    data = json.loads(subprocess.run(["qpdf", "--json", "--json-key=outlines", path],
                                     capture_output=True, check=True).stdout)

    def walk(items, depth):
        for item in items:
            page = item.get("destpageposfrom1")
            print("%d\t%s\t%s" % (depth, "-" if page is None else page, spaces(item["title"])))
            walk(item.get("kids", []), depth + 1)

    walk(data["outlines"], 0)


def poppler():
    import gi
    gi.require_version("Poppler", "0.18")
    from gi.repository import Poppler
    return Poppler


def poppler_outline(path):
    Poppler = poppler()
    document = Poppler.Document.new_from_file("file://" + os.path.abspath(path), None)

    def walk(it, depth):
        while True:
            action = it.get_action()
            print("%d\t%s\t%s" % (depth, action.type.value_nick, spaces(action.any.title or "")))
            child = it.get_child()
            if child:
                walk(child, depth + 1)
            if not it.next():
                break

    it = Poppler.IndexIter.new(document)
    if it:
        walk(it, 0)


def poppler_links(path, page_number):
    Poppler = poppler()
    document = Poppler.Document.new_from_file("file://" + os.path.abspath(path), None)
    page = document.get_page(page_number - 1)
    for mapping in reversed(page.get_link_mapping()):
        area, action = mapping.area, mapping.action
        target = ""
        if action.type == Poppler.ActionType.GOTO_DEST:
            dest = action.goto_dest.dest
            if dest.type == Poppler.DestType.NAMED:
                dest = document.find_dest(dest.named_dest)
            target = str(dest.page_num) if dest else "-"
        elif action.type == Poppler.ActionType.URI:
            target = action.uri.uri
        print("%g %g %g %g\t%s\t%s" % (area.x1, area.y1, area.x2, area.y2,
                                       action.type.value_nick, target))


def js_names(path):
    import pikepdf
    pdf = pikepdf.Pdf.open(path)
    for key in pikepdf.NameTree(pdf.Root.Names.JavaScript).keys():
        print(key)


def main():
    command = sys.argv[1]
    if command == "qpdf-outline":
        qpdf_outline(sys.argv[2])
    elif command == "poppler-outline":
        poppler_outline(sys.argv[2])
    elif command == "poppler-links":
        poppler_links(sys.argv[2], int(sys.argv[3]))
    elif command == "js-names":
        js_names(sys.argv[2])


if __name__ == "__main__":
    main()
