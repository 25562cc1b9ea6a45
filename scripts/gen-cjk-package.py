#!/usr/bin/env python3
"""Writes the CJK data package "ZOZEZED.IRA" from the Adobe CMaps and
CID-to-Unicode files of Debian's poppler-data (found with dpkg -L).

Run by the build:
    python3 scripts/gen-cjk-package.py OUTPUT [POPPLER_DATA_FOLDER]

Package layout (integers 32-bit little-endian):
- header, 20 bytes: "KLFC", 0, entry count, directory entry size (80),
  directory offset (20);
- directory entries: name (zero-terminated in 64 bytes), data offset, data
  size, compressed flag (1: zlib), zero padding;
- the entries' data, each compressed with zlib.

Entries:
- every predefined CMap that poppler-data has (both -H and -V; none exists for
  GBK2K-EUC-H/-V and 83pv-RKSJ-V), as a record of kind 2: byte 5 the kind,
  bytes 16-19 the range count, bytes 20-23 the offset of the ranges (24);
  each range is first code, code count, first CID (16-bit each); then a
  32-bit length and the "usecmap" parent name (length 0: none). A record
  holds only its file's own lines. Codes above 0xFFFF are dropped: the
  predefined CMaps' code readers never produce them; so is code 0xFFFF,
  which a kind-2 range cannot hold (no poppler-data CMap maps it).
- "CIDInfo_GB1", "CIDInfo_CNS1", "CIDInfo_Japan1", "CIDInfo_Korea1": "KLMP",
  first CID (bytes 8-11, 0), last CID (12-15), table offset (20-23, 28),
  entry size (24-27, 2), then one 16-bit Unicode value per CID from
  poppler-data's cidToUnicode files; values above U+FFFF are written as 0.
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cmap_reader  # noqa: E402

# The predefined CMap names without their -H/-V suffix. "H" and "V" are full
# names of their own.
PREDEFINED = (
    "GB-EUC", "GBpc-EUC", "GBK-EUC", "GBKp-EUC", "GBK2K-EUC", "GBK2K", "UniGB-UCS2",
    "UniGB-UTF16", "B5pc", "HKscs-B5", "ETen-B5", "ETenms-B5", "UniCNS-UCS2", "UniCNS-UTF16",
    "83pv-RKSJ", "90ms-RKSJ", "90msp-RKSJ", "90pv-RKSJ", "Add-RKSJ", "EUC", "H", "V",
    "Ext-RKSJ", "UniJIS-UCS2", "UniJIS-UCS2-HW", "UniJIS-UTF16", "KSC-EUC", "KSCms-UHC",
    "KSCms-UHC-HW", "KSCpc-EUC", "UniKS-UCS2", "UniKS-UTF16",
)

ENTRY_SIZE = 80
HEADER_SIZE = 20


def cmap_names():
    for stem in PREDEFINED:
        if stem in ("H", "V"):
            yield stem
        else:
            yield stem + "-H"
            yield stem + "-V"


def cmap_record(cmap):
    mapping = {code: cid for code, cid in cmap.mapping.items() if code < 0xFFFF}
    ranges = cmap_reader.runs(mapping)
    body = b"".join(struct.pack("<HHH", first, last - first + 1, cid) for first, last, cid in ranges)
    header = bytearray(24)
    header[5] = 2
    struct.pack_into("<II", header, 16, len(ranges), 24)
    parent = (cmap.parent or "").encode("ascii")
    return bytes(header) + body + struct.pack("<I", len(parent)) + parent


def cid_info_record(values):
    table = b"".join(struct.pack("<H", v if v <= 0xFFFF else 0) for v in values)
    header = b"KLMP" + struct.pack("<IIIIII", 0, 0, len(values) - 1, 0, 28, 2)
    return header + table


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    output = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) == 3 else cmap_reader.poppler_data_folder()
    entries = []
    for name in cmap_names():
        path = cmap_reader.find_cmap(folder, name)
        if path:
            entries.append((name, cmap_record(cmap_reader.read_cmap(path))))
    for ordering in cmap_reader.ORDERINGS:
        values = cmap_reader.read_cid_to_unicode(folder, ordering)
        entries.append(("CIDInfo_" + ordering, cid_info_record(values)))

    directory = bytearray()
    data = bytearray()
    data_start = HEADER_SIZE + ENTRY_SIZE * len(entries)
    for name, record in entries:
        packed = zlib.compress(record, 9)
        entry = bytearray(ENTRY_SIZE)
        encoded = name.encode("ascii")
        assert len(encoded) < 64
        entry[:len(encoded)] = encoded
        struct.pack_into("<IIB", entry, 64, data_start + len(data), len(packed), 1)
        directory += entry
        data += packed
    header = b"KLFC" + struct.pack("<IIII", 0, len(entries), ENTRY_SIZE, HEADER_SIZE)
    temporary = output + ".tmp"
    with open(temporary, "wb") as file:
        file.write(header + directory + data)
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
