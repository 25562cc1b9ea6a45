#!/usr/bin/env python3
"""Writes the seed inputs of the menu and accelerator fuzz targets.

menu_seeds/*: one byte k, k key bytes (0-7: Up, Down, Left, Right, Home,
End, Enter, Esc; with 0x80: a letter), then a menu template: the standard
and extended menus of wintest.rcs, each cut short and with bits flipped,
and pop-ups nested deeper than any menu.
accel_seeds/*: one byte n, n ACCEL records (fVirt, pad, key, cmd), then
3-byte key events (message 0-4: WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR,
WM_SYSCHAR, WM_KEYUP; key; Alt bit).
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def text(s):
    return s.encode("utf-16-le") + b"\0\0"


def standard(items):
    out = struct.pack("<HH", 0, 0)

    def emit(entries):
        b = b""
        for i, (label, payload) in enumerate(entries):
            last = 0x80 if i == len(entries) - 1 else 0
            if isinstance(payload, list):
                b += struct.pack("<H", 0x10 | last) + text(label) + emit(payload)
            else:
                flags, ident = payload
                b += struct.pack("<HH", flags | last, ident) + text(label)
        return b

    return out + emit(items)


def extended(items, help_id=0):
    out = bytearray(struct.pack("<HHI", 1, 4, help_id))

    def emit(entries):
        for i, (label, kind, state, ident, children, help_) in enumerate(entries):
            last = 0x80 if i == len(entries) - 1 else 0
            popup = 0x01 if children is not None else 0
            out.extend(struct.pack("<IIIH", kind, state, ident, popup | last))
            out.extend(text(label))
            while len(out) % 4:
                out.append(0)
            if children is not None:
                out.extend(struct.pack("<I", help_))
                emit(children)

    emit(items)
    return bytes(out)


STANDARD = standard([
    ("&File", [("&Open...\tCtrl+O", (0, 1001)), ("", (0, 0)), ("E&xit", (1, 1002))]),
    ("&Edit", [("&Copy", (8 | 0x40, 1003)),
               ("&More", [("&Deep", (0, 1004)), ("&Again", (0, 1001))])]),
    ("&Help", (0x4000, 1005)),
])
EXTENDED = extended([
    ("&Context", 0, 0, 28672, [
        ("&Copy", 0, 8, 1003, None, 0),
        ("", 0x800, 0, 0, None, 0),
        ("&Radio", 0x200, 3 | 0x1000, 1006, None, 0),
        ("&Sub", 0, 0, 28673, [("&Leaf", 0, 0, 1007, None, 0)], 99),
    ], 88),
])


def deep(levels):
    items = [("leaf", (0, 1))]
    for _ in range(levels):
        items = [("p", items)]
    return standard(items)


def flip(data, every):
    b = bytearray(data)
    for i in range(3, len(b), every):
        b[i] ^= 1 << (i % 8)
    return bytes(b)


def keys(*codes):
    return bytes([len(codes)]) + bytes(codes)


MENU_SEEDS = {
    "standard_keys": keys(1, 3, 1, 6) + STANDARD,
    "standard_mnemonic": keys(0x80 | 4, 0x80 | 14, 6) + STANDARD,
    "standard_cut": keys(1, 6) + STANDARD[: len(STANDARD) // 2],
    "standard_flipped": keys(1, 1, 3, 6) + flip(STANDARD, 7),
    "extended_keys": keys(1, 1, 1, 3, 1, 6) + EXTENDED,
    "extended_cut": keys(1, 6) + EXTENDED[:30],
    "extended_flipped": keys(5, 2, 7, 6) + flip(EXTENDED, 5),
    "nested_deep": keys(3, 3, 3, 3, 7, 7) + deep(40),
}


def accel(rows, events):
    out = bytes([len(rows)])
    for fvirt, key, cmd in rows:
        out += struct.pack("<BBHH", fvirt, 0, key, cmd)
    for message, key, alt in events:
        out += bytes([message, key, alt])
    return out


V, S, C, A = 1, 4, 8, 0x10
READER = [(V | C, ord("C"), 57634), (V | S | C, ord("A"), 33242), (V | A, 0x77, 2283),
          (V | C, 107, 2223), (V, 0x23, 2216), (0, ord("x"), 500), (A, ord("y"), 501)]
ACCEL_SEEDS = {
    "reader_keys": accel(READER, [(0, ord("C"), 0), (1, 0x77, 1), (0, 0x23, 0), (2, ord("x"), 0),
                                  (3, ord("y"), 1), (4, ord("C"), 0)]),
    "menu_ids": accel([(V, 0x41, 1), (V, 0x42, 2), (V, 0x43, 7), (V | A, 0x44, 8)],
                      [(0, 0x41, 0), (0, 0x42, 0), (0, 0x43, 0), (1, 0x44, 1)]),
    "no_table": bytes([0]) + bytes([0, 0x41, 0, 2, 0x61, 0]),
    "cut_record": accel(READER, [])[:10],
}

for folder, seeds in (("menu_seeds", MENU_SEEDS), ("accel_seeds", ACCEL_SEEDS)):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(HERE, folder, name), "wb") as f:
            f.write(data)
