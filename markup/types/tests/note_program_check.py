#!/usr/bin/env python3
"""Checks a file the reader saved after a note command, with pikepdf, qpdf
--json and pdftoppm. Usage: note_program_check.py KIND FILE [ARGS] where
KIND is
  created L B R T   one note on page 1 whose "Rect" is within 0.75 of
                    (L B R T), with its appearance, popup and keys, drawn
                    in yellow inside its rectangle and nowhere else
  none              no annotation on page 1
  moved             the note on page 2 with "Rotate" 90 and a 20 x 20
                    "Rect", its popup beside it, nothing left on page 1
  back L B R T      the note on page 1 again with "Rect" (L B R T) and
                    "Rotate" 0, nothing on page 2
Prints "ok" or the failures; KIND rect prints the first note's "Rect" on
page 1 instead."""
import json
import subprocess
import sys

import pikepdf

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def near(values, expected, tolerance):
    return len(values) == len(expected) and all(
        abs(float(v) - e) <= tolerance for v, e in zip(values, expected))


def annots(pdf, page, subtype=None):
    found = list(pdf.pages[page].get("/Annots", []))
    return [a for a in found if subtype is None or a.get("/Subtype") == subtype]


def qpdf_objects(path):
    out = subprocess.run(["qpdf", "--json", path], capture_output=True, text=True).stdout
    objects = json.loads(out)["qpdf"][1]
    return {k: v.get("value") for k, v in objects.items() if isinstance(v, dict)}


def rendered(path, dpi):
    ppm = subprocess.run(["pdftoppm", "-r", str(dpi), "-f", "1", "-l", "1", path],
                         capture_output=True).stdout
    fields = ppm.split(maxsplit=4)
    return int(fields[1]), int(fields[2]), fields[4]


def check_drawing(path, rect):
    # Every pixel that is not white lies in the note's rectangle (one pixel
    # of slack for the edges), and some are yellow.
    width, height, data = rendered(path, 96)
    scale = 96 / 72.0
    left, right = rect[0] * scale - 1, rect[2] * scale + 1
    top, bottom = (792 - rect[3]) * scale - 1, (792 - rect[1]) * scale + 1
    outside = yellow = 0
    for row in range(height):
        for col in range(width):
            at = (row * width + col) * 3
            r, g, b = data[at], data[at + 1], data[at + 2]
            if (r, g, b) == (255, 255, 255):
                continue
            if not (left <= col <= right and top <= row <= bottom):
                outside += 1
            elif r > 200 and g > 200 and b < 80:
                yellow += 1
    check(outside == 0, "%d pixels drawn outside the note" % outside)
    check(yellow > 20, "only %d yellow pixels in the note" % yellow)


def check_note_keys(note, pdf):
    check(int(note.F) == 28, "F %s" % note.get("/F"))
    check([float(c) for c in note.C] == [1, 1, 0], "C %s" % [float(c) for c in note.C])
    check(str(note.Name) == "/Comment", "Name %s" % note.get("/Name"))
    check(str(note.Subj) == "Note", "Subj %s" % note.get("/Subj"))
    check("/N" in note.AP and "/D" in note.AP, "AP keys %s" % list(note.AP.keys()))
    popup = note.get("/Popup")
    check(popup is not None, "no popup")
    if popup is not None:
        check(bool(popup.get("/Open")) is True, "popup not open")
        check(popup.Parent.objgen == note.objgen, "popup's parent is not the note")


def main():
    kind, path = sys.argv[1], sys.argv[2]
    numbers = [float(v) for v in sys.argv[3:]]
    check(subprocess.run(["qpdf", "--check", path], capture_output=True).returncode == 0,
          "qpdf --check fails")
    pdf = pikepdf.open(path)
    if kind == "rect":
        notes = annots(pdf, 0, "/Text")
        print(" ".join("%g" % float(v) for v in notes[0].Rect) if notes else "none")
        return
    if kind == "created":
        notes = annots(pdf, 0, "/Text")
        check(len(notes) == 1, "notes: %d" % len(notes))
        if notes:
            note = notes[0]
            rect = [float(v) for v in note.Rect]
            check(near(rect, numbers, 0.75), "Rect %s" % rect)
            check_note_keys(note, pdf)
            # The same keys as qpdf reads them.
            objects = qpdf_objects(path)
            text = [v for v in objects.values()
                    if isinstance(v, dict) and v.get("/Subtype") == "/Text"]
            check(len(text) == 1 and text[0].get("/F") == 28 and text[0].get("/Name") == "/Comment",
                  "qpdf --json: %s" % text)
            popups = [v for v in objects.values()
                      if isinstance(v, dict) and v.get("/Subtype") == "/Popup"]
            check(len(popups) == 1 and popups[0].get("/Open") is True and "/Parent" in popups[0],
                  "qpdf --json popups: %s" % popups)
            check_drawing(path, rect)
    elif kind == "none":
        left = annots(pdf, 0)
        check(len(left) == 0, "annotations left: %s" % [str(a.get("/Subtype")) for a in left])
    elif kind == "moved":
        check(len(annots(pdf, 0)) == 0, "page 1 still has annotations")
        notes = annots(pdf, 1, "/Text")
        check(len(notes) == 1, "notes on page 2: %d" % len(notes))
        if notes:
            note = notes[0]
            check(int(note.get("/Rotate", 0)) == 90, "Rotate %s" % note.get("/Rotate"))
            rect = [float(v) for v in note.Rect]
            check(abs(rect[2] - rect[0] - 20) < 0.01 and abs(rect[3] - rect[1] - 20) < 0.01,
                  "Rect %s" % rect)
            check(note.P.objgen == pdf.pages[1].obj.objgen, "P is not page 2")
            check(len(annots(pdf, 1, "/Popup")) == 1, "popup not on page 2")
    elif kind == "back":
        check(len(annots(pdf, 1)) == 0, "page 2 still has annotations")
        notes = annots(pdf, 0, "/Text")
        check(len(notes) == 1, "notes on page 1: %d" % len(notes))
        if notes:
            note = notes[0]
            check(int(note.get("/Rotate", 0)) == 0, "Rotate %s" % note.get("/Rotate"))
            rect = [float(v) for v in note.Rect]
            check(near(rect, numbers, 0.001), "Rect %s" % rect)
            check(len(annots(pdf, 0, "/Popup")) == 1, "popup not back on page 1")
    else:
        failures.append("unknown kind " + kind)
    print("ok" if not failures else "\n".join(failures))


main()
