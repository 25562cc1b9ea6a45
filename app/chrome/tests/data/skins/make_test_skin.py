#!/usr/bin/env python3
"""Writes the test skin "Blue_tv" into the folder Blue_tv beside this script.

Blue_tv.xml: every section and key of the skin settings table
(app/chrome/look/creader_skinsettings.h, read here so no key is missed),
each with a value of its own: colours RGB(k, 255 - k, (k * 7) % 256) for
the key's row k, bools TRUE, ints from INTS below.

Pictures: every picture of the skin at its cell size, each cell a solid
colour of its own (cell_colour) with its top row darker (each channel
halved), so a test can tell cells and flipped copies apart. State images
are vertical strips; the caption glyphs and menu markers are rows of
16 x 15 cells; the store-dialog pictures are single plain pictures.
"""
import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "Blue_tv")
TABLE = os.path.join(HERE, "..", "..", "..", "look", "creader_skinsettings.h")

INTS = {
    "CaptionHeight": 30, "DockBarPrecent": 80, "IsDockBarHorz": 1,
    "TabToolHorz": 1, "TabToolPrecent": 60, "MenuBkDegree": 45,
    "ShadowDepth": 4, "MDIClientAreaDegree": 40, "CaptionBarHorz": 90,
}

# name, cell width, cell height, cells
STATE = [
    ("Tabbar/Tab_Headers.png", 37, 22, 4),
    ("Tabbar/Tab_TabToolbar.png", 57, 24, 6),
    ("Tabbar/Tab_DiffTabToolbar.png", 57, 24, 6),
    ("Tabbar/Tab_PropertySheet.png", 57, 24, 6),
    ("Tabbar/Tab_CloseBtn.png", 14, 14, 3),
    ("MainWnd/Border.png", 35, 23, 1),
    ("MainWnd/BorderMDIChild.png", 35, 23, 1),
    ("MainWnd/DialogBorder.png", 35, 23, 1),
    ("MainWnd/BorderCaption.png", 35, 31, 1),
    ("StatusBar/StatusBar_Back.png", 35, 23, 1),
    ("StatusBar/StatusBar_BackEX.png", 35, 23, 1),
    ("AppCaption/SysBtn_Back.png", 29, 26, 2),
    ("AppCaption/SysBtn_Back2.png", 29, 26, 2),
    ("Menu/Border.png", 7, 7, 1),
    ("Menu/MenuHighlight.png", 55, 22, 1),
    ("Menu/MenuHighlightDisabled.png", 55, 22, 1),
    ("Menu/MenuBarBtn.png", 22, 19, 2),
    ("Menu/Item_Back.png", 20, 20, 2),
    ("Toolbar/Btn.png", 22, 22, 5),
    ("StatusBar/Plus.png", 18, 18, 4),
    ("StatusBar/Minus.png", 18, 18, 4),
    ("StatusBar/Thumb.png", 11, 15, 4),
    ("StatusBar/ComboxButton.png", 15, 16, 3),
    ("StatusBar/Combox.png", 22, 22, 3),
    ("Menu/TabMenuBtn.png", 59, 21, 3),
    ("CaptionBar/Button.png", 35, 31, 4),
]

GLYPHS = ["SysBtn_Close", "SysBtn_Restore", "SysBtn_Maximize", "SysBtn_Minimize",
          "Btn_Style", "Btn_Help", "Btn_Set", "SysBtn_Close_S", "SysBtn_Restore_S",
          "SysBtn_Maximize_S", "SysBtn_Minimize_S", "Btn_Style_S"]

# name, width, height, cells in a row
PLAIN = ([("Menu/Item_Marker_C.png", 32, 15, 2), ("Menu/Item_Marker_R.png", 32, 15, 2)] +
         [("AppCaption/%s.png" % g, 64, 15, 4) for g in GLYPHS] +
         [("AppCaption/AppLeftImage.png", 24, 20, 1), ("StatusBar/Channel.png", 16, 15, 1),
          ("Toolbar/Separator_V.png", 16, 15, 1), ("Toolbar/Separator_H.png", 16, 15, 1)])

LOGIN = """tv_ok tv_ok_hot tv_cancel tv_cancel_hot tv_but_disable tv_Login_bg tv_Login_user
tv_Login_pwd tv_Login_login tv_Login_login_hot tv_Login_register tv_Login_register_hot
tv_Login_close tv_Login_close_hot tv_Login_proxy_set tv_SetDlg_bg tv_SetDlg_Separator_H
tv_about_ok tv_about_ok_hot about_notice tv_update_bg tv_feedback_bg tv_feedback_cancel
tv_feedback_cancel_hot tv_feedback_context_bg tv_feedback_textbox_bg radio radio_hover
tv_Logout_bg tv_Logout_logout tv_Logout_logout_hot tv_ProxySet_bg tv_ProxySet_bg_Dis
tv_ProxySet_test tv_ProxySet_test_hot tv_ProxySet_test_Dis tv_ProxySet_type
tv_ProxySet_type_Dis tv_ProxySet_ListBg tv_ProxySet_ListHighlighted tv_msgbox_bg
tv_msgbox_btn tv_msgbox_btn_hot tv_closetabs tv_closetabs_hot tv_CheckBut
tv_CheckBut_Checked""".split()

# name, width, height: drawn whole at paint time
PAINT = [("Toolbar/Gripper_V.png", 4, 16), ("Toolbar/Gripper_H.png", 16, 4),
         ("Tabbar/Tab_Area.png", 8, 8), ("CaptionBar/BkGround.png", 20, 10),
         ("CaptionBar/Border.png", 4, 4), ("AppCaption/CaptionTitle.png", 10, 12),
         ("Splitter/BackGround.png", 4, 4), ("Thumbnail.png", 60, 40),
         ("TabbedThumbnail.png", 60, 40)]


def cell_colour(image, cell):
    """A colour per picture and cell, never the pictures' transparent ones."""
    return ((image * 53 + 17) % 200 + 20, (cell * 60 + 40) % 220 + 20,
            (image * 31 + cell * 97) % 200 + 30)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(w, h, pixel):
    rows = [b"\x00" + bytes(v for x in range(w) for v in pixel(x, y) + (255,))
            for y in range(h)]
    head = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def write(name, data):
    path = os.path.join(OUT, *name.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def cells(index, cw, ch, across, down):
    def pixel(x, y):
        cell = (y // ch) * across + x // cw
        c = cell_colour(index, cell)
        return tuple(v // 2 for v in c) if y % ch == 0 else c
    return png(cw * across, ch * down, pixel)


def menu_glyphs():
    """37 glyphs of 9 x 9 on magenta: a black cross each, as a 24-bit BMP."""
    w, h = 37 * 9, 9
    stride = (w * 3 + 3) & ~3
    rows = []
    for y in reversed(range(h)):
        row = bytearray()
        for x in range(w):
            gx = x % 9
            row += b"\x00\x00\x00" if gx in (2, 6) and y in (2, 6) or gx == y else b"\xff\x00\xff"
        rows.append(bytes(row) + b"\x00" * (stride - w * 3))
    bits = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(bits), 0, 0, 54) + info + bits


def description():
    text = open(TABLE).read()
    rows = re.findall(r'X\((\w+),[\s\\]*(\w+),[\s\\]*"(\w+)",[\s\\]*(k\w+),', text)
    out = ["<GLOBALS></GLOBALS>"]
    section = None
    for k, (sec, _id, name, kind) in enumerate(rows):
        if sec != section:
            if section:
                out.append("</%s>" % section)
            out.append("<%s>" % sec)
            section = sec
        if kind == "kColor":
            value = "%d, %d, %d" % (k % 256, 255 - k % 256, (k * 7) % 256)
        elif kind == "kBool":
            value = "TRUE"
        else:
            value = str(INTS[name])
        out.append("  <%s>%s</%s>" % (name, value, name))
    out.append("</%s>" % section)
    return "\n".join(out) + "\n"


def main():
    index = 0
    for name, cw, ch, n in STATE:
        write(name, cells(index, cw, ch, 1, n))
        index += 1
    for name, w, h, n in PLAIN:
        write(name, cells(index, w // n, h, n, 1))
        index += 1
    for name in LOGIN:
        write("LoginDlg/%s.png" % name, cells(index, 30, 20, 1, 1))
        index += 1
    for name, w, h in PAINT:
        write(name, cells(index, w, h, 1, 1))
        index += 1
    write("Menu/menuimg-pro24.bmp", menu_glyphs())
    with open(os.path.join(OUT, "Blue_tv.xml"), "w") as f:
        f.write(description())


if __name__ == "__main__":
    main()
