#!/usr/bin/python3
"""Writes cid_keyed_cff.otf and cid_keyed_cff.cff into the folder given
(default: this script's folder): two glyphs of Noto Sans CJK, a CID-keyed
CFF whose CIDs are not its glyph numbers, once in its OpenType wrapper and
once bare. Prints each character's CID and glyph number."""
import io
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
font = TTFont("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", fontNumber=0)
options = subset.Options()
options.layout_features = []
options.name_IDs = []
options.drop_tables += ["FFTM", "GDEF", "GPOS", "GSUB", "BASE", "VORG", "vhea", "vmtx", "DSIG"]
subsetter = subset.Subsetter(options)
subsetter.populate(text="\u6f22\u5b57")
subsetter.subset(font)
font.save(os.path.join(out, "cid_keyed_cff.otf"))
bare = io.BytesIO()
font["CFF "].cff.compile(bare, font)
with open(os.path.join(out, "cid_keyed_cff.cff"), "wb") as f:
    f.write(bare.getvalue())
cmap = font.getBestCmap()
for ch in "\u6f22\u5b57":
    name = cmap[ord(ch)]
    print("U+%04X cid %d glyph %d" % (ord(ch), int(name[3:]), font.getGlyphID(name)))
