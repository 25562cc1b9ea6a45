#!/usr/bin/python3
"""Regenerates xfa/foundation/text/kl_charprops_data.inc, the XFA text engines'
character property words, mirror table and Arabic presentation forms.

Run by hand (not by the build), with Debian's unicode-data installed:
    /usr/bin/python3 scripts/gen-xfa-charprops.py > xfa/foundation/text/kl_charprops_data.inc
The counts it finds go to standard error.

The table describes the Unicode 5.2 period, read from today's data:
- a code point that DerivedAge.txt dates after 5.2 (or not at all) is
  unassigned: line-break class 36, bidi ON, type 0, no mirror, no vertical form;
- line-break classes of LineBreak.txt, with the classes added after 5.2 mapped
  to their predecessors (CP -> CL, HL -> AL, CJ -> NS, EB and EM -> ID,
  ZWJ -> CM); U+0009 has its own class TB;
- bidi classes of UnicodeData.txt;
- character types: tab, space, control (U+000A-U+000D, general category Cf,
  the line and paragraph separators), combination (Mn, Me, Mc), ASCII digits,
  the Arabic block's alef, right-joining, dual-joining and other characters
  (joining types of ArabicShaping.txt), Arabic presentation forms, normal;
- bit 15 (turned in vertical writing) from VerticalOrientation.txt (R, Tr);
  bit 16 and the vertical-form index for the characters listed below;
- the mirror table from BidiMirroring.txt (pairs assigned by 5.2) plus the
  quotation-mark pairs U+2018/U+2019 and U+201C/U+201D, in code-point order.
Words are written as runs (first, last, word) expanded at compile time.
"""

import re
import sys

UCD = "/usr/share/unicode/"

LINE_BREAK = ["OP", "CL", "QU", "GL", "NS", "EX", "SY", "IS", "PR", "PO", "NU", "AL", "ID",
              "IN", "HY", "BA", "BB", "B2", "ZW", "CM", "WJ", "H2", "H3", "JL", "JV", "JT",
              "BK", "CR", "LF", "NL", "SA", "SG", "CB", "XX", "AI", "SP", "none", "TB"]
LATER_CLASSES = {"CP": "CL", "HL": "AL", "CJ": "NS", "EB": "ID", "EM": "ID", "ZWJ": "CM"}
BIDI = ["ON", "L", "R", "AN", "EN", "AL", "NSM", "CS", "ES", "ET", "BN", "S", "WS", "B",
        "RLO", "RLE", "LRO", "LRE", "PDF"]
LB_NONE = 36
LB_TB = 37

TYPE_TAB, TYPE_SPACE, TYPE_CONTROL, TYPE_COMBINATION, TYPE_NUMERIC, TYPE_NORMAL = 1, 2, 3, 4, 5, 6
TYPE_ALEF, TYPE_RIGHT, TYPE_DUAL, TYPE_ARABIC, TYPE_FORM = 7, 8, 9, 10, 11

VERTICAL_OFFSET = [0x3001, 0x3002, 0x3063, 0x3083, 0x3085, 0x3087,
                   0xFF01, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F]
VERTICAL_FORMS = [(0x005F, 0xFE33), (0x2013, 0xFE32), (0x2014, 0xFE31), (0x2018, 0xFE41),
                  (0x2019, 0xFE42), (0x201C, 0xFE43), (0x201D, 0xFE44), (0x3008, 0xFE3F),
                  (0x3009, 0xFE40), (0x300A, 0xFE3D), (0x300B, 0xFE3E), (0x300C, 0xFE41),
                  (0x300D, 0xFE42), (0x300E, 0xFE43), (0x300F, 0xFE44), (0x3010, 0xFE3B),
                  (0x3011, 0xFE3C), (0x3014, 0xFE39), (0x3015, 0xFE3A), (0xFE4F, 0xFE34),
                  (0xFF08, 0xFE35), (0xFF09, 0xFE36), (0xFF5B, 0xFE37), (0xFF5D, 0xFE38)]
EXTRA_MIRRORS = [(0x2018, 0x2019), (0x2019, 0x2018), (0x201C, 0x201D), (0x201D, 0x201C)]
ALEFS = {0x0622, 0x0623, 0x0625, 0x0627}


def ranges(name):
    """(first, last, fields) of a semicolon-separated UCD file."""
    with open(UCD + name, encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if not line:
                continue
            fields = [x.strip() for x in line.split(";")]
            cps = fields[0].split("..")
            first = int(cps[0], 16)
            last = int(cps[-1], 16)
            if first > 0xFFFF:
                continue
            yield first, min(last, 0xFFFF), fields[1:]


def assigned_by_5_2():
    table = [False] * 0x10000
    for first, last, fields in ranges("DerivedAge.txt"):
        major, minor = (int(x) for x in fields[0].split("."))
        if (major, minor) <= (5, 2):
            for c in range(first, last + 1):
                table[c] = True
    return table


def unicode_data():
    """General category, bidi class and decomposition per BMP code unit."""
    category = [None] * 0x10000
    bidi = [None] * 0x10000
    decomposition = {}
    range_start = None
    with open(UCD + "UnicodeData.txt", encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            cp = int(fields[0], 16)
            if cp > 0xFFFF:
                break
            if fields[1].endswith(", First>"):
                range_start = cp
                continue
            first = range_start if fields[1].endswith(", Last>") else cp
            range_start = None
            for c in range(first, cp + 1):
                category[c] = fields[2]
                bidi[c] = fields[4]
            if fields[5]:
                decomposition[cp] = fields[5]
    return category, bidi, decomposition


def line_breaks():
    table = ["XX"] * 0x10000
    for first, last, fields in ranges("LineBreak.txt"):
        for c in range(first, last + 1):
            table[c] = LATER_CLASSES.get(fields[0], fields[0])
    return table


def joining_types():
    table = {}
    for first, last, fields in ranges("ArabicShaping.txt"):
        for c in range(first, last + 1):
            table[c] = fields[1]
    return table


def rotations():
    table = [1] * 0x10000
    for first, last, fields in ranges("VerticalOrientation.txt"):
        for c in range(first, last + 1):
            table[c] = 1 if fields[0] in ("R", "Tr") else 0
    return table


def mirror_pairs(assigned):
    pairs = {}
    for first, last, fields in ranges("BidiMirroring.txt"):
        target = int(fields[0], 16)
        if assigned[first] and target <= 0xFFFF and assigned[target]:
            pairs[first] = target
    for a, b in EXTRA_MIRRORS:
        pairs[a] = b
    return sorted(pairs.items())


def char_type(c, category, joining):
    if c == 0x0009:
        return TYPE_TAB
    if c in (0x0020, 0x00A0):
        return TYPE_SPACE
    if category[c] in ("Mn", "Me", "Mc"):
        return TYPE_COMBINATION
    if 0x0600 <= c <= 0x06FF:
        if c in ALEFS:
            return TYPE_ALEF
        kind = joining.get(c)
        if kind == "R":
            return TYPE_RIGHT
        if kind == "D":
            return TYPE_DUAL
        return TYPE_ARABIC
    if 0xFB50 <= c <= 0xFDFF or 0xFE70 <= c <= 0xFEFE:
        return TYPE_FORM
    if c in (0x000A, 0x000B, 0x000C, 0x000D) or category[c] in ("Cf", "Zl", "Zp"):
        return TYPE_CONTROL
    if 0x0030 <= c <= 0x0039:
        return TYPE_NUMERIC
    return TYPE_NORMAL


def arabic_forms(decomposition):
    forms = {}
    for cp, text in decomposition.items():
        m = re.match(r"<(isolated|final|initial|medial)> ([0-9A-F]{4})$", text)
        if not m:
            continue
        base = int(m.group(2), 16)
        if 0x0622 <= base <= 0x06D5:
            forms.setdefault(base, {}).setdefault(m.group(1), cp)
            forms[base][m.group(1)] = min(forms[base][m.group(1)], cp)
    rows = []
    for c in range(0x0622, 0x06D6):
        f = forms.get(c, {})
        isolated = f.get("isolated", c)
        final = f.get("final", isolated)
        initial = f.get("initial", isolated)
        medial = f.get("medial", final)
        rows.append((isolated, final, initial, medial))
    return rows


def main():
    assigned = assigned_by_5_2()
    category, bidi, decomposition = unicode_data()
    breaks = line_breaks()
    joining = joining_types()
    rotate = rotations()
    mirrors = mirror_pairs(assigned)
    if len(mirrors) > 511:
        sys.exit("too many mirror pairs")
    mirror_index = {c: i for i, (c, _) in enumerate(mirrors)}
    vertical_index = {c: i for i, (c, _) in enumerate(VERTICAL_FORMS)}

    words = []
    counts = {}
    for c in range(0x10000):
        if not assigned[c] or category[c] is None and not 0xD800 <= c <= 0xDFFF:
            word = LB_NONE | (0 << 6) | (0 << 11) | (rotate[c] << 15) | (63 << 17) | (511 << 23)
            words.append(word)
            continue
        lb = LB_TB if c == 0x0009 else LINE_BREAK.index(breaks[c])
        bd = BIDI.index(bidi[c]) if bidi[c] in BIDI else 0
        ty = char_type(c, category, joining)
        counts[ty] = counts.get(ty, 0) + 1
        word = (lb | (bd << 6) | (ty << 11) | (rotate[c] << 15) |
                ((1 if c in VERTICAL_OFFSET else 0) << 16) |
                (vertical_index.get(c, 63) << 17) | (mirror_index.get(c, 511) << 23))
        words.append(word)

    runs = []
    start = 0
    for c in range(1, 0x10001):
        if c == 0x10000 or words[c] != words[start]:
            runs.append((start, c - 1, words[start]))
            start = c

    out = []
    out.append("// Generated by scripts/gen-xfa-charprops.py from the Unicode Character")
    out.append("// Database (%s), read as of Unicode 5.2. Do not edit by hand." % ucd_version())
    out.append("// Included once, by kl_charprops.cpp, which expands the runs at compile time.")
    out.append("")
    out.append("constexpr KL_CharPropsRun kKL_CharPropsRuns[] = {")
    for first, last, word in runs:
        out.append("    {0x%04X, 0x%04X, 0x%08X}," % (first, last, word))
    out.append("};")
    out.append("")
    out.append("const char16_t KL_MirrorTable[512] = {")
    entries = [m for _, m in mirrors] + [0xFEFF] * (512 - len(mirrors))
    for k in range(0, 512, 8):
        out.append("    " + " ".join("0x%04X," % e for e in entries[k:k + 8]))
    out.append("};")
    out.append("")
    out.append("constexpr char16_t kKL_ArabicForms[180][4] = {")
    for row in arabic_forms(decomposition):
        out.append("    {0x%04X, 0x%04X, 0x%04X, 0x%04X}," % row)
    out.append("};")
    out.append("")
    sys.stdout.write("\n".join(out))
    names = {1: "tab", 2: "space", 3: "control", 4: "combination", 5: "numeric", 6: "normal",
             7: "alef", 8: "right-joining", 9: "dual-joining", 10: "Arabic other",
             11: "presentation form"}
    print("runs %d, mirror pairs %d" % (len(runs), len(mirrors)), file=sys.stderr)
    for ty in sorted(counts):
        print("type %d %s: %d" % (ty, names[ty], counts[ty]), file=sys.stderr)


def ucd_version():
    with open(UCD + "ReadMe.txt", encoding="utf-8", errors="replace") as f:
        m = re.search(r"Version (\d+\.\d+\.\d+)", f.read())
    return "Unicode " + m.group(1) if m else "unknown version"


if __name__ == "__main__":
    main()
