#!/usr/bin/python3
"""Prints what Python's codec gives for every byte sequence and BMP character
of one code page, for the code-page tests.

    codepage_reference.py PAGE

Lines: "D <hex bytes> <hex unit>" for every defined byte sequence and
"E <hex unit> <hex bytes>" for every encodable character. What counts as
defined is the table generator's rule (user-defined areas are invalid).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../../scripts"))
gen = __import__("gen-xfa-codepages")

page = int(sys.argv[1])
out = []
for b in range(256):
    ch = gen.defined_decode(page, bytes([b]))
    if ch is not None:
        out.append("D %02X %04X" % (b, ord(ch)))
    elif page in gen.DOUBLE_BYTE:
        for t in range(256):
            ch = gen.defined_decode(page, bytes([b, t]))
            if ch is not None:
                out.append("D %02X%02X %04X" % (b, t, ord(ch)))
for c in range(0x10000):
    data = gen.defined_encode(page, c)
    if data is not None:
        out.append("E %04X %s" % (c, data.hex().upper()))
sys.stdout.write("\n".join(out) + "\n")
