#!/usr/bin/env python3
"""Writes the pack and template fuzz targets' seeds from a pack that rescomp
compiled:

    rescomp restest.rcs --out DIR --version 1.0.0.0
    make_pack_seeds.py DIR/restest_pack.cpp pack_seeds [templates_seeds]

A pack seed is the pack in the targets' input layout: the entry count with
bit 7 set (the targets then keep stored payloads' checksums valid, so that
mutations of their contents reach the readers), the directory of (id,
type, offset, size) words, then the payload block. A
template seed is the parser byte, then one unpacked payload. The chrome
resource-pack target reads the same layout (app/chrome/tests/data)."""
import os
import re
import struct
import sys
import zlib

# Parser byte of the template target by resource type.
PARSERS = {5: 0, 4: 1, 9: 2, 241: 3, 14: 4, 12: 5, 1: 6, 16: 7, 6: 8, 240: 9}


def read_pack(path):
    text = open(path, encoding="utf-8").read()

    def numbers(name):
        body = re.search(name + r"\[\] = \{(.*?)\};", text, re.S).group(1)
        return [int(n) for n in re.findall(r"\d+", body)]

    words = numbers("kDirectory")
    data = bytes(numbers("kData"))
    return [tuple(words[i:i + 4]) for i in range(0, len(words), 4)], data


def unpacked(data, offset, size):
    raw = data[offset:offset + size]
    try:
        return zlib.decompress(raw)
    except zlib.error:
        return raw


def main(pack_cpp, pack_dir, templates_dir=None):
    entries, data = read_pack(pack_cpp)
    name = os.path.basename(pack_cpp).replace("_pack.cpp", "")
    assert len(entries) < 0x80
    seed = bytes([0x80 | len(entries)]) + b"".join(struct.pack("<4I", *e) for e in entries) + data
    os.makedirs(pack_dir, exist_ok=True)
    with open(os.path.join(pack_dir, name + ".pack"), "wb") as f:
        f.write(seed)
    if not templates_dir:
        return
    os.makedirs(templates_dir, exist_ok=True)
    taken = set()
    for ident, kind, offset, size in entries:
        if kind not in PARSERS or kind in taken:
            continue  # one of each kind keeps the corpus small
        taken.add(kind)
        with open(os.path.join(templates_dir, f"type{kind}_id{ident}"), "wb") as f:
            f.write(bytes([PARSERS[kind]]) + unpacked(data, offset, size))


if __name__ == "__main__":
    main(*sys.argv[1:])
