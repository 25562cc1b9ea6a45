#!/usr/bin/env python3
"""Prints a font's metrics as fontTools reads them, for the font tests.

  font_metrics.py FONT INDEX            the dump the tests compare with
  font_metrics.py FONT INDEX --stored   the same, first line "F <sha256 of
                                        FONT>", for a stored dump (see below)

Lines: "M upem ascent descent height max-advance xMin yMin xMax yMax
underline-position underline-thickness" (FreeType moves the underline
position to the middle of the line), "G gid advance xMin yMin xMax yMax"
per glyph with its control box ("G gid advance -" for an empty glyph), and
"N id hex" per Macintosh Roman name record.

A CJK collection member has 65,535 glyphs, and fontTools draws them in
some 20 s of processor time: its dump is stored once, compressed, and the
test takes it while the installed file has the same digest:

  python3 font_metrics.py /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc 1 --stored |
    xz -9e > noto_sans_cjk_kr.metrics.xz

Run with Debian's python3 (python3-fonttools).
"""
import hashlib
import sys

from fontTools.pens.boundsPen import ControlBoundsPen
from fontTools.ttLib import TTFont

path, index = sys.argv[1], int(sys.argv[2])
if "--stored" in sys.argv[3:]:
    with open(path, "rb") as f:
        print("F", hashlib.sha256(f.read()).hexdigest())
font = TTFont(path, fontNumber=index, lazy=True)
head, hhea, post = font["head"], font["hhea"], font["post"]
upem = head.unitsPerEm
print("M", upem, hhea.ascent, hhea.descent, hhea.ascent - hhea.descent + hhea.lineGap,
      hhea.advanceWidthMax, head.xMin, head.yMin, head.xMax, head.yMax,
      post.underlinePosition - int(post.underlineThickness / 2), post.underlineThickness)
glyphs = font.getGlyphSet()
hmtx = font["hmtx"]
for gid, name in enumerate(font.getGlyphOrder()):
    pen = ControlBoundsPen(glyphs)
    glyphs[name].draw(pen)
    box = pen.bounds
    if box is None:
        print("G", gid, hmtx[name][0], "-")
    else:
        print("G", gid, hmtx[name][0], *box)
seen = set()
for record in font["name"].names:
    if record.platformID == 1 and record.platEncID == 0 and record.nameID not in seen:
        seen.add(record.nameID)
        print("N", record.nameID, record.string.hex())
