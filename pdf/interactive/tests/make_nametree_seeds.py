#!/usr/bin/env python3
"""Writes the seed corpus of nametree_fuzzer: small PDF files with name
trees of the shapes the walks must bound (deep chains, kids listed twice,
kids leading back to the root), old-style destinations and attachments.

Usage: make_nametree_seeds.py OUTDIR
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


PAGES = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
PAGE = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"


def catalog(names, extra=""):
    return "<< /Type /Catalog /Pages 2 0 R /Names << %s >> %s >>" % (names, extra)


def seeds():
    yield "flat", [catalog("/Dests 4 0 R"), PAGES, PAGE,
                   "<< /Names [(a) [3 0 R /Fit] (b) << /D [3 0 R /XYZ 0 0 0] >> (c) 5] >>"]
    yield "two_leaves", [catalog("/Dests 4 0 R /JavaScript 7 0 R"), PAGES, PAGE,
                         "<< /Kids [5 0 R 6 0 R] >>",
                         "<< /Limits [(a) (c)] /Names [(a) [3 0 R /Fit] (c) [3 0 R /FitH 5]] >>",
                         "<< /Limits [(x) (z)] /Names [(x) 1 (y) 2 (z) 3] >>",
                         "<< /Names [(s) << /S /JavaScript /JS (app.alert\\(1\\)) >>] >>"]
    chain = [catalog("/Dests 4 0 R"), PAGES, PAGE]
    for depth in range(34):
        chain.append("<< /Kids [%d 0 R] >>" % (len(chain) + 2))
    chain.append("<< /Names [(deep) [3 0 R /Fit]] >>")
    yield "depth_34", chain
    twice = [catalog("/Dests 4 0 R"), PAGES, PAGE]
    for depth in range(32):
        kid = "%d 0 R" % (len(twice) + 2)
        twice.append("<< /Kids [%s %s] >>" % (kid, kid))
    twice.append("<< /Names [(a) 1 (b) 2] >>")
    yield "kid_twice", twice
    yield "cycle", [catalog("/Dests 4 0 R"), PAGES, PAGE, "<< /Kids [5 0 R 6 0 R] >>",
                    "<< /Names [(a) 1 (b) 2] >>", "<< /Kids [4 0 R 4 0 R 7 0 R 4 0 R] >>",
                    "<< /Names [(c) 3 (d) 4] >>"]
    yield "old_dests", ["<< /Type /Catalog /Pages 2 0 R /Dests << /a [3 0 R /Fit] "
                        "/b << /D [3 0 R /FitV 1] >> /c << /D 4 >> >> >>", PAGES, PAGE]
    yield "utf16_keys", [catalog("/Dests 4 0 R"), PAGES, PAGE,
                         "<< /Names [<FEFF00E9> 1 (\\351t\\351) 2 <FEFF4E2D> 3] >>"]
    yield "attachments", [catalog("/EmbeddedFiles 4 0 R"), PAGES, PAGE,
                          "<< /Names [(one) 5 0 R (two) 7 0 R (url) << /FS /URL /F (http://x) >> "
                          "(unix) << /Unix (/usr/f) /EF << /F 6 0 R >> >>] >>",
                          "<< /Type /Filespec /F (one.txt) /UF (one.txt) /EF << /F 6 0 R >> >>",
                          "<< /Length 3 >>\nstream\nabc\nendstream",
                          "<< /Type /Filespec /F (..\\\\up\\\\two.bin) /EF << /F 8 0 R >> >>",
                          "<< /Length 8 /Filter /ASCIIHexDecode >>\nstream\n41424344\nendstream"]


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for name, objects in seeds():
        with open(os.path.join(outdir, name + ".pdf"), "wb") as out:
            out.write(pdf(objects))


if __name__ == "__main__":
    main()
