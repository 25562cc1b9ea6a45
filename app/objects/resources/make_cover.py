#!/usr/bin/python3
"""Writes portfolio_cover.pdf: the one-page cover sheet (504 x 360 points)
that the reader puts in front of a portfolio made by another program.

Run from this folder with Debian's python3-pikepdf:
    /usr/bin/python3 make_cover.py
"""
import pikepdf

WIDTH, HEIGHT = 504, 360

CONTENT = b"""q
0.94 0.95 0.97 rg 0 0 504 360 re f
0.20 0.33 0.55 rg 0 300 504 60 re f
Q
BT
/F1 22 Tf 1 1 1 rg 24 322 Td (PDF Portfolio) Tj
ET
BT
/F1 13 Tf 0.15 0.15 0.15 rg
24 250 Td (This document is a PDF Portfolio. It holds several files.) Tj
0 -22 Td (Open the files it holds from the attachments panel.) Tj
ET
"""


def main():
    pdf = pikepdf.new()
    font = pdf.make_indirect(pikepdf.Dictionary(
        Type=pikepdf.Name.Font, Subtype=pikepdf.Name.Type1,
        BaseFont=pikepdf.Name.Helvetica, Encoding=pikepdf.Name.WinAnsiEncoding))
    page = pikepdf.Dictionary(
        Type=pikepdf.Name.Page,
        MediaBox=[0, 0, WIDTH, HEIGHT],
        Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary(F1=font)),
        Contents=pdf.make_stream(CONTENT))
    pdf.pages.append(pikepdf.Page(page))
    # Plain objects and streams: the cover reads without any decoder.
    pdf.save("portfolio_cover.pdf", static_id=True, compress_streams=False,
             object_stream_mode=pikepdf.ObjectStreamMode.disable)


if __name__ == "__main__":
    main()
