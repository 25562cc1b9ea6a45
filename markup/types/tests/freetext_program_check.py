#!/usr/bin/env python3
"""Checks a file the reader saved after a free text tool ran, with pikepdf,
qpdf and pdftoppm. Usage: freetext_program_check.py KIND FILE [X Y] where
KIND is typewriter (one typewriter around page point X Y), callout (one
callout pointing at X Y) or none (no free text annotation). Prints "ok" or
the failures. KIND geometry prints the Rect, RD and CL of each free text
annotation instead, rounded to a tenth of a point, and KIND contents the
Contents of each, one a line."""
import subprocess
import sys

import pikepdf

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def free_texts(pdf):
    out = []
    for annot in pdf.pages[0].get("/Annots", []):
        if annot.get("/Subtype") == "/FreeText":
            out.append(annot)
    return out


def ink_outside(path, rect):
    # Page 1 at 96 dpi: any pixel that is not white outside the rectangle
    # (in pixels, one pixel of slack for anti-aliasing).
    ppm = subprocess.run(["pdftoppm", "-r", "96", "-f", "1", "-l", "1", path],
                         capture_output=True).stdout
    fields = ppm.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    data = fields[4]
    scale = 96 / 72
    left, right = rect[0] * scale - 1, rect[2] * scale + 1
    top, bottom = (792 - rect[3]) * scale - 1, (792 - rect[1]) * scale + 1
    for row in range(height):
        for col in range(width):
            at = (row * width + col) * 3
            if data[at:at + 3] != b"\xff\xff\xff" and not (left <= col <= right and top <= row <= bottom):
                return (col, row)
    return None


def geometry(path):
    for annot in free_texts(pikepdf.open(path)):
        print(" ".join("%s %s" % (key, [round(float(v), 1) for v in annot[key]])
                       for key in ("/Rect", "/RD", "/CL") if key in annot))


def contents(path):
    for annot in free_texts(pikepdf.open(path)):
        print(str(annot.get("/Contents", "")))


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "geometry":
        geometry(path)
        return
    if kind == "contents":
        contents(path)
        return
    qpdf = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    check(qpdf.returncode in (0, 3), "qpdf --check: " + qpdf.stdout + qpdf.stderr)
    pdf = pikepdf.open(path)
    annots = free_texts(pdf)
    if kind == "none":
        check(not annots, "free text annotations left: %d" % len(annots))
    else:
        x, y = float(sys.argv[3]), float(sys.argv[4])
        check(len(annots) == 1, "free text annotations: %d" % len(annots))
        if annots:
            annot = annots[0]
            rect = [float(v) for v in annot.Rect]
            check("/AP" in annot and "/N" in annot.AP, "no normal appearance")
            if kind == "typewriter":
                check(annot.get("/IT") == "/FreeTextTypewriter", "IT %s" % annot.get("/IT"))
                # The save ends the edit: an empty typewriter keeps the one
                # unit its regenerated appearance takes, as after Escape.
                check(abs(rect[2] - rect[0] - 1) < 0.01, "Rect width %s" % rect)
                check(abs((rect[0] + rect[2]) / 2 - x) < 0.7, "Rect x %s for %s" % (rect, x))
                check(abs((rect[1] + rect[3]) / 2 - y) < 0.7, "Rect y %s for %s" % (rect, y))
                check(10 < rect[3] - rect[1] < 14, "Rect height %s" % rect)
                stream = annot.AP.N.read_bytes()
                check(b" gs" not in stream, "an opacity state at full opacity: %r" % stream)
                check(annot.get("/Contents") == "", "Contents %r" % annot.get("/Contents"))
                outside = ink_outside(path, rect)
                check(outside is None, "ink outside Rect at pixel %s" % (outside,))
            elif kind == "callout":
                check(annot.get("/IT") == "/FreeTextCallout", "IT %s" % annot.get("/IT"))
                cl = [float(v) for v in annot.CL]
                check(len(cl) == 6, "CL %s" % cl)
                check(abs(cl[0] - x) < 0.7 and abs(cl[1] - y) < 0.7, "CL %s for %s %s" % (cl, x, y))
                check(annot.get("/LE") == "/OpenArrow", "LE %s" % annot.get("/LE"))
    print("ok" if not failures else "\n".join(failures))


main()
