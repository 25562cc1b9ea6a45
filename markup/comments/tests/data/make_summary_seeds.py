#!/usr/bin/python3
# Writes the comment summary fuzz seeds into comment_summary_seeds/:
# font arrays that reach themselves, a deep reply chain, 23-byte dates
# with bad digits, "DA" without "Tf", fonts without encodings and a reply
# cycle. Run from this folder; the seeds are committed.
import os

import pikepdf
from pikepdf import Array, Dictionary, Name, String

from make_summary_fixtures import annot

OUT = "comment_summary_seeds"
os.makedirs(OUT, exist_ok=True)


def base():
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(300, 300))
    return pdf, pdf.pages[0]


def note(pdf, pg, **keys):
    return annot(pdf, pg, rect=(0, 0, 10, 10), **{"Subtype": Name.Text, **keys})


def cycles():
    pdf, pg = base()
    a = pdf.make_indirect(Array())
    a.append(a)
    b = pdf.make_indirect(Array())
    c = pdf.make_indirect(Array([b]))
    b.append(c)
    f1 = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Helvetica,
                                      FirstChar=32, LastChar=32, Widths=a))
    f2 = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name.Courier,
                                      Encoding=Dictionary(Differences=b)))
    pg.obj.Resources = Dictionary(Font=Dictionary(F1=f1, F2=f2))
    note(pdf, pg, T=String("cycle"), Contents=String("x"), DA=String("/F2 9 Tf"))
    pdf.save(OUT + "/array_cycles.pdf")


def deep_replies():
    pdf, pg = base()
    parent = note(pdf, pg, T=String("root"), Contents=String("root"))
    for i in range(300):
        parent = note(pdf, pg, T=String("r%d" % i), Contents=String("reply %d" % i), IRT=parent,
                      M=String("D:2024010%d" % (i % 10)))
    pdf.save(OUT + "/deep_replies.pdf")


def reply_cycle():
    pdf, pg = base()
    a = note(pdf, pg, T=String("a"), Contents=String("a"))
    b = note(pdf, pg, T=String("b"), Contents=String("b"), IRT=a)
    a.IRT = b
    note(pdf, pg, T=String("self"), Contents=String("self"))
    pg.obj.Annots[2].IRT = pg.obj.Annots[2]
    pdf.save(OUT + "/reply_cycle.pdf")


def bad_dates():
    pdf, pg = base()
    for date in ["D:2024xx03142205+08'00'", "\xff" * 23, "D:20240503142205+08'00", "", "D:"]:
        note(pdf, pg, T=String("d"), Contents=String("date"), M=String(date))
    note(pdf, pg, T=String("c"), CreationDate=String("D:99999999999999-99'99'"))
    pdf.save(OUT + "/bad_dates.pdf")


def fonts():
    pdf, pg = base()
    bare = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.TrueType,
                                        BaseFont=Name.NoSuchFace))
    t0 = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type0, BaseFont=Name.X,
                                      DescendantFonts=Array([])))
    pdf.Root.AcroForm = Dictionary(Fields=Array(), DR=Dictionary(Font=Dictionary(Bare=bare, T0=t0)))
    ap = pdf.make_stream(b"BT /T0 12 Tf (x) Tj ET /Bare 0 Tf",
                         Resources=Dictionary(Font=Dictionary(T0=t0)))
    note(pdf, pg, T=String("f"), Contents=String("\u4e2d\u0416\uac00x"), DA=String("0 g"),
         AP=Dictionary(N=ap))
    note(pdf, pg, T=String("g"), Subtype=Name.FreeText, Contents=String("bare"),
         DA=String("/Bare 10 Tf"))
    pdf.save(OUT + "/fonts.pdf")


def stream_cycle():
    pdf, pg = base()
    data = pdf.make_stream(b"\x00" * 16)
    data.A = data
    data.B = data
    data.C = Array([data, data])
    desc = pdf.make_indirect(Dictionary(Type=Name.FontDescriptor, FontName=Name.X, FontFile2=data))
    font = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.TrueType, BaseFont=Name.X,
                                        FontDescriptor=desc))
    pg.obj.Resources = Dictionary(Font=Dictionary(F1=font))
    note(pdf, pg, T=String("s"), Contents=String("stream"))
    pdf.save(OUT + "/stream_cycle.pdf")


cycles()
stream_cycle()
deep_replies()
reply_cycle()
bad_dates()
fonts()
