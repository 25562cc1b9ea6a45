#!/usr/bin/env python3
"""Writes the identifier and number-text fuzz targets' seeds (guid_seeds,
variant_seeds beside this script). Identifier seeds are the UTF-16 text
alone; a number seed starts with the flags byte (bit 0 the German locale,
bit 1 alphabetic booleans)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
GUIDS = {
    "braced.txt16": "{00020400-0000-0000-C000-000000000046}",
    "lower.txt16": "{7bf80980-bf32-101a-8bbb-00aa00300cab}",
    "progid.txt16": "WMPlayer.OCX",  # the media player control's class
}
VARIANTS = {
    "decimal.txt16": (0, "-12.5"),
    "exponent.txt16": (0, " 9.99e307 "),
    "german_grouped.txt16": (1, "1.234,5"),
    "unsigned_edge.txt16": (0, "4294967295"),
    "alpha_bool.txt16": (2, "True"),
}


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), "wb") as f:
        f.write(data)


for name, text in GUIDS.items():
    write("guid_seeds", name, text.encode("utf-16-le"))
for name, (flags, text) in VARIANTS.items():
    write("variant_seeds", name, bytes([flags]) + text.encode("utf-16-le"))
