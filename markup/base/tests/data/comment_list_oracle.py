#!/usr/bin/python3
"""Reads `qpdf --json=2` of a file on stdin and prints the Comments panel's
groups for the page, type, author and date modes, each group as
"mode<TAB>caption<TAB>items", in the order of their sort keys: the comments
that are listed (subtypes of the table; no state annotations, no
"KelstTag", no grouped or text-edit strike-outs) and are not replies."""
import json
import sys

TYPES = {"/Text": "Note", "/FreeText": "Typewriter", "/Line": "Line", "/Square": "Rectangle",
         "/Circle": "Circle", "/Polygon": "Polygon", "/PolyLine": "Polyline",
         "/Highlight": "Highlight", "/Underline": "Underline", "/Squiggly": "Squiggly",
         "/StrikeOut": "Strikeout", "/Caret": "Insert Text", "/Ink": "Pencil",
         "/FileAttachment": "File Attachment", "/Stamp": "Stamp", "/Redact": "Redaction",
         "/Unknown": "Unkonwn"}

data = json.load(sys.stdin)
objects = data["qpdf"][1]


def value(ref):
    return objects.get("obj:" + ref, {}).get("value") if isinstance(ref, str) else ref


def text(v):
    if isinstance(v, str) and v.startswith("u:"):
        return v[2:]
    if isinstance(v, str) and v.startswith("b:"):
        return bytes.fromhex(v[2:]).decode("latin-1")
    return ""


def irt_target(d):
    if d.get("/RT") == "/Group":
        return None
    target = d.get("/IRT")
    return target if isinstance(target, str) and target.endswith(" R") else None


def in_cycle(ref):
    seen = {ref}
    at = irt_target(value(ref))
    for _ in range(256):
        if at is None:
            return False
        if at == ref:
            return True
        if at in seen:
            return False
        seen.add(at)
        at = irt_target(value(at) or {})
    return False


groups = {"page": {}, "type": {}, "author": {}, "date": {}}
for index, page in enumerate(data["pages"]):
    annots = value(page["object"]).get("/Annots", [])
    annots = value(annots) if isinstance(annots, str) else annots
    for ref in annots:
        d = value(ref)
        if not isinstance(d, dict):
            continue
        subtype = d.get("/Subtype")
        if subtype not in TYPES or "/State" in d or "/KelstTag" in d:
            continue
        if subtype == "/StrikeOut" and (("/IRT" in d and d.get("/RT") == "/Group")
                                        or d.get("/IT") == "/StrikeOutTextEdit"):
            continue
        if irt_target(d) and not in_cycle(ref):
            continue
        raw = text(d["/M"]) if "/M" in d else text(d.get("/CreationDate", ""))
        if len(raw) == 23:
            date_key = raw[:10]
            date_caption = "%d/%d/%d" % (int(raw[6:8]), int(raw[8:10]), int(raw[2:6]) % 100)
        else:
            date_key = date_caption = ""
        for mode, key, caption in (("page", "%010d" % index, "Page %d" % (index + 1)),
                                   ("type", TYPES[subtype], TYPES[subtype]),
                                   ("author", text(d.get("/T", "")), text(d.get("/T", ""))),
                                   ("date", date_key, date_caption)):
            entry = groups[mode].setdefault(key, [caption, 0])
            entry[1] += 1
for mode in ("page", "type", "author", "date"):
    for key in sorted(groups[mode]):
        caption, count = groups[mode][key]
        print("%s\t%s\t%d" % (mode, caption, count))
