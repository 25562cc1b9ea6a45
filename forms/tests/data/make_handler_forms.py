#!/usr/bin/env python3
"""Writes the widget handler's form fixtures (plain PDF, offsets computed).

handler_widgets.pdf: one page with a field of every type and no appearance streams,
NeedAppearances true: push button, check box, two radio buttons, combo box,
list box, text field, signature, a read-only text field, a hidden text
field and a password field holding "s3cret".
handler_orphan.pdf: the same plus a text field listed in the form's "Fields" whose
widget is on no page, so no widget object can be made for it.
handler_plain.pdf: handler_widgets.pdf without NeedAppearances.
handler_stray.pdf: handler_widgets.pdf plus a widget annotation on the page
that belongs to no field.

Run from this folder: python3 make_widget_forms.py
"""

FIELDS = [
    # name, rect, extra entries
    ("push", (20, 720, 120, 750), "/FT /Btn /Ff 65536 /MK << /CA (Press) >>"),
    ("check", (140, 720, 160, 740), "/FT /Btn /V /Off /AS /Off"),
    ("combo", (20, 670, 200, 690), "/FT /Ch /Ff 131072 /Opt [(alpha) (beta) (gamma)] /V (beta)"),
    ("list", (220, 620, 320, 690), "/FT /Ch /Opt [(one) (two) (three)] /V (two)"),
    ("text", (20, 580, 200, 600), "/FT /Tx /V (hello world)"),
    ("sig", (220, 560, 320, 600), "/FT /Sig"),
    ("readonly", (20, 540, 200, 560), "/FT /Tx /Ff 1 /V (fixed)"),
    ("hidden", (20, 500, 200, 520), "/FT /Tx /F 6 /V (unseen)"),
    ("password", (20, 460, 200, 480), "/FT /Tx /Ff 8192 /V (s3cret)"),
]


def build(need_appearances=True, orphan=False, stray=False):
    objects = {}
    # 1 catalog, 2 pages, 3 page, 4 acroform, 5 font, 6 radio parent,
    # 7, 8 radio kids, then one object per field from 10.
    field_refs = []
    annot_refs = []
    num = 10
    for name, rect, extra in FIELDS:
        objects[num] = ("<< /Type /Annot /Subtype /Widget /T (%s) /Rect [%d %d %d %d] "
                        "/P 3 0 R /F 4 %s >>" % ((name,) + rect + (extra,)))
        if "/F 6" in extra:
            objects[num] = objects[num].replace("/F 4 ", "")
        field_refs.append(num)
        annot_refs.append(num)
        num += 1
    objects[6] = "<< /FT /Btn /Ff 49152 /T (radio) /V /a /Kids [7 0 R 8 0 R] >>"
    objects[7] = ("<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [180 720 200 740] "
                  "/P 3 0 R /F 4 /AS /a /MK << /CA (l) >> >>")
    objects[8] = ("<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [210 720 230 740] "
                  "/P 3 0 R /F 4 /AS /Off /MK << /CA (l) >> >>")
    field_refs.insert(2, 6)
    annot_refs[2:2] = [7, 8]
    if orphan:
        objects[num] = ("<< /Type /Annot /Subtype /Widget /T (orphan) /FT /Tx /V (lost) "
                        "/Rect [20 420 200 440] >>")
        field_refs.append(num)
        num += 1
    if stray:
        # A widget annotation of the page that belongs to no field.
        objects[num] = "<< /Type /Annot /Subtype /Widget /Rect [20 380 200 400] /P 3 0 R >>"
        annot_refs.append(num)
        num += 1
    objects[1] = "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>"
    objects[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
    objects[3] = ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 800] /Annots [%s] >>"
                  % " ".join("%d 0 R" % r for r in annot_refs))
    objects[4] = ("<< /Fields [%s] %s/DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 5 0 R >> >> >>"
                  % (" ".join("%d 0 R" % r for r in field_refs),
                     "/NeedAppearances true " if need_appearances else ""))
    objects[5] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
    out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    for n in sorted(objects):
        offsets[n] = len(out)
        out += b"%d 0 obj\n%s\nendobj\n" % (n, objects[n].encode("latin-1"))
    size = max(objects) + 1
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % size
    for n in range(1, size):
        if n in offsets:
            out += b"%010d 00000 n \n" % offsets[n]
        else:
            out += b"0000000000 65535 f \n"
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref)
    return bytes(out)


if __name__ == "__main__":
    with open("handler_widgets.pdf", "wb") as f:
        f.write(build())
    with open("handler_orphan.pdf", "wb") as f:
        f.write(build(orphan=True))
    with open("handler_plain.pdf", "wb") as f:
        f.write(build(need_appearances=False))
    with open("handler_stray.pdf", "wb") as f:
        f.write(build(stray=True))
