#!/usr/bin/env python3
"""Writes the hand-made part of annots_fuzzer's seed corpus: small one-page
PDF files with annotations of many subtypes and flags, direct dictionaries
and entries that are not annotations in "Annots", state appearances, an
appearance stream that draws itself as a form, borders with dash arrays of
zeros and negative numbers, and widgets of a form that asks for
appearances. The peer-test gallery (annots_tools_test) is copied in beside
them as gallery.pdf.

Usage: make_annots_seeds.py OUTDIR
"""
import os
import sys


def pdf(objects):
    out = b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"
    offsets = []
    for i, body in enumerate(objects):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % (i + 1) + body.encode("latin-1") + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    return out


def stream(dictionary, data):
    return "<< %s /Length %d >>\nstream\n%s\nendstream" % (dictionary, len(data), data)


def page(annots, rest, catalog=""):
    return pdf(["<< /Type /Catalog /Pages 2 0 R %s >>" % catalog,
                "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots %s >>" % annots]
               + rest)


SOLID = stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "1 0 0 rg 0 0 10 10 re f")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    seeds = {}
    # Flags, a layer, IRT and mixed entries with direct dictionaries.
    seeds["flags.pdf"] = page(
        "[4 0 R << /Subtype /Square /Rect [10 10 50 50] /F 4 >> null 7 99 0 R "
        "<< /Subtype /Text /Rect [60 60 20 20] /IRT 4 0 R /F 36 >> 6 0 R]",
        ["<< /Subtype /Square /Rect [0 0 40 40] /F 2 /AP << /N 5 0 R >> >>", SOLID,
         "<< /Subtype /Widget /Rect [100 100 150 150] /OC 7 0 R /AP << /N 5 0 R >> >>",
         "<< /Type /OCG /Name (Off) >>"],
        "/OCProperties << /OCGs [7 0 R] /D << /OFF [7 0 R] >> >>")
    # States through AS, V and the parent's V.
    seeds["states.pdf"] = page(
        "[4 0 R 6 0 R]",
        ["<< /Subtype /Widget /Rect [10 10 50 50] /Parent 5 0 R /AP << /N << /On 7 0 R "
         "/Off 7 0 R >> /D 7 0 R >> >>",
         "<< /V /On /Kids [4 0 R] >>",
         "<< /Subtype /Widget /Rect [60 10 90 50] /AS /Nope /AP << /N << /Off 7 0 R >> >> >>",
         SOLID])
    # An appearance drawing itself and one nesting through its resources.
    seeds["selfdraw.pdf"] = page(
        "[4 0 R]",
        ["<< /Subtype /Stamp /Rect [10 10 190 190] /AP << /N 5 0 R >> >>",
         stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [0.9 0 0 0.9 1 1] "
                "/Resources << /XObject << /Me 5 0 R >> >>", "0 0 1 rg 0 0 10 10 re f /Me Do")])
    # Dash arrays of zeros and negative numbers, odd lengths, huge widths.
    borders = [
        "/Border [0 0 2 [0 0]]", "/Border [0 0 2 [0]]", "/Border [0 0 2 [-1 -2]]",
        "/Border [0 0 2 [-3]]", "/BS << /W 1 /S /D /D [0 0 0] >>",
        "/BS << /W 2 /S /D /D [1 -1 2] >>", "/BS << /W 1000000000 >>", "/BS << /W -5 >>",
        "/Border [0 0 100000000000000000000000000000 [0.000000000000000000000000000001]]", "/C [2 -1 0.5 9]", "/C [1 0 0 0 0 0]",
    ]
    objects = []
    for i, entries in enumerate(borders):
        x = 5 + (i % 4) * 48
        y = 5 + (i // 4) * 60
        objects.append("<< /Subtype /Square /Rect [%d %d %d %d] %s >>" % (x, y, x + 40, y + 50,
                                                                         entries))
    seeds["borders.pdf"] = page("[%s]" % " ".join("%d 0 R" % (4 + i) for i in range(len(objects))),
                                objects)
    # A form asking for appearances: the text widget gets one at loading.
    seeds["needappearances.pdf"] = page(
        "[4 0 R]",
        ["<< /Subtype /Widget /FT /Tx /T (name) /V (Hello) /DA (/Helv 12 Tf 0 g) "
         "/Rect [10 10 150 40] >>",
         "<< /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>"],
        "/AcroForm << /Fields [4 0 R] /NeedAppearances true /DR 5 0 R /DA (/Helv 0 Tf 0 g) >>")
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
