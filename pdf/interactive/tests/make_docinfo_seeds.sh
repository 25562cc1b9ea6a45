#!/bin/sh
# Writes the seed corpus of docinfo_fuzzer into OUTDIR: page-label trees
# made by pikepdf (flat, and with Kids and Limits in object streams), a leaf
# out of order and a cyclic tree written by hand, and the XMP packet ps2pdf
# makes from docinfo.ps.
set -e
out=$1
here=$(dirname "$0")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import sys
import pikepdf
from pikepdf import Array, Dictionary, Name, Pdf, String
out = sys.argv[1]
pdf = Pdf.new()
for _ in range(30):
    pdf.add_blank_page()
pdf.Root.PageLabels = Dictionary(Nums=Array([
    0, Dictionary(S=Name.r), 3, Dictionary(S=Name.D, St=5, P=String("p-")),
    8, Dictionary(P=String("Only")), 10, Dictionary(S=Name.A, St=25),
    14, Dictionary(S=Name.a), 18, Dictionary(S=Name.R, St=1994)]))
pdf.save(out + "/labels.pdf")
k1 = pdf.make_indirect(Dictionary(Limits=Array([0, 8]),
                                  Nums=Array([0, Dictionary(S=Name.r), 8, Dictionary(S=Name.D)])))
k2 = pdf.make_indirect(Dictionary(Limits=Array([12, 25]), Nums=Array([12, Dictionary(S=Name.A)])))
pdf.Root.PageLabels = Dictionary(Kids=Array([k1, k2]))
pdf.save(out + "/labels_kids_os.pdf", object_stream_mode=pikepdf.ObjectStreamMode.generate)
k2.Kids = Array([pdf.Root.PageLabels, k2])
k2.Nums = Array([20, Dictionary(S=Name.a), 12, Dictionary(S=Name.R, St=-5)])
pdf.save(out + "/labels_cycle.pdf")
# Renditions with must-honour and best-effort entries, a floating window,
# durations and players.
player = pdf.make_indirect(Dictionary(PID=Dictionary(U=String("vnd.p"), OS=Array([String("Linux")]))))
rendition = pdf.make_indirect(Dictionary(
    S=Name.MR,
    C=Dictionary(S=Name.MCD, N=String("clip"), P=Dictionary(TF=String("TEMPACCESS")),
                 Alt=Array([String("en"), String("A")]), MH=Dictionary(BU=String("http://b/"))),
    P=Dictionary(MH=Dictionary(V=50, D=Dictionary(S=Name.T, T=Dictionary(V=12.5))),
                 BE=Dictionary(V=80, A=False, RC=3),
                 PL=Dictionary(MU=Array([player]), A=Array([5]))),
    SP=Dictionary(BE=Dictionary(B=Array([1, 0.5, 0]), O=0.5,
                                F=Dictionary(Type=Name.FWParams, D=Array([640]), TT=Array([String("en")]))))))
pdf.Root.Names = Dictionary(Renditions=Dictionary(Names=Array([String("r"), rendition, String("s"), 7])))
pdf.save(out + "/renditions.pdf")
PY
ps2pdf "$here/data/docinfo.ps" "$out/meta.pdf"
