#!/usr/bin/env python3
"""Makes the free text fixture and checks what the reader saved after
editing it. Usage: freetextedit_program_check.py make FILE, or
freetextedit_program_check.py typed|resized|moved FILE, or
freetextedit_program_check.py pixel FILE.png X Y RR GG BB. Prints "ok" or
the failures."""
import subprocess
import sys

import pikepdf

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def make(path):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(612, 792))

    def free_text(**keys):
        return pdf.make_indirect(
            pikepdf.Dictionary(Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.FreeText, **keys))

    pdf.pages[0].Annots = pdf.make_indirect(pikepdf.Array([
        free_text(IT=pikepdf.Name.FreeTextTypewriter, DA=pikepdf.String("/Helv 12 Tf 1 0 0 rg"),
                  Rect=[100, 650, 220, 670], NM=pikepdf.String("tw")),
        free_text(DA=pikepdf.String("/Helv 12 Tf 0 0 1 RG 0 0 0 rg"), C=[1, 1, 0],
                  BS=pikepdf.Dictionary(W=1), Rect=[100, 450, 250, 510], NM=pikepdf.String("tb")),
        free_text(IT=pikepdf.Name.FreeTextCallout, DA=pikepdf.String("/Helv 12 Tf 0 0 1 RG 0 0 0 rg"),
                  BS=pikepdf.Dictionary(W=1), Rect=[300, 200, 500, 300], RD=[60, 1, 1, 1],
                  CL=[310, 210, 361, 250], NM=pikepdf.String("co")),
    ]))
    pdf.save(path)


def by_name(pdf):
    return {str(a.get("/NM")): a for a in pdf.pages[0].get("/Annots", [])}


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "make":
        make(path)
        print("ok")
        return
    if mode == "pixel":
        from PIL import Image
        x, y = int(sys.argv[3]), int(sys.argv[4])
        want = tuple(int(v, 16) for v in sys.argv[5:8])
        got = Image.open(path).convert("RGB").getpixel((x, y))
        print("ok" if got == want else "pixel %r, not %r" % (got, want))
        return
    qpdf = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(qpdf.returncode in (0, 3), "qpdf --check: " + qpdf.stdout + qpdf.stderr)
    render = subprocess.run(["pdftoppm", "-r", "50", "-f", "1", "-l", "1", path],
                            capture_output=True)
    check(render.returncode == 0 and not render.stderr, "pdftoppm: %r" % render.stderr[:200])
    annots = by_name(pikepdf.open(path))
    if mode == "typed":
        tw = annots.get("tw")
        check(tw is not None and str(tw.get("/Contents")) == "Hello",
              "Contents: %r" % (tw.get("/Contents") if tw is not None else None))
        check(tw is not None and "/M" in tw and "/AP" in tw, "no M or AP")
        text = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True).stdout
        check("Hello" in text, "pdftotext: %r" % text)
    elif mode == "resized":
        rect = [float(v) for v in annots["tb"].Rect]
        check(abs((rect[2] - rect[0]) - 180) < 0.76, "text box Rect %r" % rect)
    elif mode == "moved":
        cl = [float(v) for v in annots["co"].get("/CL", [])]
        check(len(cl) == 6, "CL %r" % cl)
    print("ok" if not failures else "\n".join(failures))


main()
