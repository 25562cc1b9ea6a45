#!/usr/bin/python3
"""Compares the comments of two PDFs with pikepdf: every annotation of the
first file's pages whose subtype is given (all but Link, Widget and Stamp by
default) must have one of the same "NM" on the same page of the second,
with equal entries apart from "AP", "P", the font name in "DA", an "RD" of
zeros and, for an annotation without area, "Rect"; "Popup", "Parent" and
"IRT" compare the entries (or "NM") of what they point to, embedded files
their bytes.

Prints one line per difference, then "compared N".
"""
import sys

import pikepdf
from pikepdf import Name

SKIPPED = {"/Link", "/Widget", "/Stamp", "/Popup"}


def plain(value, depth=0):
    if depth > 20:
        return "..."
    if isinstance(value, pikepdf.Stream):
        return ("stream", bytes(value.read_bytes()))
    if isinstance(value, pikepdf.Dictionary):
        return {k: plain(v, depth + 1) for k, v in value.items()}
    if isinstance(value, pikepdf.Array):
        return [plain(v, depth + 1) for v in value]
    if isinstance(value, pikepdf.Name):
        return str(value)
    if isinstance(value, pikepdf.String):
        return bytes(value)
    if isinstance(value, (int, float)) or hasattr(value, "__float__"):
        return round(float(value), 3)
    return repr(value)


def da_without_font(text):
    words = bytes(text).split()
    out = []
    for i, w in enumerate(words):
        if i + 2 < len(words) and words[i + 2] == b"Tf" and w.startswith(b"/"):
            out.append(b"/?")
        else:
            out.append(w)
    return b" ".join(out)


def has_area(rect):
    r = [float(x) for x in rect]
    return r[2] > r[0] and r[3] > r[1]


def linked(value):
    if isinstance(value, pikepdf.Dictionary):
        # A popup is compared by its entries: the reader names and dates
        # the popups it inserts.
        if "/NM" in value and value.get("/Subtype") != Name.Popup:
            return ("NM", bytes(value.NM))
        return ("dict", {k: plain(v) for k, v in value.items()
                         if k not in ("/P", "/Parent", "/Popup", "/IRT", "/AP", "/NM", "/M")})
    if isinstance(value, pikepdf.String):
        return ("NM", bytes(value))
    return ("other", repr(value))


def entries(annot):
    out = {}
    for key, value in annot.items():
        if key in ("/AP", "/P"):
            continue
        if key == "/DA":
            out[key] = da_without_font(value)
        elif key == "/Rect" and not has_area(value):
            continue
        elif key == "/RD" and all(float(v) == 0 for v in value):
            # No rectangle differences are the same as none: a reader that
            # draws a missing appearance writes them.
            continue
        elif key in ("/Popup", "/Parent", "/IRT"):
            out[key] = linked(value)
        else:
            out[key] = plain(value)
    return out


def by_name(pdf):
    found = {}
    for index, page in enumerate(pdf.pages):
        for a in page.obj.get("/Annots", []):
            if str(a.get("/Subtype")) in SKIPPED or "/NM" not in a:
                continue
            found[(index, bytes(a.NM))] = a
    return found


def main():
    first = pikepdf.open(sys.argv[1])
    second = pikepdf.open(sys.argv[2])
    theirs = by_name(second)
    count = 0
    for key, annot in by_name(first).items():
        other = theirs.get(key)
        if other is None:
            print("missing page %d %s" % (key[0], key[1].decode()))
            continue
        count += 1
        a, b = entries(annot), entries(other)
        if "/Rect" not in a:
            b.pop("/Rect", None)
        for k in sorted(set(a) | set(b)):
            if a.get(k) != b.get(k):
                print("%s %s: %r != %r" % (key[1].decode(), k, a.get(k), b.get(k)))
    print("compared %d" % count)


if __name__ == "__main__":
    main()
