#!/usr/bin/python3
"""Prints the widget entries the Field style tests check in a saved form,
one line each: "<full name>#<widget> <path> <value>" for /Rect, /F, /DA,
/Q, /H, /Border, /BS/S, /BS/W, the on-state names, and the /MK entries
/BG, /BC, /R, /CA, /TP, /IF/A, /IF/SW, /IF/S, /IF/FB; "<full name> /Ff
<flags>" for every field, and "DR <base fonts>" for the form's fonts.
Numbers are printed rounded to four places. With several files, each
file's lines follow a line "FILE <index>"."""
import sys

import pikepdf

from saved_names import full_name


def text(value):
    if isinstance(value, pikepdf.Array):
        return "[" + " ".join(text(v) for v in value) + "]"
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float) or type(value).__name__ == "Decimal":
        return "%g" % round(float(value), 4)
    return str(value)


def entry(d, path):
    for key in path.split("/")[1:]:
        if not isinstance(d, pikepdf.Dictionary) or "/" + key not in d:
            return None
        d = d["/" + key]
    return d


PATHS = ("/Rect", "/F", "/DA", "/Q", "/H", "/Border", "/BS/S", "/BS/W", "/MK/BG",
         "/MK/BC", "/MK/R", "/MK/CA", "/MK/TP", "/MK/IF/A", "/MK/IF/SW", "/MK/IF/S",
         "/MK/IF/FB")


def walk(d, out):
    name = full_name(d)
    if "/Ff" in d:
        out.append(f"{name} /Ff {text(d.Ff)}")
    kids = d.get("/Kids")
    widgets = [d] if kids is None else [k for k in kids if "/T" not in k]
    for i, w in enumerate(widgets):
        for path in PATHS:
            value = entry(w, path)
            if value is not None:
                out.append(f"{name}#{i} {path} {text(value)}")
        normal = entry(w, "/AP/N")
        if isinstance(normal, pikepdf.Dictionary):
            out.append(f"{name}#{i} /AP/N " + " ".join(sorted(str(k) for k in normal.keys())))
    for kid in kids or []:
        if "/T" in kid:
            walk(kid, out)


def read(path):
    pdf = pikepdf.open(path)
    form = pdf.Root.AcroForm
    out = []
    for f in form.Fields:
        walk(f, out)
    fonts = entry(form, "/DR/Font")
    if fonts is not None:
        out.append("DR " + " ".join(sorted(str(fonts[k].get("/BaseFont")) for k in fonts.keys())))
    return out


paths = sys.argv[1:]
for index, path in enumerate(paths):
    if len(paths) > 1:
        print(f"FILE {index}")
    print("\n".join(read(path)))
