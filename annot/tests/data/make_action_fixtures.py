#!/usr/bin/python3
"""Writes the action handler's fixtures (run with Debian's python3-pikepdf;
the files are committed):

chains.pdf  two pages; the catalog's "TestActions" dictionary names the
            actions the tests run. Every action the tests watch carries a
            "Tag" string; Hide actions name it in "T" too. The file also
            has an OpenAction, document and page additional actions, a
            link and a screen annotation and an outline item, so the fuzz
            target's seed walks every place actions live.
loop.pdf    an OpenAction X -> Y -> X and an outline item whose action is
            listed twice in its own Next array.
long.pdf    an OpenAction chain of 10,000 Hide actions (object streams), the
            fuzz target's long seed; the tests make the 100,000-action chain
            with `--long COUNT PATH`.
"""
import os
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, Pdf, String

HERE = os.path.dirname(os.path.abspath(__file__))
LONG_CHAIN = 10000


def hide(pdf, tag, nxt=None):
    d = Dictionary(Type=Name.Action, S=Name.Hide, T=String(tag), Tag=String(tag))
    if nxt is not None:
        d.Next = nxt
    return pdf.make_indirect(d)


def action(pdf, kind, tag, nxt=None, **extra):
    d = Dictionary(Type=Name.Action, S=Name("/" + kind), Tag=String(tag))
    for key, value in extra.items():
        d[Name("/" + key)] = value
    if nxt is not None:
        d.Next = nxt
    return pdf.make_indirect(d)


def js(pdf, tag, script, nxt=None):
    return action(pdf, "JavaScript", tag, nxt, JS=String(script))


def new_pdf(pages):
    pdf = Pdf.new()
    for _ in range(pages):
        pdf.add_blank_page(page_size=(200, 200))
    return pdf


# Each script prints "type name counter" to the console; the counter is a
# global of the document's runtime.
LOG = ('var n = (typeof n == "undefined") ? 1 : n + 1; '
       'console.println(event.type + " " + event.name + " " + n);')


def chains(pdf):
    page0 = pdf.pages[0].obj
    page1 = pdf.pages[1].obj
    dest = Array([page1, Name.FitH, 500])
    t = {}
    # Next as a dictionary, as an array, empty, absent.
    t["single"] = hide(pdf, "a", hide(pdf, "b"))
    t["array"] = hide(pdf, "a", Array([hide(pdf, "b"), hide(pdf, "c")]))
    t["empty"] = hide(pdf, "a", Array([]))
    t["absent"] = hide(pdf, "a")
    # X -> Y -> X.
    x = hide(pdf, "x")
    y = hide(pdf, "y", x)
    x.Next = y
    t["loop"] = x
    # [Y, Z] where Y's chain holds Z.
    z = hide(pdf, "z")
    t["shared"] = hide(pdf, "p", Array([hide(pdf, "y", z), z]))
    # The fake form handler takes the view away on "leave".
    t["leave"] = hide(pdf, "leave", Array([hide(pdf, "never")]))
    # Depth first: a [b [c d] e] f.
    t["depth"] = hide(pdf, "a", Array([
        hide(pdf, "b", Array([hide(pdf, "c"), hide(pdf, "d")])),
        hide(pdf, "e"),
    ]))
    # One action of every type, then an unknown one.
    kinds = ["GoTo", "GoToR", "GoToE", "Launch", "Thread", "URI", "Sound", "Movie",
             "Hide", "Named", "SubmitForm", "ResetForm", "ImportData", "JavaScript",
             "SetOCGState", "Rendition", "Trans", "GoTo3DView", "NoSuchType"]
    everything = []
    for kind in kinds:
        extra = {}
        if kind == "GoTo":
            extra["D"] = dest
        if kind == "JavaScript":
            extra["JS"] = String("")
        if kind == "Hide":
            extra["T"] = String("Hide")
        everything.append(action(pdf, kind, kind, **extra))
    t["types"] = hide(pdf, "head", Array(everything))
    # A go-to whose Next is a script: the skip flag keeps the view still.
    t["gotoscript"] = action(pdf, "GoTo", "goto", js(pdf, "after", LOG), D=dest)
    # Scripts and go-tos alternating.
    t["alternate"] = js(pdf, "s1", LOG, action(pdf, "GoTo", "g1", js(pdf, "s2", LOG), D=dest))
    t["log"] = js(pdf, "log", LOG)
    t["emptyjs"] = js(pdf, "emptyjs", "", hide(pdf, "after"))
    t["syntax"] = js(pdf, "syntax", "this is not a script (", hide(pdf, "after"))
    t["keystroke"] = js(pdf, "keystroke",
                        'event.rc = false; event.change = "x"; event.selStart = 2; '
                        'event.selEnd = 3; event.value = "new " + event.value;')
    t["notjs"] = hide(pdf, "notjs")
    t["version"] = js(pdf, "version", 'console.println("version check ran");')
    t["keys"] = js(pdf, "keys",
                   'console.println(event.name + " " + event.modifier + " " + event.shift);')
    # The field the field actions name.
    field = pdf.make_indirect(Dictionary(FT=Name.Tx, T=String("name"), V=String("old"),
                                         Type=Name.Annot, Subtype=Name.Widget, P=page0,
                                         Rect=Array([10, 10, 100, 30])))
    t["field"] = field
    pdf.Root.TestActions = Dictionary({"/" + k: v for k, v in t.items()})
    pdf.Root.AcroForm = Dictionary(Fields=Array([field]))

    # Where else actions live, for the fuzz seed.
    pdf.Root.OpenAction = action(pdf, "GoTo", "open", hide(pdf, "afteropen"),
                                 D=Array([page1, Name.Fit]))
    pdf.Root.AA = Dictionary(WC=js(pdf, "willclose", LOG), WS=hide(pdf, "willsave"))
    page0.AA = Dictionary(O=hide(pdf, "pageopen"), C=js(pdf, "pageclose", LOG))
    link = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Link,
                                        Rect=Array([0, 0, 50, 50]),
                                        A=action(pdf, "URI", "uri",
                                                 URI=String("http://example.invalid/"))))
    screen = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Screen,
                                          Rect=Array([50, 50, 100, 100]),
                                          AA=Dictionary(E=hide(pdf, "screenenter"),
                                                        PV=js(pdf, "screenvisible", LOG))))
    page0.Annots = Array([link, screen, field])
    outlines = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    item = pdf.make_indirect(Dictionary(Title=String("one"), Parent=outlines,
                                        A=action(pdf, "Named", "named", N=Name.NextPage)))
    outlines.First = item
    outlines.Last = item
    outlines.Count = 1
    pdf.Root.Outlines = outlines


def loops(pdf):
    x = hide(pdf, "x")
    y = hide(pdf, "y", x)
    x.Next = y
    pdf.Root.OpenAction = x
    outlines = pdf.make_indirect(Dictionary(Type=Name.Outlines))
    twice = hide(pdf, "twice")
    twice.Next = Array([twice, twice])
    item = pdf.make_indirect(Dictionary(Title=String("loop"), Parent=outlines, A=twice))
    outlines.First = item
    outlines.Last = item
    pdf.Root.Outlines = outlines


def long_chain(pdf, count):
    # Bare actions keep the file small; the last one is tagged.
    head = hide(pdf, "last")
    for _ in range(count - 1):
        head = pdf.make_indirect(Dictionary(S=Name.Hide, Next=head))
    pdf.Root.OpenAction = head


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--long":
        pdf = new_pdf(1)
        long_chain(pdf, int(sys.argv[2]))
        pdf.save(sys.argv[3], object_stream_mode=pikepdf.ObjectStreamMode.generate)
        return
    pdf = new_pdf(2)
    chains(pdf)
    pdf.save(os.path.join(HERE, "chains.pdf"), static_id=True)
    pdf = new_pdf(1)
    loops(pdf)
    pdf.save(os.path.join(HERE, "loop.pdf"), static_id=True)
    pdf = new_pdf(1)
    long_chain(pdf, LONG_CHAIN)
    pdf.save(os.path.join(HERE, "long.pdf"), static_id=True,
             object_stream_mode=pikepdf.ObjectStreamMode.generate, compress_streams=True)


if __name__ == "__main__":
    main()
