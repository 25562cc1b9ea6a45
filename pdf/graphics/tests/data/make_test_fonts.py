#!/usr/bin/env python3
"""Writes the fonts the font tests use into the folder given as argument.

symbol.ttf          "Kelst Test Symbol": a Windows symbol cmap (3,0) only
plain.ttf           "Kelst Test Plain": a Unicode cmap, one glyph "A"
macroman.ttf        "Kelst Test MacRoman": a Macintosh Roman cmap (1,0) only,
                    codes 0x41 and 0x80 (Adieresis) on glyph "A", no glyph
                    names (post format 3)
vertical.ttf        "@Kelst Test Vertical": a vertical-writing family name
zero_upem.ttf       head.unitsPerEm = 0
collection18.ttc    18 members, "Kelst Member 00" .. "Kelst Member 17"
variable.ttf        "Kelst Test Variable": axes wght (100-900, default 400)
                    and wdth (50-200, default 100), in that order; glyph "A"
                    advances 300 + (wdth - 50) + (wght - 100) // 8 at the
                    masters, ".notdef" 500 everywhere

Run with Debian's python3 (python3-fonttools).
"""
import os
import sys

from fontTools.designspaceLib import AxisDescriptor, DesignSpaceDocument, SourceDescriptor
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection
from fontTools.ttLib.tables._c_m_a_p import cmap_format_0, cmap_format_4
from fontTools import varLib


def rectangle(left, right, top):
    pen = TTGlyphPen(None)
    pen.moveTo((left, 0))
    pen.lineTo((left, top))
    pen.lineTo((right, top))
    pen.lineTo((right, 0))
    pen.closePath()
    return pen.glyph()


def build(family, advance=600, upem=1000, symbol=False, mac_roman=False):
    fb = FontBuilder(upem, isTTF=True)
    fb.setupGlyphOrder([".notdef", "A"])
    fb.setupCharacterMap({0x41: "A"})
    fb.setupGlyf({".notdef": rectangle(50, 450, 700), "A": rectangle(50, advance - 50, 700)})
    fb.setupHorizontalMetrics({".notdef": (500, 50), "A": (advance, 50)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular",
                       "psName": family.replace(" ", "").replace("@", "") + "-Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost(underlinePosition=-100, underlineThickness=50)
    if symbol:
        table = cmap_format_4(4)
        table.platformID, table.platEncID, table.language = 3, 0, 0
        table.cmap = {0xF041: "A"}
        fb.font["cmap"].tables = [table]
    if mac_roman:
        table = cmap_format_0(0)
        table.platformID, table.platEncID, table.language = 1, 0, 0
        table.cmap = {0x41: "A", 0x80: "A"}
        fb.font["cmap"].tables = [table]
        # No glyph names either, from which FreeType would make a Unicode
        # charmap of its own.
        fb.font["post"].formatType = 3.0
    return fb


def main(folder):
    os.makedirs(folder, exist_ok=True)
    build("Kelst Test Symbol", symbol=True).save(os.path.join(folder, "symbol.ttf"))
    build("Kelst Test Plain").save(os.path.join(folder, "plain.ttf"))
    build("Kelst Test MacRoman", mac_roman=True).save(os.path.join(folder, "macroman.ttf"))
    build("@Kelst Test Vertical").save(os.path.join(folder, "vertical.ttf"))
    zero = build("Kelst Test Zero")
    zero.font["head"].unitsPerEm = 0
    zero.save(os.path.join(folder, "zero_upem.ttf"))

    collection = TTCollection()
    for i in range(18):
        collection.fonts.append(build("Kelst Member %02d" % i, advance=400 + 10 * i).font)
    collection.save(os.path.join(folder, "collection18.ttc"))

    masters = {"default": (400, 100), "light": (100, 100), "black": (900, 100),
               "narrow": (400, 50), "wide": (400, 200)}
    doc = DesignSpaceDocument()
    for tag, name, minimum, default, maximum in (("wght", "Weight", 100, 400, 900),
                                                 ("wdth", "Width", 50, 100, 200)):
        axis = AxisDescriptor()
        axis.tag, axis.name = tag, name
        axis.minimum, axis.default, axis.maximum = minimum, default, maximum
        doc.addAxis(axis)
    for name, (wght, wdth) in masters.items():
        path = os.path.join(folder, "master_%s.ttf" % name)
        build("Kelst Test Variable", advance=300 + (wdth - 50) + (wght - 100) // 8).save(path)
        source = SourceDescriptor()
        source.path = path
        source.location = {"Weight": wght, "Width": wdth}
        doc.addSource(source)
    variable, _, _ = varLib.build(doc)
    variable.save(os.path.join(folder, "variable.ttf"))
    for name in masters:
        os.remove(os.path.join(folder, "master_%s.ttf" % name))


if __name__ == "__main__":
    main(sys.argv[1])
