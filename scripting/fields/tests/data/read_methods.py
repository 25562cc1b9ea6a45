#!/usr/bin/python3
"""Prints the entries the Field method tests check in a saved form, one line
each: "<full name> <key> <value>" for the field entries /V, /DV, /Opt, /I
and /AA triggers, and "<full name>#<widget> <key> <value>" for the widget
entries /AS, /Rect, /F, /BS, /MK and the /AA triggers of widgets that are
no field themselves. An action prints as
"<object number> string" or "<object number> stream" by the type of its
/JS; an icon as "stream <Subtype>"."""
import sys

import pikepdf

from saved_names import full_name


def text(value):
    if isinstance(value, pikepdf.Array):
        return "[" + " ".join(text(v) for v in value) + "]"
    if isinstance(value, float) or isinstance(value, pikepdf.objects.Object) and \
            value._type_code == pikepdf.ObjectType.real:
        f = float(value)
        return str(int(f)) if f == int(f) else str(f)
    return str(value)


def action(a):
    js = a.get("/JS")
    kind = "stream" if isinstance(js, pikepdf.Stream) else "string"
    return f"{a.objgen[0]} {kind}"


def actions(prefix, d, out):
    for key, a in d.get("/AA", {}).items():
        out.append(f"{prefix} AA{key} {action(a)}")


def walk(d, out, widgets):
    is_widget = d.get("/Subtype") == "/Widget"
    if "/T" in d:
        name = full_name(d)
        for key in ("/V", "/DV", "/Opt", "/I"):
            if key in d:
                out.append(f"{name} {key} {text(d[key])}")
        actions(name, d, out)
    if is_widget:
        owner = d if "/T" in d else d.Parent
        name = full_name(owner)
        index = widgets.get(name, 0)
        widgets[name] = index + 1
        prefix = f"{name}#{index}"
        for key in ("/AS", "/Rect", "/F"):
            if key in d:
                out.append(f"{prefix} {key} {text(d[key])}")
        if "/BS" in d:
            out.append(f"{prefix} /BS {text(d.BS.get('/W'))} {text(d.BS.get('/S'))}")
        for key, v in d.get("/MK", {}).items():
            if isinstance(v, pikepdf.Stream):
                out.append(f"{prefix} /MK{key} stream {v.get('/Subtype')}")
            else:
                out.append(f"{prefix} /MK{key} {text(v)}")
        if "/T" not in d:
            actions(prefix, d, out)
    for kid in d.get("/Kids", []):
        walk(kid, out, widgets)


pdf = pikepdf.open(sys.argv[1])
lines = []
widgets = {}
for f in pdf.Root.AcroForm.Fields:
    walk(f, lines, widgets)
print("\n".join(lines))
