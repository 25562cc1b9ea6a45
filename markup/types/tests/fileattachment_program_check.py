"""Fixtures and read-backs of the file attachment whole-program test.

  make-blank OUT            a blank 612 x 792 page (pikepdf)
  make-annots OUT INNER     one page with two FileAttachment annotations made
                            by pikepdf: INNER (a PDF) at [100 600 124 624] and
                            notes.log at [300 600 324 624], both dated
                            D:20200101000000Z
  annots FILE               one line per FileAttachment annotation of page 1:
                            KEY=VALUE words for Rect, F, Name, C, T, Subj,
                            Contents, M, the file name of FS, and Popup
  descs FILE                "NAME=DESC" per EmbeddedFiles entry
"""
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name


def number(value):
    value = float(value)
    return ("%.2f" % value).rstrip("0").rstrip(".")


def make_blank(out):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(612, 792))
    pdf.save(out)


def make_annots(out, inner):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(612, 792))

    def annot(rect, name, data):
        spec = pikepdf.AttachedFileSpec(pdf, data, filename=name)
        return pdf.make_indirect(Dictionary(
            Type=Name.Annot, Subtype=Name.FileAttachment, Rect=Array(rect),
            FS=pdf.make_indirect(spec.obj), Name=Name.PushPin,
            Contents=pikepdf.String(name), M=pikepdf.String("D:20200101000000Z")))

    with open(inner, "rb") as f:
        inner_bytes = f.read()
    pdf.pages[0].Annots = Array([annot([100, 600, 124, 624], "inner.pdf", inner_bytes),
                                 annot([300, 600, 324, 624], "notes.log", b"plain notes\n")])
    pdf.save(out)


def annots(path):
    pdf = pikepdf.open(path)
    for a in pdf.pages[0].get("/Annots", []):
        if a.get("/Subtype") != Name.FileAttachment:
            continue
        words = ["Rect=" + ",".join(number(v) for v in a.Rect)]
        for key in ("F", "Name", "T", "Subj", "Contents", "M"):
            value = a.get("/" + key)
            if value is not None:
                words.append("%s=%s" % (key, str(value)))
        if "/C" in a:
            words.append("C=" + ",".join(number(v) for v in a.C))
        fs = a.get("/FS")
        if fs is not None:
            words.append("FS=" + str(fs.get("/UF", fs.get("/F"))))
        words.append("Popup=%d" % (1 if "/Popup" in a else 0))
        print(" ".join(w.replace(" ", "_") for w in words))


def descs(path):
    pdf = pikepdf.open(path)
    names = pdf.Root.Names.EmbeddedFiles.Names
    for i in range(0, len(names), 2):
        spec = names[i + 1]
        print("%s=%s" % (str(spec.get("/UF", spec.get("/F"))), str(spec.get("/Desc", ""))))


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "make-blank":
        make_blank(sys.argv[2])
    elif command == "make-annots":
        make_annots(sys.argv[2], sys.argv[3])
    elif command == "annots":
        annots(sys.argv[2])
    elif command == "descs":
        descs(sys.argv[2])
    else:
        sys.exit("unknown command " + command)
