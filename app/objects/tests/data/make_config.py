#!/usr/bin/env python3
"""Writes config.bin, the configuration data block of the object model tests:
one entry of each type (integer, flate-compressed byte string, UTF-16LE
string). Run: make_config.py OUT_DIR."""
import struct
import sys
import zlib


def value(kind, items):
    out = struct.pack("<II", kind, len(items))
    for item in items:
        out += item if kind == 1 else struct.pack("<I", len(item)) + item
    return out


def main():
    entries = [
        (100, value(1, [struct.pack("<i", -42)])),
        (200, value(2, [zlib.compress(b"config text")])),
        (300, value(3, ["wide \u00e9t\u00e9".encode("utf-16-le")])),
    ]
    head = b"Kelst ConfigData" + struct.pack("<I", len(entries))
    offset = len(head) + 12 * len(entries)
    index, values = b"", b""
    for key, data in entries:
        index += struct.pack("<III", key, offset + len(values), 0)
        values += data
    with open(sys.argv[1] + "/config.bin", "wb") as out:
        out.write(head + index + values)


main()
