#!/usr/bin/env python3
"""Writes the seeds of plat_commdlg_colorfont_fuzzer into colorfont_seeds/.

Layout read by the fuzzer: mode byte (1 font, 2 size word follows, 4
template bytes follow, 8 hook, 0x10 press OK, 0x20 moveable block, 0x40 no
custom colours / no LOGFONTW), [size word], flags dword, [template length
word + bytes], template id word, text count byte + (control index byte,
length byte, UTF-16 text) each, button bits byte, click count byte + (x, y
words) each, then for the colour dialog 16 custom colours and rgbResult
(dwords), for the font dialog a 92-byte LOGFONTW, a 32-character style
buffer, nSizeMin, nSizeMax and rgbColors (dwords).
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "colorfont_seeds")

HUE, SAT, LUM, RED, GREEN, BLUE, FACE, STYLE, SIZE, COLOR, SCRIPT = range(11)


def text(index, s):
    data = s.encode("utf-16-le")
    return bytes([index, len(data) // 2]) + data


def seed(mode, flags, texts=(), buttons=0, clicks=(), size=None, template=None,
         template_id=0, tail=b""):
    b = bytes([mode])
    if size is not None:
        b += struct.pack("<H", size)
    b += struct.pack("<I", flags)
    if template is not None:
        b += struct.pack("<H", len(template)) + template
    b += struct.pack("<H", template_id)
    b += bytes([len(texts)]) + b"".join(text(i, s) for i, s in texts)
    b += bytes([buttons, len(clicks)])
    b += b"".join(struct.pack("<HH", x, y) for x, y in clicks)
    return b + tail


def color_tail(rgb=0x00102030):
    return struct.pack("<16I", *range(16)) + struct.pack("<I", rgb)


def logfont(face, height=-16, weight=400, italic=0, fill=False):
    name = face.encode("utf-16-le")
    name = name + (b"A\x00" * 32 if fill else b"\x00" * 64)
    return struct.pack("<iiiii8B", height, 0, 0, 0, weight, italic, 0, 0, 0, 0, 0, 0, 0) + name[:64]


def font_tail(face="Arial", style="", lo=8, hi=72, rgb=0, fill=False):
    st = style.encode("utf-16-le")
    st = st + (b"B\x00" * 32 if fill else b"\x00" * 64)
    return logfont(face, fill=fill) + st[:64] + struct.pack("<iiI", lo, hi, rgb)


# A standard template head claiming five items and holding none.
SHORT_TEMPLATE = struct.pack("<IIHhhhh", 0x80C800C0, 0, 5, 0, 0, 100, 50) + b"\x00\x00" * 3

# A small dialog whose field (id 710) is far larger than any screen.
HUGE_FIELD = (struct.pack("<IIHhhhh", 0x80C00000, 0, 1, 0, 0, 100, 50) + b"\x00\x00" * 3
              + struct.pack("<IIhhhhH", 0x5000000D, 0, 0, 0, 32000, 32000, 710)
              + struct.pack("<HH", 0xFFFF, 0x0082) + b"\x00\x00" + b"\x00\x00")

SEEDS = {
    "color_huge_field": seed(0x24, 0x002, template=HUGE_FIELD, clicks=[(5, 5), (30000, 30000)],
                             tail=color_tail()),
    "color_typed_ok": seed(0x10, 0x003, [(RED, "200"), (GREEN, "100"), (BLUE, "50")], 0b10,
                           tail=color_tail()),
    "color_collapsed_clicks": seed(0x10, 0x005, [], 0b1, [(20, 30), (300, 60), (420, 100)],
                                   tail=color_tail(0xFFFFFF)),
    "color_values_out_of_range": seed(0x10, 0x002, [(HUE, "999"), (LUM, "-1"), (SAT, "x")],
                                      tail=color_tail()),
    "color_garbage_template": seed(0x14, 0x002, template=bytes(range(40)), tail=color_tail()),
    "color_short_template": seed(0x34, 0x002, template=SHORT_TEMPLATE, tail=color_tail()),
    "color_font_template_size36": seed(0x1A, 0x022, size=36, template_id=1700,
                                       texts=[(FACE, "Arial")], tail=color_tail()),
    "color_no_custom": seed(0x50, 0x000, tail=color_tail()),
    "font_0x101_ok": seed(0x11, 0x101, [(FACE, "Arial"), (SIZE, "12")], 0b10000,
                          tail=font_tail()),
    "font_limits_reversed": seed(0x11, 0x2001, tail=font_tail(lo=72, hi=8)),
    "font_unterminated_names": seed(0x11, 0x10000 | 0x80 | 0x40 | 0x101, [(SIZE, "10.5")],
                                    tail=font_tail(fill=True)),
    "font_limit_refused": seed(0x11, 0x2001, [(FACE, "Arial"), (SIZE, "99999")],
                               tail=font_tail(lo=8, hi=12)),
    "font_garbage_template": seed(0x35, 0x101, template=bytes(reversed(range(60))),
                                  tail=font_tail()),
    "font_color_template_hook": seed(0x19, 0x111, template_id=1650,
                                     texts=[(RED, "1"), (FACE, "Courier New")], buttons=0b111111,
                                     tail=font_tail()),
    "font_size60_printer": seed(0x13, 0x4003 | 0x01000000, size=60, texts=[(STYLE, "Bold")],
                                tail=font_tail("Courier New", "Bold")),
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
