#!/usr/bin/env python3
"""Writes the hand-made part of form_fuzzer's seed corpus: small PDF files
with form trees of the shapes the walks must bound (a "T" of many dots, a
Kids DAG listing every kid twice, a "Parent" cycle, a field "a" loaded after
"a.b") and widgets with DA, MK and icon-fit entries. The reportlab and
pikepdf forms of forms_peers.py are copied in beside them.

Usage: make_form_seeds.py OUTDIR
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


def form(fields, rest, annots=""):
    return pdf(["<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>",
                "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [%s] >>" % annots,
                "<< /Fields [%s] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv << /Type /Font "
                "/Subtype /Type1 /BaseFont /Helvetica >> >> >> >>" % fields] + rest)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    seeds = {}
    seeds["dots.pdf"] = form("5 0 R", ["<< /T (%s) /FT /Tx >>" % ("." * 20000)])
    seeds["deep_name.pdf"] = form("5 0 R", ["<< /T (%s) /FT /Tx >>" % ".".join(["q"] * 5000)])
    dag = []
    for i in range(33):
        nxt = "%d 0 R" % (6 + i)
        dag.append("<< /T (n%d) /Kids [%s %s] >>" % (i, nxt, nxt) if i < 32 else
                   "<< /T (leaf) /FT /Tx /Subtype /Widget /Rect [0 0 100 100] >>")
    seeds["kids_dag.pdf"] = form("5 0 R", dag)
    seeds["parent_cycle.pdf"] = form("5 0 R 6 0 R", [
        "<< /T (c1) /Parent 6 0 R /FT /Tx /V (v) >>", "<< /T (c2) /Parent 5 0 R /Kids [5 0 R] >>"])
    seeds["hidden_name.pdf"] = form("5 0 R 6 0 R", [
        "<< /T (a.b) /FT /Tx /V (x) >>", "<< /T (a) /FT /Tx /DV (d) >>"])
    seeds["widgets.pdf"] = form("5 0 R 6 0 R 7 0 R", [
        "<< /T (t) /FT /Tx /Ff 33554432 /V (v) /DV (d) /RV (r) /DA (0 g /Helv 12 Tf 1 0 0 1 2 3 Tm)"
        " /Subtype /Widget /Rect [10 10 90 40] /MK << /BC [0.5] /BG [1 0 0 0] /R 90 /CA (c)"
        " /IF << /SW /B /S /A /A [0.2] /FB true >> /TP 2 >> >>",
        "<< /T (k) /FT /Btn /Kids [8 0 R] /V /Yes >>",
        "<< /T (c) /FT /Ch /Ff 131072 /V (x) /DA (/F#20x 9 Tf 1 0 0 0 k) /Kids [9 0 R] >>",
        "<< /FT /Btn /Parent 6 0 R /Subtype /Widget /AS /Yes /Rect [0 0 20 20] /MK << /BC [] >> >>",
        "<< /Parent 7 0 R /Subtype /Widget /Rect [50 50 60 60] /DA (/Helv Tf) >>"],
        annots="5 0 R 8 0 R 9 0 R")
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


main()
