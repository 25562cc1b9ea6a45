#!/usr/bin/env python3
"""Makes the free text fixture and checks what the reader saved after
editing it. Usage: freetextedit_program_check.py make|make-mutool FILE, or
freetextedit_program_check.py typed|resized|moved|cloud-resized|knee FILE, or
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


# A cloudy text box and a callout with a knee above its box, made by
# mutool's script runner.
MUTOOL_SCRIPT = r"""
var doc = new PDFDocument();
doc.insertPage(-1, doc.addPage([0, 0, 612, 792], 0, null, ''));
var page = doc.loadPage(0);
function freeText(keys) {
  var obj = page.createAnnotation('FreeText').getObject();
  obj.delete('AP');
  for (var k in keys) obj.put(k, keys[k]);
}
function border() { var d = doc.newDictionary(); d.put('W', 1); return d; }
var da = doc.newString('/Helv 12 Tf 0 0 1 RG 0 0 0 rg');
var cloudy = doc.newDictionary();
cloudy.put('S', doc.newName('C'));
cloudy.put('I', 1);
freeText({NM: doc.newString('cloud'), DA: da, C: [1, 1, 0], BS: border(), BE: cloudy,
          Rect: [100, 450, 260, 530], RD: [10, 10, 10, 10]});
freeText({NM: doc.newString('co6'), IT: doc.newName('FreeTextCallout'), DA: da, BS: border(),
          Rect: [300, 200, 500, 320], RD: [1, 1, 1, 38], CL: [400, 310, 400, 294, 400, 281]});
doc.save(scriptArgs[0]);
"""


def make_mutool(path):
    with open("make.js", "w") as script:
        script.write(MUTOOL_SCRIPT)
    run = subprocess.run(["mutool", "run", "make.js", path], capture_output=True, text=True)
    check(run.returncode == 0, "mutool run: " + run.stderr)


def by_name(pdf):
    return {str(a.get("/NM")): a for a in pdf.pages[0].get("/Annots", [])}


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "make":
        make(path)
        print("ok")
        return
    if mode == "make-mutool":
        make_mutool(path)
        print("ok" if not failures else "\n".join(failures))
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
    elif mode == "cloud-resized":
        # The box inside "RD" (stored left, bottom, right, top) is 30 points
        # wider; the clouds keep their margins around it.
        rect = [float(v) for v in annots["cloud"].Rect]
        rd = [float(v) for v in annots["cloud"].RD]
        box_width = (rect[2] - rect[0]) - rd[0] - rd[2]
        check(abs(box_width - 170) < 0.76, "cloudy box width %r (Rect %r, RD %r)" % (box_width, rect, rd))
        check(all(m > 0 for m in rd) and abs(rd[0] - rd[2]) < 0.01, "RD %r" % rd)
    elif mode == "knee":
        # The knee dragged into the box stays on its top edge.
        cl = [float(v) for v in annots["co6"].get("/CL", [])]
        check(len(cl) == 6 and abs(cl[3] - 282) < 0.01 and abs(cl[2] - 400) < 0.76, "CL %r" % cl)
    elif mode == "moved":
        cl = [float(v) for v in annots["co"].get("/CL", [])]
        check(len(cl) == 6, "CL %r" % cl)
    print("ok" if not failures else "\n".join(failures))


main()
