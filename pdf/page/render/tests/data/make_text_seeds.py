#!/usr/bin/env python3
"""Writes text pages into the render fuzz target's seed corpus (render_seeds/).

Standard-font text in every render mode with text clips, patterned text,
vertical CID text, Type 3 fonts of image masks and of paths, and hostile Type
3 fonts: a glyph showing itself ten times, a chain of fonts each showing the
next, a glyph at size 100000.
Run from this folder: python3 make_text_seeds.py
"""
import os

from seed_pdf import pdf, stream


HELV = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
MASK_A = b"\x18\x24\x3c\x42\x42\x42\x7e\x42"
MASK_B = b"\x7c\x42\x42\x7c\x42\x42\x7c\x7c"


def mask_proc(rows):
    return stream("", b"10 0 0 0 8 8 d1 q 8 0 0 8 0 0 cm BI /IM true /W 8 /H 8 /D [1 0] ID "
                  + rows + b" EI Q")


def type3(procs, resources=""):
    names = " ".join("/%s %d 0 R" % (n, 6 + i) for i, n in enumerate(procs))
    return ("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 "
            "0.001 0 0] /CharProcs << %s >> /Encoding << /Type /Encoding /Differences [97 %s] >> "
            "/FirstChar 97 /LastChar %d /Widths [%s] %s >>"
            % (names, " ".join("/" + n for n in procs), 96 + len(procs),
               " ".join("1000" for _ in procs), resources))


def seeds():
    modes = "".join("BT /F1 18 Tf %d Tr 10 %d Td (Mode %d) Tj ET " % (m, 180 - 22 * m, m)
                    for m in range(8))
    yield "text_modes", pdf(modes + "0 0 1 rg 0 0 200 200 re f", [HELV], "<< /Font << /F1 5 0 R >> >>")
    yield "text_pattern", pdf(
        "/Pattern cs /P scn /Pattern CS /P SCN BT /F1 60 Tf 0 Tr 10 120 Td (Pat) Tj 2 Tr 0 -70 Td "
        "(Pat) Tj ET", [HELV, stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 8 8] "
                                     "/XStep 8 /YStep 8 /Resources << >>", "1 0 0 rg 0 0 4 4 re f")],
        "<< /Font << /F1 5 0 R >> /Pattern << /P 6 0 R >> >>")
    yield "text_vertical_cid", pdf(
        "BT /F1 20 Tf 100 180 Td <3042304430463048> Tj ET",
        ["<< /Type /Font /Subtype /Type0 /BaseFont /Gothic /Encoding /UniJIS-UCS2-V "
         "/DescendantFonts [6 0 R] >>",
         "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Gothic /CIDSystemInfo << /Registry "
         "(Adobe) /Ordering (Japan1) /Supplement 2 >> /FontDescriptor 7 0 R >>",
         "<< /Type /FontDescriptor /FontName /Gothic /Flags 4 /FontBBox [0 -120 1000 880] "
         "/ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >>"],
        "<< /Font << /F1 5 0 R >> >>")
    bitmap_font = ("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 8 8] /FontMatrix [0.1 0 0 0.1 0 "
                   "0] /CharProcs << /A 6 0 R /B 7 0 R >> /Encoding << /Type /Encoding "
                   "/Differences [65 /A /B] >> /FirstChar 65 /LastChar 66 /Widths [10 10] >>")
    yield "text_type3_bitmap", pdf(
        "BT /T3 20 Tf 10 150 Td (ABAB) Tj 7 Tr 0 -40 Td (BABA) Tj ET 0 0 1 rg 0 0 200 200 re f "
        "BT 0.5 0 0.5 0 50 20 Tm /T3 30 Tf (AB) Tj ET",
        [bitmap_font, mask_proc(MASK_A), mask_proc(MASK_B)], "<< /Font << /T3 5 0 R >> >>")
    yield "text_type3_huge", pdf("BT /T3 100000 Tf -5000 -5000 Td (A) Tj ET",
                                 [bitmap_font, mask_proc(MASK_A), mask_proc(MASK_B)],
                                 "<< /Font << /T3 5 0 R >> >>")
    # A glyph image placed far from its origin: its whole-pixel offset
    # would pass the end of the 32-bit range.
    far_proc = stream("", b"10 0 0 0 8 8 d1 q 8 0 0 8 88888888888888888888880 0 cm BI /IM true "
                      b"/W 8 /H 8 /D [1 0] ID " + MASK_A + b" EI Q")
    yield "text_type3_far", pdf(
        "BT /T3 20 Tf 10 150 Td (ABAB) Tj ET", [bitmap_font, far_proc, mask_proc(MASK_B)],
        "<< /Font << /T3 5 0 R >> >>")
    yield "text_type3_self", pdf(
        "/G gs BT /T3 20 Tf 10 10 Td (aaaa) Tj ET",
        [type3(["a"], "/Resources << /Font << /T3 5 0 R >> >>"),
         stream("", "1000 0 d0 0 0 500 500 re f BT /T3 1000 Tf (aaaaaaaaaa) Tj ET")],
        "<< /Font << /T3 5 0 R >> /ExtGState << /G << /ca 0.5 >> >> >>")
    chain = []
    links = 6
    for i in range(links):
        nxt = 5 + 2 * ((i + 1) % links)
        chain.append("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix "
                     "[0.001 0 0 0.001 0 0] /CharProcs << /a %d 0 R >> /Encoding << /Type "
                     "/Encoding /Differences [97 /a] >> /FirstChar 97 /LastChar 97 /Widths "
                     "[1000] /Resources << /Font << /N %d 0 R >> >> >>" % (6 + 2 * i, nxt))
        chain.append(stream("", "1000 0 d0 0 0 100 100 re f BT /N 100 Tf (aaaaaaaaaa) Tj ET"))
    yield "text_type3_chain", pdf("BT /T3 20 Tf 10 10 Td (aaaa) Tj ET", chain,
                                  "<< /Font << /T3 5 0 R >> >>")


if __name__ == "__main__":
    os.makedirs("render_seeds", exist_ok=True)
    for name, data in seeds():
        with open(os.path.join("render_seeds", name + ".pdf"), "wb") as f:
            f.write(data)
