#!/usr/bin/env python3
"""Writes the seed inputs of the id-list fuzz target (pidl_seeds/*).

Our id lists hold one item (a 16-bit size, a kind byte: 1 a path, 2 the
Computer; then the path's UTF-16LE units) and a two-byte terminator. The
seeds are well-formed lists, then damaged ones: sizes shorter than the
header, odd path lengths, unknown kinds, two items, a size that runs past
the input, a path with a NUL and a relative path.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def item(kind, path):
    data = path.encode("utf-16-le")
    return struct.pack("<HB", 3 + len(data), kind) + data


SEEDS = {
    "path": item(1, "/home/u/Documents") + b"\0\0",
    "computer": item(2, "") + b"\0\0",
    "long_path": item(1, "/" + "d" * 300) + b"\0\0",
    "short_size": b"\x02\x00\x01\0\0",
    "odd_length": struct.pack("<HB", 4, 1) + b"/" + b"\0\0",
    "unknown_kind": struct.pack("<HB", 5, 9) + "/a".encode("utf-16-le")[:2] + b"\0\0",
    "two_items": item(1, "/a") + item(2, "") + b"\0\0",
    "size_past_input": struct.pack("<HB", 0xFFF0, 1) + b"/\0",
    "nul_in_path": item(1, "/a\0b") + b"\0\0",
    "relative": item(1, "a/b") + b"\0\0",
    "terminator_only": b"\0\0",
    "empty": b"",
}

if __name__ == "__main__":
    folder = os.path.join(HERE, "pidl_seeds")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name + ".bin"), "wb") as f:
            f.write(data)
