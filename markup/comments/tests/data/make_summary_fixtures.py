#!/usr/bin/python3
# Makes the comment summary fixtures in the folder given:
#   comments.pdf  three pages of comments by three authors, replies, a
#                 replace mark, a typewriter comment whose font is only in
#                 the form's DR, CJK and Cyrillic contents, and things that
#                 are never listed (a link, a widget, a state reply);
#   links.pdf     only a link, a widget and a state reply;
#   inherited.pdf a comment on a 300 x 400 page whose size only the page
#                 tree above it gives.
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String

out = sys.argv[1] if __name__ == "__main__" else None


def page(pdf):
    pdf.add_blank_page(page_size=(612, 792))
    return pdf.pages[-1]


def annot(pdf, pg, rect=(100, 600, 120, 620), **keys):
    d = Dictionary(Type=Name.Annot, Rect=Array(list(rect)), P=pg.obj)
    for k, v in keys.items():
        d[Name("/" + k)] = v
    ref = pdf.make_indirect(d)
    if Name.Annots not in pg.obj:
        pg.obj.Annots = Array()
    pg.obj.Annots.append(ref)
    return ref


def comments():
    pdf = pikepdf.new()
    pdf.docinfo[Name.Title] = "Review of the plan"
    helv = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                        BaseFont=Name.Helvetica,
                                        Encoding=Name.WinAnsiEncoding))
    cour = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1,
                                        BaseFont=Name.Courier))
    pdf.Root.AcroForm = Dictionary(Fields=Array(), DR=Dictionary(Font=Dictionary(Cour=cour)))
    p1, p2, p3 = page(pdf), page(pdf), page(pdf)
    p1.obj.Resources = Dictionary(Font=Dictionary(Helv=helv))
    note1 = annot(pdf, p1, Subtype=Name.Text, T=String("Alice"), Subj=String("Note"),
                  Contents=String("First page note"), M=String("D:20240503142205+08'00'"))
    annot(pdf, p1, Subtype=Name.Text, T=String("Zed"), Subj=String("Reply"),
          Contents=String("Later reply"), M=String("D:20240503"), IRT=note1)
    early = annot(pdf, p1, Subtype=Name.Text, T=String("Yan"), Subj=String("Reply"),
                  Contents=String("Earlier reply"), M=String("D:20240501"), IRT=note1)
    annot(pdf, p1, Subtype=Name.Text, T=String("Xia"), Subj=String("Reply"),
          Contents=String("Reply of a reply"), M=String("D:20240502"), IRT=early)
    annot(pdf, p1, Subtype=Name.Text, T=String("Alice"), State=String("Accepted"),
          StateModel=String("Review"), IRT=note1, Contents=String("state reply"))
    annot(pdf, p1, Subtype=Name.Link, Border=Array([0, 0, 0]))
    annot(pdf, p1, Subtype=Name.Widget, FT=Name.Tx, T=String("field"))
    annot(pdf, p2, Subtype=Name.Text, T=String("Bob"), Subj=String("Note"),
          Contents=String("Second page: \u4e2d\u6587 and \u0420\u0443\u0441\u0441\u043a\u0438\u0439"),
          M=String("D:20240410090000+02'00'"))
    caret = annot(pdf, p2, Subtype=Name.Caret, T=String("Bob"), Subj=String("Replace"),
                  Contents=String("new words"), M=String("D:20240411090000+02'00'"))
    annot(pdf, p2, Subtype=Name.StrikeOut, T=String("Bob"), Subj=String("Replace"),
          IRT=caret, RT=Name.Group, M=String("D:20240411090000+02'00'"))
    annot(pdf, p3, Subtype=Name.FreeText, T=String("Carol"), Subj=String("Typewriter"),
          Contents=String("Typed text"), DA=String("/Cour 12 Tf 0 g"),
          M=String("D:20240301120000Z"))
    pdf.save(out + "/comments.pdf")


def links():
    pdf = pikepdf.new()
    p1 = page(pdf)
    annot(pdf, p1, Subtype=Name.Link)
    annot(pdf, p1, Subtype=Name.Widget, FT=Name.Tx)
    annot(pdf, p1, Subtype=Name.Text, State=String("Accepted"), StateModel=String("Review"))
    pdf.save(out + "/links.pdf")


def inherited():
    pdf = pikepdf.new()
    p1 = page(pdf)
    del p1.obj.MediaBox
    pdf.Root.Pages.MediaBox = Array([0, 0, 300, 400])
    annot(pdf, p1, Subtype=Name.Text, T=String("Dee"), Contents=String("Inherited size"))
    pdf.save(out + "/inherited.pdf")


if __name__ == "__main__":
    comments()
    links()
    inherited()
