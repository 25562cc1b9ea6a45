#!/usr/bin/python3
# Prints what the Annotation properties read for every named annotation of
# a file, worked out from `qpdf --json` of the file by the reading rules of
# the class (one line "page name property value"; values in the form of the
# tests' show() script function). The tests compare the script's reads with
# these lines.
import json
import struct
import subprocess
import sys

SUBTYPES = ["Caret", "Circle", "FileAttachment", "FreeText", "Highlight", "Ink", "Line",
            "Polygon", "PolyLine", "Sound", "Square", "Squiggly", "Stamp", "StrikeOut",
            "Text", "Underline"]
FILL = {"Circle", "FreeText", "Line", "Polygon", "PolyLine", "Square"}
WIDTH = {"Circle", "FreeText", "Ink", "Line", "Square"}
DASH = FILL | {"Ink"}
QUADS = {"Highlight", "Squiggly", "StrikeOut", "Underline"}
ALL = None

doc = json.loads(subprocess.run(["qpdf", "--json=2", sys.argv[1]], capture_output=True,
                                check=True).stdout)
objects = doc["qpdf"][1]


def resolve(v):
    if isinstance(v, str) and v.endswith(" R"):
        return objects["obj:" + v]["value"]
    return v


def single(x):
    return struct.unpack("f", struct.pack("f", float(x)))[0]


def num(x):
    x = single(resolve(x)) if isinstance(resolve(x), (int, float)) and \
        not isinstance(resolve(x), bool) else 0.0
    return str(int(x)) if x == int(x) else repr(x)


def text(v):
    v = resolve(v)
    if v is None:
        return '""'
    if v.startswith("/"):
        return '"' + v[1:] + '"'
    return '"' + (v[2:] if v[:2] in ("u:", "b:") else v) + '"'


def name(v, default):
    v = resolve(v)
    return '"' + (v[1:] if v and v != "/" else default) + '"'


def numbers(a):
    return "[" + ",".join(num(x) for x in a) + "]"


def trunc(x):
    return str(int(single(x))) if x is not None else "0"


def reads(d):
    sub = d.get("/Subtype", "")[1:]
    kind = sub if sub in SUBTYPES else None
    out = {}

    def put(prop, subtypes, fn):
        out[prop] = fn() if subtypes is ALL or kind in subtypes else "undefined"

    flags = int(single(d.get("/F", 0)))
    put("type", ALL, lambda: '"' + (kind or "") + '"')
    r = [resolve(x) for x in resolve(d.get("/Rect", [0, 0, 0, 0]))]
    put("rect", ALL, lambda: numbers([r[0], r[3], r[2], r[1]]))
    for prop, bit in (("hidden", 2), ("print", 4), ("noView", 32), ("readOnly", 64)):
        put(prop, ALL, lambda bit=bit: "true" if flags & bit else "false")
    for prop, key, subtypes in (("strokeColor", "/C", ALL), ("fillColor", "/IC", FILL)):
        def color(key=key):
            c = resolve(d.get(key, []))
            space = {0: '"T"', 1: '"gray"', 3: '"RGB"', 4: '"CMYK"'}.get(len(c))
            return "undefined" if space is None else "[" + ",".join([space] +
                                                                     [num(x) for x in c]) + "]"
        put(prop, subtypes, color)

    def width():
        if isinstance(resolve(d.get("/Border")), list):
            b = resolve(d["/Border"])
            return trunc(b[2]) if len(b) >= 3 else "0"
        bs = resolve(d.get("/BS"))
        return trunc(bs.get("/W", 1)) if isinstance(bs, dict) else "1"
    put("width", WIDTH, width)
    bs = resolve(d.get("/BS"))
    put("style", ALL, lambda: name(bs.get("/S") if isinstance(bs, dict) else None, "S"))
    put("dash", DASH, lambda: numbers(resolve(bs.get("/D", []))) if isinstance(bs, dict)
        else "undefined")
    put("opacity", ALL, lambda: num(d.get("/CA", 0)))
    be = resolve(d.get("/BE"))
    put("borderEffectStyle", ALL, lambda: name(be.get("/S"), "") if isinstance(be, dict)
        else '"nothing"')
    put("borderEffectIntensity", ALL, lambda: trunc(be.get("/I", 0)) if isinstance(be, dict)
        else "undefined")
    for prop, key in (("author", "/T"), ("contents", "/Contents"), ("subject", "/Subj"),
                      ("name", "/NM"), ("intent", "/IT"), ("refType", "/RT")):
        put(prop, ALL, lambda key=key: text(d.get(key)))
    put("point", {"FileAttachment", "Sound", "Text"}, lambda: numbers([r[0], r[1]]))
    line = resolve(d.get("/L"))
    put("points", {"Line"}, lambda: "[" + numbers(line[0:2]) + "," + numbers(line[2:4]) + "]"
        if isinstance(line, list) and len(line) == 4 else "undefined")
    put("leaderLength", {"Line"}, lambda: trunc(d.get("/LL")))
    put("leaderExtend", {"Line"}, lambda: trunc(d.get("/LLE")))
    put("doCaption", {"Line"}, lambda: "true" if d.get("/Cap") is True else "false")

    def flat(key):
        a = resolve(d.get(key))
        return numbers(a) if isinstance(a, list) and a else '""'
    put("quads", QUADS, lambda: flat("/QuadPoints"))
    put("vertices", {"Polygon", "PolyLine"}, lambda: flat("/Vertices"))

    def gestures():
        ink = resolve(d.get("/InkList"))
        if not isinstance(ink, list) or not ink:
            return '""'
        return "[" + ",".join(numbers(resolve(s)) for s in ink) + "]"
    put("gestures", {"Ink"}, gestures)

    def callout():
        if "/CL" not in d:
            return '""'
        cl = resolve(d["/CL"])
        return numbers(cl) if isinstance(cl, list) else "[]"
    put("callout", {"FreeText"}, callout)
    le = resolve(d.get("/LE"))
    two = isinstance(le, list) and len(le) == 2
    put("arrowBegin", {"Line", "PolyLine"}, lambda: name(le[0], "") if two else '"None"')
    put("arrowEnd", {"Line", "PolyLine"}, lambda: name(le[1], "") if two else '"None"')
    put("lineEnding", {"FreeText"}, lambda: '"None"' if not isinstance(le, list)
        else (name(le[1], "") if len(le) >= 2 else '""'))
    put("noteIcon", {"Text"}, lambda: name(d.get("/Name"), "Note"))
    put("attachIcon", {"FileAttachment"}, lambda: name(d.get("/Name"), "PushPin"))
    put("soundIcon", {"Sound"}, lambda: name(d.get("/Name"), "Speaker"))
    put("caretSymbol", {"Caret"}, lambda: name(d.get("/Sy"), "None"))
    put("AP", {"Stamp"}, lambda: name(d.get("/Name"), ""))
    put("alignment", {"FreeText"}, lambda: trunc(d.get("/Q")))
    da = text(d.get("/DA"))[1:-1].split()
    tf = da.index("Tf") if "Tf" in da else -1
    put("textSize", {"FreeText"}, lambda: trunc(float(da[tf - 1])) if tf >= 2 else "0")
    put("textFont", {"FreeText"}, lambda: '"' + da[tf - 2][1:] + '"' if tf >= 2 else '""')
    return out


pages = {}
for index, page in enumerate(doc["pages"]):
    pages[page["object"]] = index
for key, entry in objects.items():
    d = entry.get("value")
    if not isinstance(d, dict) or d.get("/Type") != "/Annot" or "/NM" not in d:
        continue
    page = pages.get(d.get("/P"))
    for prop, value in sorted(reads(d).items()):
        print(page, d["/NM"][2:], prop, value)
