#!/usr/bin/python3
"""Writes the glyph viewer fuzz target's seeds into glyphview/: a small
TrueType program made with fontTools, and damaged copies of it (an empty
'head' box, another 'maxp' version, 32-bit 'loca', cut short, a glyph count
larger than 'loca')."""
import io
import os
import struct

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "glyphview")


def square(pen):
    pen.moveTo((100, 0))
    pen.lineTo((900, 0))
    pen.lineTo((900, 800))
    pen.lineTo((100, 800))
    pen.closePath()


def curve(pen):
    pen.moveTo((0, 0))
    pen.qCurveTo((250, 700), (500, 700), (750, 0))
    pen.closePath()


def build():
    fb = FontBuilder(1000, isTTF=True)
    names = [".notdef", "space", "A", "B", "C"]
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({32: "space", 65: "A", 66: "B", 67: "C"})
    glyphs = {}
    for name, draw in ((".notdef", square), ("space", None), ("A", square), ("B", curve)):
        pen = TTGlyphPen(None)
        if draw:
            draw(pen)
        glyphs[name] = pen.glyph()
    pen = TTGlyphPen(glyphs)
    pen.addComponent("A", (1, 0, 0, 1, 0, 0))
    glyphs["C"] = pen.glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (1000, 0) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Seed", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    return fb.font


def save(font, name):
    out = io.BytesIO()
    font.save(out)
    return write(name, out.getvalue())


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
    return data


def tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    found = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        found[tag.decode()] = (offset, length)
    return found


def patch(data, offset, fmt, value):
    data = bytearray(data)
    struct.pack_into(fmt, data, offset, value)
    return bytes(data)


def main():
    os.makedirs(HERE, exist_ok=True)
    base = save(build(), "small.ttf")
    head = tables(base)["head"][0]
    maxp = tables(base)["maxp"][0]
    # xMax = xMin: the box has no width.
    write("empty_head_box.ttf", patch(base, head + 40, ">h",
                                      struct.unpack(">h", base[head + 36:head + 38])[0]))
    write("maxp_version_05.ttf", patch(base, maxp, ">I", 0x00005000))
    write("more_glyphs_than_loca.ttf", patch(base, maxp + 4, ">H", 60000))
    write("cut_short.ttf", base[:len(base) * 2 // 3])
    font = TTFont(io.BytesIO(base))
    font["head"].indexToLocFormat = 1
    save(font, "long_loca.ttf")


if __name__ == "__main__":
    main()
