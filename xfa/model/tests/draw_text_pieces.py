#!/usr/bin/python3
"""Draws text pieces into a one-page PDF with reportlab, as an independent
picture of what a form's text draws should show.

usage: draw_text_pieces.py WIDTH HEIGHT PIECES OUT.pdf

PIECES has one piece a line, tab-separated: PostScript font name, size,
left, top of the line box (points, y downwards from the page's top), the
colour as ARGB hex, and the text. Each piece is set on the baseline that
lies the font's ascent (its hhea ascender) below the top, in the
installed font file of that PostScript name (found through fontconfig), so
that both pictures use the same outlines.
"""

import subprocess
import sys

from fontTools.ttLib import TTFont as FontFile
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas


def font_file(postscript_name):
    out = subprocess.run(
        ["fc-list", ":postscriptname=" + postscript_name, "file"],
        capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        path = line.split(":")[0].strip()
        if path:
            return path
    raise SystemExit("no font file for " + postscript_name)


def main():
    width, height, pieces_path, out_path = sys.argv[1:5]
    width, height = float(width), float(height)
    page = canvas.Canvas(out_path, pagesize=(width, height))
    registered = {}
    with open(pieces_path, encoding="utf-8") as pieces:
        for line in pieces:
            line = line.rstrip("\n")
            if not line:
                continue
            name, size, left, top, argb, text = line.split("\t", 5)
            if name not in registered:
                path = font_file(name)
                pdfmetrics.registerFont(TTFont(name, path))
                tables = FontFile(path)
                registered[name] = tables["hhea"].ascent / tables["head"].unitsPerEm
            size = float(size)
            ascent = registered[name] * size
            colour = int(argb, 16)
            page.setFillColorRGB(((colour >> 16) & 255) / 255.0,
                                 ((colour >> 8) & 255) / 255.0,
                                 (colour & 255) / 255.0)
            page.setFont(name, size)
            page.drawString(float(left), height - float(top) - ascent, text)
    page.showPage()
    page.save()


if __name__ == "__main__":
    main()
