#!/usr/bin/python3
"""Prints "previous current next form" (hex) for every joining letter of
U+0622..U+06D5 between every kind of neighbour, with the form the joining
types of ArabicShaping.txt call for, taken from the presentation-form
decompositions of UnicodeData.txt. Lam before alef and alef after lam (the
lam-alef ligature rules) are left out, as are letters lacking the form.
"""
import re

UCD = "/usr/share/unicode/"
joining = {}
with open(UCD + "ArabicShaping.txt", encoding="utf-8") as f:
    for line in f:
        line = line.split("#")[0].strip()
        if line:
            fields = [x.strip() for x in line.split(";")]
            joining[int(fields[0], 16)] = fields[2]
forms = {}
with open(UCD + "UnicodeData.txt", encoding="utf-8") as f:
    for line in f:
        fields = line.split(";")
        m = re.match(r"<(isolated|final|initial|medial)> ([0-9A-F]{4})$", fields[5])
        if m:
            key = (int(m.group(2), 16), m.group(1))
            forms[key] = min(forms.get(key, 0xFFFF), int(fields[0], 16))

LAM = 0x0644
ALEFS = {0x0622, 0x0623, 0x0625, 0x0627}
# Neighbours: none, a Latin letter, hamza (non-joining), waw (right-joining),
# beh (dual-joining), alef.
NEIGHBOURS = [0xFEFF, 0x0061, 0x0621, 0x0648, 0x0628, 0x0627]


def joins_left(c):   # the neighbour before joins towards the current letter
    return joining.get(c) == "D"


def joins_right(c):  # the neighbour after joins towards the current letter
    return joining.get(c) in ("D", "R")


for cur in range(0x0622, 0x06D6):
    kind = joining.get(cur)
    if kind not in ("D", "R"):
        continue
    for prev in NEIGHBOURS:
        for nxt in NEIGHBOURS:
            if (cur == LAM and nxt in ALEFS) or (prev == LAM and cur in ALEFS):
                continue
            before = joins_left(prev)
            after = joins_right(nxt) and kind == "D"
            form = ("medial" if before and after else "final" if before
                    else "initial" if after else "isolated")
            if (cur, form) not in forms:
                continue
            print("%04X %04X %04X %04X" % (prev, cur, nxt, forms[(cur, form)]))
