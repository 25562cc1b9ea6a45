#!/usr/bin/python3
"""Peer readings of name trees for the name-tree tests, through pikepdf and
Poppler's glib binding.

  nametree_peers.py make-dests OUT N   a 3-page file whose Dests tree holds
                                       N keys (ASCII, PDFDocEncoding and
                                       UTF-16), built by pikepdf's NameTree
  nametree_peers.py keys FILE CATEGORY the keys in pikepdf's order, one a line
  nametree_peers.py values FILE CATEGORY  "KEY<TAB>VALUE" for the integer values
  nametree_peers.py dest-pages FILE    "KEY<TAB>PAGE<TAB>POPPLER" per Dests
                                       key: the page index pikepdf resolves
                                       and the one Poppler's find_dest gives
                                       (- for keys that are not ASCII)
"""
import os
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, NameTree, Pdf


def tree(pdf, category):
    return NameTree(pdf.Root.Names[Name("/" + category)])


def make_dests(out, count):
    pdf = Pdf.new()
    for _ in range(3):
        pdf.add_blank_page()
    names = NameTree.new(pdf)
    for i in range(count):
        if i % 2:
            key = "k%05d" % i
        elif i % 4:
            key = "\u00e9%05d" % i
        else:
            # UTF-16 keys start above every PDFDocEncoding character, so that
            # pikepdf's byte order is also the order of the decoded keys.
            key = "\u4e2d%05d\u00e9" % i
        names[key] = Array([pdf.pages[i % 3].obj, Name.Fit])
    # pikepdf leaves the root with the "Limits" it had when it first split,
    # which later keys fall outside of; a root has no "Limits" in a well
    # formed tree, and our lookups honour every node's "Limits".
    if Name.Limits in names.obj:
        del names.obj[Name.Limits]
    pdf.Root.Names = Dictionary(Dests=names.obj)
    pdf.save(out)


def main():
    command = sys.argv[1]
    if command == "make-dests":
        make_dests(sys.argv[2], int(sys.argv[3]))
        return
    pdf = Pdf.open(sys.argv[2])
    if command == "keys":
        for key in tree(pdf, sys.argv[3]).keys():
            print(key)
    elif command == "values":
        for key, value in tree(pdf, sys.argv[3]).items():
            if isinstance(value, int):
                print("%s\t%d" % (key, value))
    elif command == "dest-pages":
        import gi
        gi.require_version("Poppler", "0.18")
        from gi.repository import Poppler
        document = Poppler.Document.new_from_file("file://" + os.path.abspath(sys.argv[2]), None)
        pages = {page.obj.objgen: i for i, page in enumerate(pdf.pages)}
        for key, dest in tree(pdf, "Dests").items():
            if isinstance(dest, pikepdf.Dictionary):
                dest = dest.D
            poppler = "-"
            if key.isascii():
                found = document.find_dest(key)
                poppler = str(found.page_num - 1) if found else "none"
            print("%s\t%d\t%s" % (key, pages.get(dest[0].objgen, -1), poppler))


if __name__ == "__main__":
    main()
