#!/usr/bin/python3
"""Lists the "Annots" of an FDF file's FDF dictionary as pikepdf reads them,
one line per entry in order:

  INDEX SUBTYPE nm=NM page=PAGE irt=IRT popup=POPUP parent=PARENT
      rect=L,B,R,T da=DA ap=0|1 p=0|1 [ef=indirect|direct|none:BYTES]

where IRT is "str:NAME", "ref:INDEX" or "-", POPUP and PARENT the index of
the entry they refer to ("-" for none, "?" for one outside Annots).
"""
import sys

import pikepdf


def text(value):
    return bytes(value).decode("latin-1")


def main():
    fdf = pikepdf.open(sys.argv[1])
    annots = fdf.Root.FDF.Annots
    index = {a.objgen: i for i, a in enumerate(annots)}

    def where(value):
        if value is None:
            return "-"
        return str(index.get(value.objgen, "?"))

    for i, a in enumerate(annots):
        irt = a.get("/IRT")
        if irt is None:
            irt_text = "-"
        elif isinstance(irt, pikepdf.String):
            irt_text = "str:" + text(irt)
        else:
            irt_text = "ref:" + where(irt)
        rect = ",".join("%g" % float(x) for x in a.get("/Rect", []))
        line = "%d %s nm=%s page=%s irt=%s popup=%s parent=%s rect=%s da=%s ap=%d p=%d" % (
            i, str(a.get("/Subtype"))[1:], text(a.NM) if "/NM" in a else "-",
            a.get("/Page", "-"), irt_text, where(a.get("/Popup")), where(a.get("/Parent")),
            rect, text(a.DA) if "/DA" in a else "-", "/AP" in a, "/P" in a)
        if "/FS" in a and isinstance(a.FS, pikepdf.Dictionary) and "/EF" in a.FS:
            f = a.FS.EF.get("/F")
            kind = "none" if f is None else ("indirect" if f.is_indirect else "direct")
            data = text(f.read_bytes()) if f is not None else ""
            line += " ef=%s:%s" % (kind, data.replace("\n", "\\n"))
        print(line)


if __name__ == "__main__":
    main()
