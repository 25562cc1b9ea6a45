#!/usr/bin/env python3
"""Checks a file the reader saved after a text markup command, with pikepdf,
qpdf, pdftotext and pdftoppm. Usage: textmarkup_program_check.py KIND FILE
where KIND is highlight, caret or replace. Prints "ok" or the failures."""
import re
import subprocess
import sys

import pikepdf

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def word_boxes(path):
    # pdftotext -bbox gives y from the top of the page.
    out = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True).stdout
    boxes = {}
    for m in re.finditer(r'xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(\w+)<', out):
        x0, y0, x1, y1 = (float(v) for v in m.groups()[:4])
        boxes.setdefault(m.group(5), (x0, 792 - y1, x1, 792 - y0))
    return boxes


def pixel(path, x, y):
    # Page point (x, y) of page 1 at 72 dpi.
    ppm = subprocess.run(["pdftoppm", "-r", "72", "-f", "1", "-l", "1", path],
                         capture_output=True).stdout
    fields = ppm.split(maxsplit=4)
    width = int(fields[1])
    data = fields[4]
    row, col = 792 - int(round(y)), int(round(x))
    at = (row * width + col) * 3
    return tuple(data[at:at + 3])


def annots(pdf, subtype):
    return [a for a in pdf.pages[0].get("/Annots", []) if a.get("/Subtype") == subtype]


def main():
    kind, path = sys.argv[1], sys.argv[2]
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode == 0,
          "qpdf --check fails")
    raw = open(path, "rb").read()
    pdf = pikepdf.open(path)
    words = word_boxes(path)
    if kind == "highlight":
        found = annots(pdf, "/Highlight")
        check(len(found) == 1, "highlights: %d" % len(found))
        if found:
            h = found[0]
            q = [float(v) for v in h.QuadPoints]
            check(len(q) == 8, "quad points: %s" % q)
            left, right = words["quick"][0], words["fox"][2]
            bottom = min(words[w][1] for w in ("quick", "brown", "fox"))
            top = max(words[w][3] for w in ("quick", "brown", "fox"))
            # Upper-left, upper-right, lower-left, lower-right.
            check(abs(q[0] - left) <= 1 and abs(q[4] - left) <= 1, "left %s vs %s" % (q, left))
            check(abs(q[2] - right) <= 1 and abs(q[6] - right) <= 1, "right %s vs %s" % (q, right))
            check(q[1] == q[3] and q[5] == q[7] and q[1] > q[5], "order %s" % q)
            check(q[5] <= bottom + 1 and q[1] >= top - 1, "height %s vs %s %s" % (q, bottom, top))
            check([float(v) for v in h.C] == [1, 1, 0], "C %s" % list(h.C))
            rect = [float(v) for v in h.Rect]
            check(rect == [min(q[0::2]), min(q[1::2]), max(q[0::2]), max(q[1::2])], "Rect %s" % rect)
            # Yellow in the gap between "quick" and "brown", black ink stays.
            gap = (words["quick"][2] + words["brown"][0]) / 2
            r, g, b = pixel(path, gap, (bottom + top) / 2)
            check(r > 230 and g > 230 and b < 40, "gap pixel %s" % ((r, g, b),))
            dump = subprocess.run(["pdftk", path, "dump_data_annots"], capture_output=True,
                                  text=True)
            if dump.returncode == 0:
                check("AnnotSubtype: Highlight" in dump.stdout, "pdftk: %s" % dump.stdout)
    elif kind == "caret":
        found = annots(pdf, "/Caret")
        check(len(found) == 1, "carets: %d" % len(found))
        if found:
            rd = [float(v) for v in found[0].RD]
            check(len(rd) == 4 and len(set(rd)) == 1 and rd[0] > 0, "RD %s" % rd)
            check(str(found[0].IT) == "/Insert Text", "IT %s" % found[0].IT)
            check(re.search(rb"/IT\s*/Insert#20Text", raw) is not None, "IT not written escaped")
    elif kind == "replace":
        strikes = annots(pdf, "/StrikeOut")
        carets = annots(pdf, "/Caret")
        check(len(strikes) == 1 and len(carets) == 1, "marks: %d %d" % (len(strikes), len(carets)))
        if strikes and carets:
            s, c = strikes[0], carets[0]
            check(str(s.IT) == "/StrikeOutTextEdit", "strike IT %s" % s.IT)
            check(str(s.RT) == "/Group", "RT %s" % s.get("/RT"))
            check(s.IRT.objgen == c.objgen, "IRT %s vs %s" % (s.IRT.objgen, c.objgen))
            check(str(c.IT) == "/Replace", "caret IT %s" % c.IT)
            q = [float(v) for v in s.QuadPoints]
            check(abs(q[0] - words["brown"][0]) <= 1 and abs(q[2] - words["brown"][2]) <= 1,
                  "strike quads %s vs %s" % (q, words["brown"]))
    print("ok" if not failures else "\n".join(failures))


main()
