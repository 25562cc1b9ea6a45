#!/usr/bin/python3
"""Writes the seeds of the CMap fuzz target into cmap_seeds/: a two-byte
big-endian text length, CMap text from poppler-data (cut to 16 KiB), and
strings of codes. Run from this folder."""
import os

FOLDER = "/usr/share/poppler/cMap"
SEEDS = [("Adobe-Japan1", "90ms-RKSJ-H"), ("Adobe-GB1", "GBK-EUC-H"),
         ("Adobe-Korea1", "KSCms-UHC-H"), ("Adobe-CNS1", "ETen-B5-H"),
         ("Adobe-Japan1", "UniJIS-UTF16-H"), ("Adobe-GB1", "GBK2K-H")]
STRINGS = b"\x82\xa0\x82\xa2AB\x81\x40\x81\x20\xd8\x3d\xde\x00\x00\x41\xff\xfe\x81"

os.makedirs("cmap_seeds", exist_ok=True)
for ordering, name in SEEDS:
    text = open(os.path.join(FOLDER, ordering, name), "rb").read()[:0x3FFF]
    with open(os.path.join("cmap_seeds", name), "wb") as out:
        out.write(len(text).to_bytes(2, "big") + text + STRINGS)
hand = (b"3 begincodespacerange <00> <80> <8140> <9FFC> <01000000> <01FFFFFF> "
        b"endcodespacerange 2 begincidchar <41> 5 <01000005> 9 endcidchar "
        b"1 begincidrange <01000010> <01000020> 100 endcidrange /Parent usecmap")
with open(os.path.join("cmap_seeds", "ranges"), "wb") as out:
    out.write(len(hand).to_bytes(2, "big") + hand + STRINGS + b"\x01\x00\x00\x10\x01")
