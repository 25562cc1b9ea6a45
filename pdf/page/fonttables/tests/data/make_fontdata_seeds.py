#!/usr/bin/python3
"""Writes the seed corpora of the font-data fuzz targets:
- gsub_seeds/: "GSUB" tables of fonts built with fontTools (FontBuilder and
  feature files): single substitutions of both formats with both coverage
  formats, "vrt2" and "vert" features, a lookup of another type between them;
- package_seeds/: small CJK data packages in the layout of ZOZEZED.IRA (see
  scripts/gen-cjk-package.py): a CMap record of kind 2 with its parent name,
  a CID-to-Unicode map, compressed and plain entries.

Run from anywhere with Debian's python3-fonttools:
    /usr/bin/python3 pdf/page/fonttables/tests/data/make_fontdata_seeds.py
"""

import os
import struct
import zlib

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

HERE = os.path.dirname(os.path.abspath(__file__))


def glyphs(first, last):
    return " ".join("g%d" % i for i in range(first, last + 1))


GSUB_FEATURES = {
    "vert_delta": """
languagesystem DFLT dflt;
feature vert { sub g10 by g9; sub g12 by g11; } vert;
""",
    "vrt2_and_vert": """
languagesystem DFLT dflt;
lookup run { sub [%s] by [%s]; } run;
lookup mixed { sub g50 by g60; sub g52 by g3; } mixed;
lookup ligature { sub g1 g2 by g3; } ligature;
feature vrt2 { lookup run; lookup ligature; lookup mixed; } vrt2;
feature vert { lookup mixed; sub g70 by g71; } vert;
""" % (glyphs(20, 40), glyphs(80, 100)),
    "mixed_run": """
languagesystem DFLT dflt;
languagesystem kana dflt;
feature vert {
    sub [%s] by [g9 g100 g1 g99 g2 g8 g7 g6 g5 g4 g3];
    sub [%s] by [%s];
} vert;
""" % (glyphs(30, 40), glyphs(110, 119), glyphs(100, 109)),
}


def gsub_table(features):
    names = [".notdef"] + ["g%d" % i for i in range(1, 128)]
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({})
    empty = TTGlyphPen(None).glyph()
    builder.setupGlyf({name: empty for name in names})
    builder.setupHorizontalMetrics({name: (500, 0) for name in names})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupOS2()
    builder.setupPost()
    addOpenTypeFeaturesFromString(builder.font, features)
    return builder.font["GSUB"].compile(builder.font)


def cmap_record(ranges, parent):
    header = bytearray(24)
    header[5] = 2
    struct.pack_into("<II", header, 16, len(ranges), 24)
    body = b"".join(struct.pack("<HHH", first, count, cid) for first, count, cid in ranges)
    name = parent.encode("ascii")
    return bytes(header) + body + struct.pack("<I", len(name)) + name


def code_map(first, values):
    return (b"KLMP" + struct.pack("<IIIIII", 0, first, first + len(values) - 1, 0, 28, 2) +
            b"".join(struct.pack("<H", v) for v in values))


def package(entries, entry_size=80):
    directory, data = bytearray(), bytearray()
    start = 20 + entry_size * len(entries)
    for name, record, compressed in entries:
        stored = zlib.compress(record) if compressed else record
        entry = bytearray(entry_size)
        entry[:len(name)] = name.encode("ascii")
        struct.pack_into("<IIB", entry, 64, start + len(data), len(stored), 1 if compressed else 0)
        directory += entry
        data += stored
    return b"KLFC" + struct.pack("<IIII", 0, len(entries), entry_size, 20) + directory + data


def write(folder, name, data):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as file:
        file.write(data)


def main():
    for name, features in GSUB_FEATURES.items():
        write("gsub_seeds", name, gsub_table(features))
    vertical = cmap_record([(0xA1A2, 1, 575), (0xA1A3, 1, 574), (0xA1AB, 2, 7704)], "GB-EUC-H")
    horizontal = cmap_record([(0x20, 1, 7716), (0x21, 94, 814), (0xA1A1, 94, 96)], "")
    unicodes = code_map(0, [0xFFFD] + list(range(0x20, 0x7F)) + [0x3000, 0x3001])
    write("package_seeds", "cmaps_and_cidinfo", package([
        ("GB-EUC-V", vertical, True),
        ("GB-EUC-H", horizontal, True),
        ("CIDInfo_GB1", unicodes, True),
    ]))
    write("package_seeds", "plain_entries_128", package([
        ("cidinfo_gb1", code_map(100, [0x41, 0x42, 0x43]), False),
        ("CIDInfo_Japan1", code_map(0, [0x20, 0x21]), True),
    ], entry_size=128))
    write("package_seeds", "minimal_73", package([("CIDInfo_GB1", code_map(0, [1]), False)], 73))


if __name__ == "__main__":
    main()
