#!/usr/bin/python3
"""Makes the page-text fixtures of this folder (run from anywhere with
Debian's python3, python3-cairo, python3-fonttools, ghostscript, and the
fonts-dejavu-core, fonts-noto-core and fonts-noto-cjk fonts; the tests read
the PDFs only):

  text_ps.pdf          ps2pdf: paragraphs, two columns, a right-aligned
                       table, hyphenated line ends, a faked bold, text
                       turned by 90 degrees (one page each)
  text_cairo.pdf       cairo: lines at several sizes
  text_bidi.pdf        Type0/Identity-H DejaVu Sans subsets with ToUnicode:
                       Hebrew and Arabic words in visual order among Latin
                       words and parentheses
  text_bidi_noto.pdf   the same lines in Noto Sans Hebrew, Noto Naskh
                       Arabic and Noto Sans, one text object per run
  text_vertical.pdf    Type0/Identity-V Noto Sans CJK subset (CFF) with
                       ToUnicode: two vertical columns
  text_forms.pdf       the same two lines drawn directly, inside a form
                       XObject, and inside a form nested in a form
"""
import io
import os
import subprocess
import sys
import tempfile
import unicodedata

import cairo
from fontTools import subset
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
NOTO_HEBREW = "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf"
NOTO_ARABIC = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf"
NOTO_LATIN = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"


class Pdf:
    """Objects numbered from 1 in the order added; object 1 the catalog."""

    def __init__(self):
        self.objects = [None]  # the catalog, set by write()

    def add(self, body):
        self.objects.append(body)
        return len(self.objects)

    def stream(self, data, extra=""):
        if isinstance(data, str):
            data = data.encode("latin-1")
        return self.add(b"<< /Length %d %s >>\nstream\n" % (len(data), extra.encode()) + data +
                        b"\nendstream")

    def write(self, path, pages):
        kids_num = len(self.objects) + 1
        page_nums = []
        for content, resources in pages:
            c = self.stream(content)
            page_nums.append(self.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] "
                                      "/Resources %s /Contents %d 0 R >>" %
                                      (kids_num + len(pages) + 1, resources, c)))
        pages_num = self.add("<< /Type /Pages /Kids [%s] /Count %d >>" %
                             (" ".join("%d 0 R" % n for n in page_nums), len(pages)))
        self.objects[0] = "<< /Type /Catalog /Pages %d 0 R >>" % pages_num
        out = io.BytesIO()
        out.write(b"%PDF-1.6\n%\xe2\xe3\xcf\xd3\n")
        offsets = []
        for i, body in enumerate(self.objects):
            if isinstance(body, str):
                body = body.encode("latin-1")
            offsets.append(out.tell())
            out.write(b"%d 0 obj\n" % (i + 1) + body + b"\nendobj\n")
        xref = out.tell()
        out.write(b"xref\n0 %d\n0000000000 65535 f\r\n" % (len(offsets) + 1))
        for off in offsets:
            out.write(b"%010d 00000 n\r\n" % off)
        out.write(b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" %
                  (len(offsets) + 1, xref))
        with open(path, "wb") as f:
            f.write(out.getvalue())


def to_unicode_cmap(mapping):
    """A ToUnicode CMap for 2-byte codes: {code: text}."""
    lines = ["/CIDInit /ProcSet findresource begin 12 dict begin begincmap",
             "/CMapName /Custom def /CMapType 2 def",
             "1 begincodespacerange <0000> <FFFF> endcodespacerange",
             "%d beginbfchar" % len(mapping)]
    for code, text in sorted(mapping.items()):
        units = text.encode("utf-16-be").hex().upper()
        lines.append("<%04X> <%s>" % (code, units))
    lines += ["endbfchar", "endcmap CMapName currentdict /CMap defineresource pop end end"]
    return "\n".join(lines)


def visual_order(line):
    """Runs of right-to-left letters (with the spaces between them)
    reversed, as a shaping engine lays out a line of left-to-right base
    direction with right-to-left words that hold no digits."""
    def rtl(c):
        return unicodedata.bidirectional(c) in ("R", "AL")
    out, i = [], 0
    while i < len(line):
        if not rtl(line[i]):
            out.append(line[i])
            i += 1
            continue
        j = i
        while j < len(line) and (rtl(line[j]) or (line[j] == " " and j + 1 < len(line) and
                                                  rtl(line[j + 1]))):
            j += 1
        out.extend(reversed(line[i:j]))
        i = j
    return "".join(out)


def make_ps():
    pages = [
        # Paragraphs.
        "/Helvetica findfont 12 scalefont setfont\n"
        "72 700 moveto (The first paragraph starts here and) show\n"
        "72 686 moveto (goes on over a second line of text.) show\n"
        "72 630 moveto (A second paragraph after a gap.) show\n",
        # Two columns.
        "/Times-Roman findfont 11 scalefont setfont\n"
        "72 700 moveto (Left column one) show 330 700 moveto (Right column one) show\n"
        "72 686 moveto (left column two) show 330 686 moveto (right column two) show\n"
        "72 672 moveto (left column three) show 330 672 moveto (right column three) show\n",
        # A table of right-aligned numbers.
        "/Helvetica findfont 11 scalefont setfont\n"
        "/r { dup stringwidth pop 400 exch sub 2 index moveto show pop } def\n"
        "72 700 moveto (Apples) show 700 (12.50) r\n"
        "72 686 moveto (Pears) show 686 (1,234.00) r\n"
        "72 672 moveto (Plums) show 672 (7.25) r\n"
        "72 658 moveto (Total) show 658 (1,253.75) r\n",
        # Hyphenated line ends.
        "/Times-Roman findfont 12 scalefont setfont\n"
        "72 700 moveto (Words at the end of a line are hyphen-) show\n"
        "72 686 moveto (ated when they do not fit; numbers 12-) show\n"
        "72 672 moveto (34 keep their hyphen.) show\n",
        # A faked bold: the same string twice, a third of a point apart.
        "/Helvetica findfont 14 scalefont setfont\n"
        "72 700 moveto (Bold heading) show 72.3 700 moveto (Bold heading) show\n"
        "72 680 moveto (Plain text below it.) show\n",
        # Text turned by 90 degrees (running up the page).
        "/Helvetica findfont 12 scalefont setfont\n"
        "gsave 300 100 translate 90 rotate 0 0 moveto (Turned text runs up) show\n"
        "0 -14 moveto (the page in two lines.) show grestore\n",
    ]
    with tempfile.TemporaryDirectory() as tmp:
        ps = os.path.join(tmp, "text.ps")
        with open(ps, "w") as f:
            f.write("%!PS\n<< /PageSize [612 792] >> setpagedevice\n")
            for page in pages:
                f.write(page + "showpage\n")
        subprocess.run(["ps2pdf", "-dAutoRotatePages=/None", ps,
                        os.path.join(HERE, "text_ps.pdf")], check=True)


def make_cairo():
    surface = cairo.PDFSurface(os.path.join(HERE, "text_cairo.pdf"), 612, 792)
    ctx = cairo.Context(surface)
    ctx.select_font_face("DejaVu Sans")
    y = 80
    for size, text in ((28, "Large heading"), (18, "A subheading line"),
                       (12, "Body text at twelve points."),
                       (8, "Small print at eight points, set close.")):
        ctx.set_font_size(size)
        y += size * 1.6
        ctx.move_to(72, y)
        ctx.show_text(text)
    surface.finish()


def subset_ttf(path, text):
    opts = subset.Options()
    opts.layout_features = []
    opts.name_IDs = []
    opts.hinting = False
    opts.notdef_outline = True
    opts.drop_tables += ["FFTM"]
    font = TTFont(path)
    sub = subset.Subsetter(opts)
    sub.populate(text=text)
    sub.subset(font)
    data = io.BytesIO()
    font.save(data)
    return font, data.getvalue()


def add_type0(pdf, path, text, tag):
    """An embedded Type0/Identity-H subset of the TrueType font at path for
    the characters of text; returns (font object, {char: code},
    {code: width in thousandths})."""
    font, data = subset_ttf(path, text)
    name = tag + "+" + os.path.splitext(os.path.basename(path))[0]
    cmap = font.getBestCmap()
    order = font.getGlyphOrder()
    gid = {c: order.index(cmap[ord(c)]) for c in set(text)}
    scale = 1000.0 / font["head"].unitsPerEm
    widths = {g: round(font["hmtx"][order[g]][0] * scale) for g in gid.values()}
    ff = pdf.stream(data, "/Length1 %d" % len(data))
    desc = pdf.add("<< /Type /FontDescriptor /FontName /%s /Flags 32 "
                   "/FontBBox [-1000 -500 2000 1300] /ItalicAngle 0 /Ascent 928 /Descent -236 "
                   "/CapHeight 729 /StemV 80 /FontFile2 %d 0 R >>" % (name, ff))
    w = " ".join("%d [%d]" % (g, widths[g]) for g in sorted(widths))
    cid = pdf.add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /%s "
                  "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                  "/FontDescriptor %d 0 R /CIDToGIDMap /Identity /DW 1000 /W [%s] >>" %
                  (name, desc, w))
    tu = pdf.stream(to_unicode_cmap({g: c for c, g in gid.items()}))
    obj = pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /%s /Encoding /Identity-H "
                  "/DescendantFonts [%d 0 R] /ToUnicode %d 0 R >>" % (name, cid, tu))
    return obj, gid, widths


BIDI_LINES = [
    "Shalom (שלום) means peace",
    "Hebrew עברית קלה and English",
    "Arabic مرحبا بكم (welcome) here",
    "Text: (السلام) ends",
]


def make_bidi(out_name, font_files):
    """font_files: (path, test) pairs; each character takes the first font
    whose test accepts it. Runs of one font are one text object each,
    placed one after another along the line in visual order."""
    pdf = Pdf()
    text = "".join(BIDI_LINES)
    fonts = []
    for n, (path, accepts) in enumerate(font_files):
        chars = "".join(sorted(set(c for c in text if accepts(c) and
                                   not any(t(c) for _, t in font_files[:n]))))
        if not chars:
            continue
        obj, gid, widths = add_type0(pdf, path, chars, "AAAAA" + "ABCDEFGH"[n])
        fonts.append(("F%d" % (n + 1), obj, gid, widths, accepts))
    content = []
    for n, line in enumerate(BIDI_LINES):
        x = 72.0
        runs = []
        for c in visual_order(line):
            f = next(f for f in fonts if c in f[2])
            if runs and runs[-1][0] is f:
                runs[-1][1].append(c)
            else:
                runs.append((f, [c]))
        for f, chars in runs:
            codes = "".join("%04X" % f[2][c] for c in chars)
            content.append("BT /%s 14 Tf %.3f %d Td <%s> Tj ET" % (f[0], x, 700 - 24 * n, codes))
            x += sum(f[3][f[2][c]] for c in chars) * 14 / 1000.0
    resources = "<< /Font << %s >> >>" % " ".join("/%s %d 0 R" % (f[0], f[1]) for f in fonts)
    pdf.write(os.path.join(HERE, out_name), [("\n".join(content), resources)])


def is_hebrew(c):
    return 0x0590 <= ord(c) <= 0x05FF


def is_arabic(c):
    return 0x0600 <= ord(c) <= 0x06FF


def make_vertical():
    columns = ["縦書きの日本語", "テキスト、二行目。"]
    opts = subset.Options()
    opts.font_number = 0
    opts.layout_features = []
    opts.name_IDs = []
    opts.hinting = False
    opts.desubroutinize = True
    opts.notdef_outline = True
    font = TTFont(NOTO_CJK, fontNumber=0)
    sub = subset.Subsetter(opts)
    sub.populate(text="".join(columns))
    sub.subset(font)
    cff = font.getTableData("CFF ")
    cmap = font.getBestCmap()
    cids = {c: int(cmap[ord(c)][3:]) for c in set("".join(columns))}
    pdf = Pdf()
    ff = pdf.stream(cff, "/Subtype /CIDFontType0C")
    desc = pdf.add("<< /Type /FontDescriptor /FontName /BBBBBB+NotoSansCJKjp-Regular /Flags 4 "
                   "/FontBBox [-1002 -1048 2928 1808] /ItalicAngle 0 /Ascent 880 /Descent -120 "
                   "/CapHeight 733 /StemV 80 /FontFile3 %d 0 R >>" % ff)
    cid = pdf.add("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /BBBBBB+NotoSansCJKjp-Regular "
                  "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                  "/FontDescriptor %d 0 R /DW 1000 /DW2 [880 -1000] >>" % desc)
    tu = pdf.stream(to_unicode_cmap({v: c for c, v in cids.items()}))
    font_num = pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /BBBBBB+NotoSansCJKjp-Regular "
                       "/Encoding /Identity-V /DescendantFonts [%d 0 R] /ToUnicode %d 0 R >>" %
                       (cid, tu))
    content = []
    for n, column in enumerate(columns):
        codes = "".join("%04X" % cids[c] for c in column)
        content.append("BT /F1 20 Tf %d 700 Td <%s> Tj ET" % (400 - 30 * n, codes))
    pdf.write(os.path.join(HERE, "text_vertical.pdf"),
              [("\n".join(content), "<< /Font << /F1 %d 0 R >> >>" % font_num)])


def make_forms():
    lines = ("BT /F1 12 Tf 72 700 Td (Text drawn inside a form.) Tj ET\n"
             "BT /F1 12 Tf 72 686 Td (A second line follows it.) Tj ET")
    pdf = Pdf()
    font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                   "/Encoding /WinAnsiEncoding >>")
    resources = "<< /Font << /F1 %d 0 R >> >>" % font
    inner = pdf.stream(lines, "/Type /XObject /Subtype /Form /BBox [0 0 612 792] "
                       "/Matrix [1 0 0 1 0 -20] /Resources %s" % resources)
    outer = pdf.stream("q 1 0 0 1 10 0 cm /X1 Do Q",
                       "/Type /XObject /Subtype /Form /BBox [-100 -100 712 892] "
                       "/Resources << /XObject << /X1 %d 0 R >> >>" % inner)
    with_forms = "<< /Font << /F1 %d 0 R >> /XObject << /X1 %d 0 R /X2 %d 0 R >> >>" % (
        font, inner, outer)
    shifted = lines.replace("72 700", "82 680").replace("72 686", "82 666")
    pdf.write(os.path.join(HERE, "text_forms.pdf"),
              [(shifted, resources),
               ("q 1 0 0 1 10 0 cm /X1 Do Q", with_forms),
               ("/X2 Do", with_forms)])


if __name__ == "__main__":
    make_ps()
    make_cairo()
    make_bidi("text_bidi.pdf", [(DEJAVU, lambda c: True)])
    make_bidi("text_bidi_noto.pdf", [(NOTO_HEBREW, is_hebrew), (NOTO_ARABIC, is_arabic),
                                     (NOTO_LATIN, lambda c: True)])
    make_vertical()
    make_forms()
