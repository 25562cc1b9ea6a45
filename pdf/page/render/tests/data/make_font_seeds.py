#!/usr/bin/python3
"""Writes pages with embedded fonts into the render fuzz target's seed corpus.

One page each for a Type 1 program (FontFile, subset by Ghostscript's ps2pdf
at compatibility level 1.1), a TrueType program (FontFile2) and a bare CFF
program (FontFile3 /Type1C), both subset with fontTools, and a page of the
standard 14 fonts; every page shows "Fuzz" at 24 points from (20, 100) on a
200 x 200 page, so the replay test knows where the glyphs are.
Needs /usr/bin/python3 with fontTools, ps2pdf, fonts-urw-base35 and
fonts-dejavu-core. Run from this folder: /usr/bin/python3 make_font_seeds.py
"""
import io
import os
import subprocess
import tempfile

from fontTools import subset
from fontTools.ttLib import TTFont

from seed_pdf import pdf, stream

TEXT = "Fuzz"
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
NIMBUS_OTF = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"


def subset_font(path):
    options = subset.Options()
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.hinting = False
    font = TTFont(path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=TEXT)
    subsetter.subset(font)
    return font


def widths(font):
    cmap = font.getBestCmap()
    hmtx = font["hmtx"]
    scale = 1000.0 / font["head"].unitsPerEm
    return " ".join(str(round(hmtx[cmap[c]][0] * scale)) if c in cmap else "0"
                    for c in range(32, 127))


def simple_font(subtype, name, font, file_key, file_stream):
    return [
        "<< /Type /Font /Subtype /%s /BaseFont /%s /FirstChar 32 /LastChar 126 /Widths [%s] "
        "/Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>" % (subtype, name, widths(font)),
        "<< /Type /FontDescriptor /FontName /%s /Flags 32 /FontBBox [-200 -300 1200 1000] "
        "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /%s 7 0 R >>"
        % (name, file_key),
        file_stream]


SHOW = "BT /F1 24 Tf 20 100 Td (%s) Tj ET" % TEXT


def truetype():
    font = subset_font(DEJAVU)
    data = io.BytesIO()
    font.save(data)
    program = data.getvalue()
    return pdf(SHOW, simple_font("TrueType", "ABCDEF+DejaVuSans", font, "FontFile2",
                                 stream("/Length1 %d" % len(program), program)),
               "<< /Font << /F1 5 0 R >> >>")


def cff():
    font = subset_font(NIMBUS_OTF)
    data = io.BytesIO()
    font["CFF "].cff.compile(data, font)
    return pdf(SHOW, simple_font("Type1", "ABCDEF+NimbusSans-Regular", font, "FontFile3",
                                 stream("/Subtype /Type1C", data.getvalue())),
               "<< /Font << /F1 5 0 R >> >>")


def type1():
    with tempfile.TemporaryDirectory() as folder:
        ps = os.path.join(folder, "t1.ps")
        out = os.path.join(folder, "t1.pdf")
        with open(ps, "w") as f:
            f.write("%%!PS\n/NimbusSans-Regular findfont 24 scalefont setfont 20 100 moveto "
                    "(%s) show\nshowpage\n" % TEXT)
        subprocess.run(["ps2pdf", "-dCompatibilityLevel=1.1", "-dDEVICEWIDTHPOINTS=200",
                        "-dDEVICEHEIGHTPOINTS=200", ps, out], check=True)
        with open(out, "rb") as f:
            return f.read()


def standard14():
    names = ["Helvetica", "Helvetica-Bold", "Times-Roman", "Times-Italic", "Courier",
             "Courier-BoldOblique", "Symbol", "ZapfDingbats"]
    fonts = " ".join("/S%d %d 0 R" % (i, 5 + i) for i in range(len(names)))
    content = SHOW.replace("/F1", "/S0") + " " + " ".join(
        "BT /S%d 9 Tf 10 %d Td (Fuzz) Tj ET" % (i, 180 - 10 * i) for i in range(1, len(names)))
    extra = ["<< /Type /Font /Subtype /Type1 /BaseFont /%s >>" % n for n in names]
    return pdf(content, extra, "<< /Font << %s >> >>" % fonts)


SEEDS = {"font_type1": type1, "font_truetype": truetype, "font_cff": cff,
         "font_standard14": standard14}

if __name__ == "__main__":
    os.makedirs("render_seeds", exist_ok=True)
    for name, make in SEEDS.items():
        with open(os.path.join("render_seeds", name + ".pdf"), "wb") as f:
            f.write(make())
