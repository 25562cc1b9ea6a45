#!/usr/bin/python3
"""Writes the fixture of the action editing tests (run with Debian's
python3-pikepdf; the file is committed):

edits.pdf  four pages. Page 1 holds the annotations the tests select, each
           named by "NM"; every action carries a "Tag" string:
             dest     a link with only a Dest ([page 3 /FitH 700])
             chain    a link whose A is X -> Y -> Z
             both     a screen with A "A1" and AA U "U1", D "D1", PO "PO1"
             widget   a text field's widget (NoExport) with AA K, C, Fo, Bl
             arr      a link whose A is H with Next [I, J]
             loop     a link whose A is L1 -> L2 -> L1
             plain, plain2   links without actions
             u1, u2   links with different Mouse Up actions (URI, JS)
             shared1, shared2  links whose A is the same chain S1 -> S2
             direct   a link with a direct A "D1" and a direct Next "D2"
             sub      a link whose A submits (Flags 1, Fields [t1])
             hide     a link whose A hides t1 (H false)
             goto     a link whose A goes to [page 3 /FitH 700]
           Page 2 has AA O "O1", PV "PV1" and C "C1". The outline has
           "bdest" (Dest [page 2 /Fit]) and "ba" (A "BA1" -> "BA2"). Page 4
           holds the widgets of the fields t1, t2, t3 (text), btn (push
           button) and nx (text, NoExport).
"""
import os

import pikepdf
from pikepdf import Array, Dictionary, Name, Pdf, String

HERE = os.path.dirname(os.path.abspath(__file__))


def act(pdf, kind, tag, nxt=None, indirect=True, **extra):
    d = Dictionary(Type=Name.Action, S=Name("/" + kind), Tag=String(tag))
    for key, value in extra.items():
        d[Name("/" + key)] = value
    if nxt is not None:
        d.Next = nxt
    return pdf.make_indirect(d) if indirect else d


def uri(pdf, tag, nxt=None):
    return act(pdf, "URI", tag, nxt, URI=String("http://example.org/" + tag))


def js(pdf, tag, nxt=None):
    return act(pdf, "JavaScript", tag, nxt, JS=String("// " + tag))


def link(pdf, name, rect, **extra):
    d = Dictionary(Type=Name.Annot, Subtype=Name.Link, NM=String(name), Rect=Array(rect),
                   Border=Array([0, 0, 0]))
    for key, value in extra.items():
        d[Name("/" + key)] = value
    return pdf.make_indirect(d)


def main():
    pdf = Pdf.new()
    for _ in range(4):
        pdf.add_blank_page(page_size=(300, 400))
    p1, p2, p3, p4 = (pdf.pages[i].obj for i in range(4))

    annots = []
    y = [380]

    def rect():
        y[0] -= 20
        return [10, y[0], 60, y[0] + 15]

    annots.append(link(pdf, "dest", rect(), Dest=Array([p3, Name.FitH, 700])))
    z = js(pdf, "Z")
    yy = act(pdf, "Named", "Y", z, N=Name.NextPage)
    annots.append(link(pdf, "chain", rect(), A=uri(pdf, "X", yy)))
    screen = Dictionary(Type=Name.Annot, Subtype=Name.Screen, NM=String("both"), Rect=Array(rect()),
                        A=uri(pdf, "A1"),
                        AA=Dictionary(U=js(pdf, "U1"), D=js(pdf, "D1"), PO=js(pdf, "PO1")))
    annots.append(pdf.make_indirect(screen))
    widget = Dictionary(Type=Name.Annot, Subtype=Name.Widget, NM=String("widget"),
                        Rect=Array(rect()), FT=Name.Tx, T=String("w"), Ff=4,
                        AA=Dictionary(K=js(pdf, "K1"), C=js(pdf, "C1"), Fo=js(pdf, "Fo1"),
                                      Bl=js(pdf, "Bl1")))
    widget = pdf.make_indirect(widget)
    annots.append(widget)
    annots.append(link(pdf, "arr", rect(), A=uri(pdf, "H", Array([uri(pdf, "I"), uri(pdf, "J")]))))
    l1 = uri(pdf, "L1")
    l2 = uri(pdf, "L2", l1)
    l1.Next = l2
    annots.append(link(pdf, "loop", rect(), A=l1))
    annots.append(link(pdf, "plain", rect()))
    annots.append(link(pdf, "plain2", rect()))
    annots.append(link(pdf, "u1", rect(), A=uri(pdf, "UA")))
    annots.append(link(pdf, "u2", rect(), A=js(pdf, "UB")))
    s1 = uri(pdf, "S1", uri(pdf, "S2"))
    annots.append(link(pdf, "shared1", rect(), A=s1))
    annots.append(link(pdf, "shared2", rect(), A=s1))
    d2 = act(pdf, "URI", "D2", None, indirect=False, URI=String("http://example.org/D2"))
    annots.append(link(pdf, "direct", rect(),
                       A=act(pdf, "URI", "D1", d2, indirect=False,
                             URI=String("http://example.org/D1"))))
    annots.append(link(pdf, "sub", rect(),
                       A=act(pdf, "SubmitForm", "SUB",
                             F=Dictionary(FS=Name.URL,
                                          F=String("http://example.org/a%20b%zz")),
                             Flags=1, Fields=Array([String("t1")]))))
    annots.append(link(pdf, "hide", rect(), A=act(pdf, "Hide", "HIDE", T=String("t1"), H=False)))
    annots.append(link(pdf, "goto", rect(), A=act(pdf, "GoTo", "GOTO", D=Array([p3, Name.FitH, 700]))))
    p1.Annots = Array(annots)

    p2.AA = Dictionary(O=js(pdf, "O1"), PV=js(pdf, "PV1"), C=js(pdf, "C1"))

    fields = [widget]
    widgets = []
    for i, (name, ft, ff) in enumerate([("t1", "Tx", 0), ("t2", "Tx", 0), ("t3", "Tx", 0),
                                        ("btn", "Btn", 65536), ("nx", "Tx", 4)]):
        f = Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name("/" + ft), T=String(name),
                       Ff=ff, Rect=Array([10, 300 - 30 * i, 100, 320 - 30 * i]), P=p4)
        f = pdf.make_indirect(f)
        fields.append(f)
        widgets.append(f)
    p4.Annots = Array(widgets)
    pdf.Root.AcroForm = Dictionary(Fields=Array(fields))

    outlines = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    bdest = pdf.make_indirect(Dictionary(Title=String("bdest"), Parent=outlines,
                                         Dest=Array([p2, Name.Fit])))
    ba = pdf.make_indirect(Dictionary(Title=String("ba"), Parent=outlines,
                                      A=js(pdf, "BA1", js(pdf, "BA2"))))
    bdest.Next = ba
    ba.Prev = bdest
    outlines.First = bdest
    outlines.Last = ba
    outlines.Count = 2
    pdf.Root.Outlines = outlines
    pdf.save(os.path.join(HERE, "edits.pdf"), static_id=True)


if __name__ == "__main__":
    main()
