#!/usr/bin/env python3
"""Writes the dialog fuzzer's seeds into dialog_seeds/: a mode byte, the
template's length (16-bit little-endian), the template, the procedure's
parameter byte, then actions of two bytes (kind, argument)."""
import os
import struct

WS_POPUP, WS_CHILD, WS_VISIBLE, WS_CAPTION = 0x80000000, 0x40000000, 0x10000000, 0x00C00000
WS_SYSMENU, WS_TABSTOP, WS_GROUP, WS_VSCROLL = 0x00080000, 0x00010000, 0x00020000, 0x00200000
DS_SETFONT, DS_MODALFRAME = 0x40, 0x80
BUTTON, EDIT, STATIC, LISTBOX, SCROLLBAR, COMBOBOX = 0x80, 0x81, 0x82, 0x83, 0x84, 0x85


def sz(text):
    return text.encode("utf-16-le") + b"\0\0"


def name(value):
    if isinstance(value, int):
        return struct.pack("<HH", 0xFFFF, value)
    return sz(value)


def pad(out):
    while len(out) % 4:
        out += b"\0"
    return out


def standard(style, title, items, font=("MS Shell Dlg", 8)):
    out = struct.pack("<IIHhhhh", style, 0, len(items), 10, 10, 200, 120)
    out += name("") + name("") + sz(title)
    if style & DS_SETFONT:
        out += struct.pack("<H", font[1]) + sz(font[0])
    for cls, text, st, ident, x, y, cx, cy in items:
        out = pad(out)
        out += struct.pack("<IIhhhhH", st | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, ident)
        out += name(cls) + name(text) + struct.pack("<H", 0)
    return out


def extended(style, title, items):
    out = struct.pack("<HHIIIHhhhh", 1, 0xFFFF, 0, 0, style, len(items), 0, 0, 180, 100)
    out += name("") + name("") + sz(title)
    if style & DS_SETFONT:
        out += struct.pack("<HHBB", 9, 700, 1, 0) + sz("Segoe UI")
    for cls, text, st, ident, x, y, cx, cy in items:
        out = pad(out)
        out += struct.pack("<IIIhhhhI", 0, 0, st | WS_CHILD | WS_VISIBLE, x, y, cx, cy, ident)
        out += name(cls) + name(text) + struct.pack("<H", 2) + b"\x05\x06"
    return out


def seed(mode, template, param, actions):
    return bytes([mode]) + struct.pack("<H", len(template)) + template + bytes([param]) + \
        bytes(b for pair in actions for b in pair)


OPTIONS = [
    (STATIC, "&Label", 0, 101, 7, 7, 50, 8),
    (BUTTON, "&Check", 3 | WS_TABSTOP | WS_GROUP, 100, 7, 20, 80, 10),
    (BUTTON, "One", 9 | WS_TABSTOP | WS_GROUP, 102, 7, 35, 80, 10),
    (BUTTON, "Two", 9, 103, 7, 47, 80, 10),
    (EDIT, "text", WS_TABSTOP | 0x80, 104, 90, 20, 100, 12),
    (BUTTON, "OK", 1 | WS_TABSTOP | WS_GROUP, 1, 90, 100, 50, 14),
    (BUTTON, "Cancel", WS_TABSTOP, 2, 145, 100, 50, 14),
]
LISTS = [
    (LISTBOX, "", WS_TABSTOP | WS_VSCROLL | 1, 200, 5, 5, 80, 60),
    (COMBOBOX, "", WS_TABSTOP | 3, 201, 90, 5, 80, 60),
    (SCROLLBAR, "", 1, 202, 5, 70, 10, 30),
    ("msctls_trackbar32", "", WS_TABSTOP, 203, 20, 70, 100, 15),
    ("SysListView32", "", WS_TABSTOP | 1, 204, 90, 30, 80, 40),
    (BUTTON, "OK", 1 | WS_TABSTOP, 1, 120, 80, 50, 14),
]
TAB, DOWN, SPACE, ENTER, ESCAPE = 0x09, 0x28, 0x20, 0x0D, 0x1B

frame = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
seeds = {
    "options_keys": seed(0x01, standard(frame | WS_VISIBLE, "Options", OPTIONS), 7,
                         [(0, TAB), (0, TAB), (0, DOWN), (1, ord("x")), (2, ord("c")),
                          (0, SPACE), (4, 0x85), (0, ENTER)]),
    "options_destroy": seed(0x05, standard(frame, "Options", OPTIONS), 0,
                            [(3, 4), (1, ord("a")), (7, 1), (5, 5), (9, 1)]),
    "lists_extended": seed(0x09, extended(frame | WS_VISIBLE, "Lists", LISTS), 3,
                           [(0, DOWN), (0, TAB), (0, DOWN), (1, ord("q")), (8, 3), (0, ESCAPE),
                            (6, 0), (7, 2)]),
    # Alt+Space opens the system menu, a nested loop that must end.
    "system_menu": seed(0x01, standard(frame | WS_VISIBLE, "Options", OPTIONS), 0,
                        [(2, 0x20), (0, DOWN), (0, ENTER), (2, ord("c"))]),
    "system_font": seed(0x02, standard(WS_POPUP | WS_VISIBLE, "Plain",
                                       [(STATIC, 0x7F00, 3, 5, 1, 1, 20, 20)]), 0,
                        [(0, TAB), (8, 7)]),
}
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dialog_seeds")
for file_name, data in seeds.items():
    with open(os.path.join(here, file_name), "wb") as f:
        f.write(data)
