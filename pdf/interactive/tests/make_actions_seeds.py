#!/usr/bin/env python3
"""Writes the seed corpus of actions_fuzzer, which the action tests also
read: a file holding an action of each of the 19 types under every kind of
source (open action, document, page, annotation and field triggers,
document scripts, outline items, "Next" chains and a "Next" cycle), and
files with selector cycles, a chain of 40 selectors each listing the next
twice, an outline whose items loop and named destinations old and new.

Usage: make_actions_seeds.py OUTDIR
"""
import os
import sys


class Pdf:
    def __init__(self):
        self.objects = []

    def add(self, body=""):
        self.objects.append(body)
        return len(self.objects)

    def set(self, number, body):
        self.objects[number - 1] = body

    def bytes(self):
        out = b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"
        offsets = []
        for i, body in enumerate(self.objects):
            offsets.append(len(out))
            out += b"%d 0 obj\n" % (i + 1) + body.encode("latin-1") + b"\nendobj\n"
        xref = len(out)
        out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(self.objects) + 1)
        for offset in offsets:
            out += b"%010d 00000 n \n" % offset
        out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
            len(self.objects) + 1, xref)
        return out


def ref(n):
    return "%d 0 R" % n


def all_actions():
    pdf = Pdf()
    catalog = pdf.add()
    pages = pdf.add()
    page1 = pdf.add()
    page2 = pdf.add()
    group = pdf.add("<< /Type /OCG /Name (Layer) >>")
    media = pdf.add("<< /S /MR /N (clip) >>")
    script = "app.alert(\"long\\\\path\");\n" + "x = 1;" * 10
    long_js = pdf.add("<< /Length %d >>\nstream\n%s\nendstream" % (len(script), script))

    def action(body):
        return pdf.add("<< /Type /Action %s >>" % body)

    goto = action("/S /GoTo /D [%s /XYZ 0 792 0]" % ref(page2))
    chained = action("/S /Named /N /NextPage /Next << /S /URI /URI (next.html) >>")
    cycle_a = pdf.add()
    cycle_b = pdf.add()
    pdf.set(cycle_a, "<< /S /JavaScript /JS (a\\(\\)) /Next %s >>" % ref(cycle_b))
    pdf.set(cycle_b, "<< /S /JavaScript /JS (b) /Next [%s << /S /Trans >>] >>" % ref(cycle_a))
    submit = action("/S /SubmitForm /F << /FS /URL /F (http://x/submit) >> "
                    "/Fields [(a) (b) << /T (c) >>]")
    reset = action("/S /ResetForm /Fields [(a)]")
    importdata = action("/S /ImportData /F (data.fdf)")
    launch = action("/S /Launch /F (prog.exe) /Win << /F (win.exe) >>")
    thread = action("/S /Thread /D 0")
    annot_actions = [
        ("E", action("/S /GoToR /F (..\\\\other.pdf) /D [12 /XYZ 0 792 0]")),
        ("X", action("/S /GoToE /D (named)")),
        ("D", action("/S /Sound /Sound 1")),
        ("U", action("/S /Movie /Operation /Pause /Annotation << /Subtype /Movie >>")),
        ("Fo", action("/S /Hide /T (field)")),
        ("Bl", action("/S /SetOCGState /State [/ON %s /OFF /Toggle %s %s]"
                      % (ref(group), ref(group), ref(group)))),
        ("PO", action("/S /Rendition /OP 1 /R << /S /SR /R [%s << /S /MR >>] >> /AN %s"
                      % (ref(media), ref(page1)))),
        ("PC", action("/S /Trans")),
        ("PV", action("/S /GoTo3DView")),
        ("PI", action("/S /URI /URI (rel/a.html)")),
    ]
    field_aa = " ".join("/%s << /S /JavaScript /JS (%s\\t%s) >>" % (k, k, k) for k in "KFVC")
    link = pdf.add("<< /Type /Annot /Subtype /Link /Rect [10 10 100 50] /A %s /AA << %s >> >>"
                   % (ref(chained), " ".join("/%s %s" % (k, ref(n)) for k, n in annot_actions)))
    widget = pdf.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /Rect [0 0 10 10] "
                     "/AA << %s >> >>" % field_aa)
    uri_link = pdf.add("<< /Type /Annot /Subtype /Link /Rect [10 60 100 90] "
                       "/A << /S /URI /URI (http://example.org/) >> >>")
    text = pdf.add("<< /Type /Annot /Subtype /Text /Rect [0 0 5 5] >>")
    dest_link = pdf.add("<< /Type /Annot /Subtype /Link /Rect [0 100 50 150] /Dest (named) >>")
    js_tree = pdf.add("<< /Names [(first) << /S /JavaScript /JS (var a = 1;) >> "
                      "(second) %s (third) << /S /JavaScript /JS %s >>] >>"
                      % (ref(cycle_a), ref(long_js)))
    outline = pdf.add()
    item1 = pdf.add()
    item2 = pdf.add()
    item3 = pdf.add()
    pdf.set(outline, "<< /Type /Outlines /First %s /Last %s /Count 3 >>" % (ref(item1), ref(item2)))
    pdf.set(item1, "<< /Title (One\\tTab) /Parent %s /Next %s /First %s /Dest [%s /Fit] >>"
            % (ref(outline), ref(item2), ref(item3), ref(page1)))
    pdf.set(item2, "<< /Title (Two) /Parent %s /A %s >>" % (ref(outline), ref(launch)))
    pdf.set(item3, "<< /Title (Three) /Parent %s /A %s >>" % (ref(item1), ref(goto)))
    pdf.set(catalog, "<< /Type /Catalog /Pages %s /OpenAction %s /Outlines %s "
            "/AA << /WC %s /WS %s /DS %s /WP %s /DP %s >> /URI << /Base (http://base/) >> "
            "/Names << /JavaScript %s /Dests << /Names [(named) [%s /FitH 700]] >> >> >>"
            % (ref(pages), ref(goto), ref(outline), ref(submit), ref(reset), ref(importdata),
               ref(thread), ref(cycle_b), ref(js_tree), ref(page2)))
    pdf.set(pages, "<< /Type /Pages /Kids [%s %s] /Count 2 >>" % (ref(page1), ref(page2)))
    pdf.set(page1, "<< /Type /Page /Parent %s /MediaBox [0 0 200 200] /AA << /O %s /C %s >> "
            "/Annots [%s %s %s %s %s] >>"
            % (ref(pages), ref(launch), ref(chained), ref(link), ref(widget), ref(uri_link),
               ref(text), ref(dest_link)))
    pdf.set(page2, "<< /Type /Page /Parent %s /MediaBox [0 0 200 200] >>" % ref(pages))
    return pdf


def selectors():
    pdf = Pdf()
    pdf.add("<< /Type /Catalog /Pages 2 0 R /OpenAction 4 0 R >>")
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /AA << /O 5 0 R >> >>")
    pdf.add("<< /S /Rendition /R 6 0 R >>")
    pdf.add("<< /S /Rendition /R 7 0 R >>")
    pdf.add("<< /S /SR /R [6 0 R << /S /MR >> 6 0 R] >>")
    for i in range(40):
        nxt = ref(8 + i)
        pdf.add("<< /S /SR /R [%s << /S /MR >> %s] >>" % (nxt, nxt))
    pdf.add("<< /S /MR >>")
    return pdf


def outline_loop():
    pdf = Pdf()
    pdf.add("<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R "
            "/Dests << /old [3 0 R /FitV 5] >> >>")
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>")
    pdf.add("<< /First 5 0 R >>")
    pdf.add("<< /Title (A) /Next 6 0 R /First 6 0 R /Dest /old >>")
    pdf.add("<< /Title (B) /Next 5 0 R /First 5 0 R /A << /S /GoTo /D (old) /Next 7 0 R >> >>")
    pdf.add("<< /S /URI /URI (u) /Next 7 0 R >>")
    return pdf


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for name, pdf in (("all_actions", all_actions()), ("selectors", selectors()),
                      ("outline_loop", outline_loop())):
        with open(os.path.join(outdir, name + ".pdf"), "wb") as out:
            out.write(pdf.bytes())


if __name__ == "__main__":
    main()
