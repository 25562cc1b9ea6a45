#!/usr/bin/python3
"""Writes three TrueType subsets of DejaVu Sans into the folder given
(default: this script's folder), each with the glyphs H, e, l, o as glyphs
1 to 4 and one cmap of its own:

hello_unicode.ttf: (3,1) by the letters' characters;
hello_codes.ttf:   (3,1) by the codes 1 to 4, as symbolic subsets write it;
hello_symbol.ttf:  (3,0) by 0xF001 to 0xF004;
hello_mac_unicode.ttf: (1,0) and (3,1), both by the letters' characters,
                   as most complete fonts carry them.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
LETTERS = "Helo"


def write(name, *cmaps):
    """cmaps: (platform, encoding, format, by_code) for each subtable."""
    font = TTFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", recalcTimestamp=False)
    options = subset.Options()
    options.glyph_names = True
    options.notdef_outline = True
    options.hinting = False
    options.layout_features = []
    options.name_IDs = []
    options.drop_tables += ["FFTM", "GDEF", "GPOS", "GSUB", "kern"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=LETTERS)
    subsetter.subset(font)
    glyphs = font.getBestCmap()
    tables = []
    for platform, encoding, format, by_code in cmaps:
        table = CmapSubtable.newSubtable(format)
        table.platformID, table.platEncID, table.language = platform, encoding, 0
        table.cmap = {by_code(i, ch): glyphs[ord(ch)] for i, ch in enumerate(LETTERS, 1)}
        tables.append(table)
    font["cmap"].tables = tables
    font.save(os.path.join(out, name))
    print(name, [font.getGlyphID(glyphs[ord(ch)]) for ch in LETTERS])


write("hello_unicode.ttf", (3, 1, 4, lambda code, ch: ord(ch)))
write("hello_codes.ttf", (3, 1, 4, lambda code, ch: code))
write("hello_symbol.ttf", (3, 0, 4, lambda code, ch: 0xF000 + code))
write("hello_mac_unicode.ttf", (1, 0, 6, lambda code, ch: ord(ch)),
      (3, 1, 4, lambda code, ch: ord(ch)))
