#!/usr/bin/python3
"""Prints the entries the Field tests check in a saved form, one line each:
"<full name> <key> <value>" for /V, /DV, /Ff, /MaxLen, /TU, /I and the
number of /Opt entries of every field dictionary (its own entries, not the
inherited ones), and "CO <names>" for the calculation order."""
import sys

import pikepdf

from saved_names import full_name


def text(value):
    if isinstance(value, pikepdf.Array):
        return "[" + " ".join(text(v) for v in value) + "]"
    if isinstance(value, pikepdf.Name):
        return str(value)
    if isinstance(value, pikepdf.String):
        return str(value)
    return str(value)


def walk(d, out):
    if "/T" in d:
        name = full_name(d)
        for key in ("/V", "/DV", "/Ff", "/MaxLen", "/TU", "/I"):
            if key in d:
                out.append(f"{name} {key} {text(d[key])}")
        if "/Opt" in d:
            out.append(f"{name} /Opt {len(d.Opt)}")
    for kid in d.get("/Kids", []):
        walk(kid, out)


pdf = pikepdf.open(sys.argv[1])
acro = pdf.Root.AcroForm
lines = []
for f in acro.Fields:
    walk(f, lines)
if "/CO" in acro:
    lines.append("CO " + " ".join(full_name(f) for f in acro.CO))
print("\n".join(lines))
