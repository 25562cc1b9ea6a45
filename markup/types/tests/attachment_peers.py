"""Fixtures and checks for the attachment tests, made with pikepdf.

usage: attachment_peers.py KIND OUT.pdf
  deep3     a three-level EmbeddedFiles tree with Limits (keys a1..a6)
  cycle     a Kids array that leads back to an ancestor
  rootkid   a kid that names the root
  deep40    forty levels of single kids
  onelimit  kids whose Limits hold one element
  nondict   kids that are numbers and names
  names     hostile file names, two in the tree and one on an annotation
  panel     two pages of FileAttachment annotations for the attachments
            panel: sizes 1,500, 3,000 and 0, "Params" with only
            "CreationDate", "Contents" equal to the file name, one without
            "Type", a locked one and a note
  hostile   attachments panel rows with hostile dates and sizes, and file
            specifications whose "EF" leads back to themselves

The fuzz seeds in data/embedded_files_seeds are its outputs, and
qpdf_flat.pdf two small files attached to a blank page by
`qpdf --static-id --add-attachment`. The seeds in data/attachment_rows_seeds
are the panel and hostile kinds, and panel_qpdf.pdf the panel kind with
one file attached by `qpdf --static-id --add-attachment` (fixed dates).
"""
import sys

import pikepdf


def spec(pdf, name, data):
    stream = pdf.make_stream(data)
    stream.Type = pikepdf.Name.EmbeddedFile
    return pdf.make_indirect(pikepdf.Dictionary(
        Type=pikepdf.Name.Filespec, F=pikepdf.String(name), UF=pikepdf.String(name),
        EF=pikepdf.Dictionary(F=stream)))


def leaf(pdf, keys):
    names = pikepdf.Array()
    for key in keys:
        names.append(pikepdf.String(key))
        names.append(spec(pdf, key + ".txt", key.encode()))
    return pdf.make_indirect(pikepdf.Dictionary(
        Names=names, Limits=pikepdf.Array([pikepdf.String(keys[0]), pikepdf.String(keys[-1])])))


def mid(pdf, kids, low, high):
    return pdf.make_indirect(pikepdf.Dictionary(
        Kids=pikepdf.Array(kids),
        Limits=pikepdf.Array([pikepdf.String(low), pikepdf.String(high)])))


def attached(pdf, page, name, nm, size, params, rect, typed=True, contents=None, flags=None):
    stream = pdf.make_stream(b"x" * size if size else b"")
    stream.Type = pikepdf.Name.EmbeddedFile
    p = pikepdf.Dictionary(Size=size)
    for key, value in params.items():
        p["/" + key] = pikepdf.String(value)
    stream.Params = p
    fs = pdf.make_indirect(pikepdf.Dictionary(
        Type=pikepdf.Name.Filespec, F=pikepdf.String(name), UF=pikepdf.String(name),
        EF=pikepdf.Dictionary(F=stream)))
    annot = pikepdf.Dictionary(Subtype=pikepdf.Name.FileAttachment, Rect=pikepdf.Array(rect),
                               FS=fs, NM=pikepdf.String(nm), Name=pikepdf.Name.PushPin)
    if typed:
        annot.Type = pikepdf.Name.Annot
    if contents is not None:
        annot.Contents = pikepdf.String(contents)
    if flags is not None:
        annot.F = flags
    annot = pdf.make_indirect(annot)
    if "/Annots" not in page.obj:
        page.obj.Annots = pdf.make_indirect(pikepdf.Array())
    page.obj.Annots.append(annot)


def panel_annots(pdf):
    pdf.add_blank_page()
    first, second = pdf.pages[0], pdf.pages[1]
    both = {"CreationDate": "D:20200102030405Z", "ModDate": "D:20210607080910Z"}
    attached(pdf, first, "a.txt", "A", 1500, both, [10, 10, 30, 30], contents="a.txt")
    attached(pdf, first, "untyped.txt", "U", 10, both, [40, 10, 60, 30], typed=False)
    attached(pdf, second, "b.txt", "B", 3000, {"CreationDate": "D:20190304050607Z"},
             [10, 10, 30, 30], contents="second")
    attached(pdf, second, "c.txt", "C", 0, {}, [40, 10, 60, 30], flags=128)
    note = pdf.make_indirect(pikepdf.Dictionary(
        Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Text, Rect=pikepdf.Array([70, 10, 90, 30]),
        NM=pikepdf.String("N")))
    second.obj.Annots.append(note)


def hostile_annots(pdf):
    page = pdf.pages[0]
    odd = {"CreationDate": "D:99999999999999+99'99'", "ModDate": "D:"}
    attached(pdf, page, "big.bin", "H1", 1, odd, [0, 0, 10, 10])
    attached(pdf, page, "neg.bin", "H2", 1, {"ModDate": "garbage"}, [0, 0, 10, 10])
    annots = page.obj.Annots
    annots[0].FS.EF.F.Params.Size = 2147483647
    annots[1].FS.EF.F.Params.Size = -5
    annots[1].FS.EF.F.Params.CreationDate = 12
    # "EF" whose "F" is the file specification itself, and one whose "EF"
    # is the file specification.
    loop = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.Filespec,
                                                F=pikepdf.String("loop.txt")))
    loop.EF = pikepdf.Dictionary(F=loop)
    self_ef = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.Filespec,
                                                   UF=pikepdf.String("self.txt")))
    self_ef.EF = self_ef
    for fs in (loop, self_ef):
        annots.append(pdf.make_indirect(pikepdf.Dictionary(
            Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.FileAttachment,
            Rect=pikepdf.Array([0, 0, 10, 10]), FS=fs)))
    annots.append(pdf.make_indirect(pikepdf.Dictionary(
        Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.FileAttachment,
        Rect=pikepdf.Array([0, 0, 10, 10]), FS=pikepdf.String("not a dictionary"))))
    names = pikepdf.Array([pikepdf.String("loop"), loop, pikepdf.String("self"), self_ef,
                           pikepdf.String("num"), 7])
    pdf.Root.Names = pdf.make_indirect(pikepdf.Dictionary(
        EmbeddedFiles=pdf.make_indirect(pikepdf.Dictionary(Names=names))))


# An upper limit above every key, so that each lookup takes the first kid.
TOP = b"\xff\xff"


def main(kind, out):
    pdf = pikepdf.new()
    pdf.add_blank_page()
    root = pdf.make_indirect(pikepdf.Dictionary())
    if kind == "deep3":
        left = mid(pdf, [leaf(pdf, ["a1", "a2"]), leaf(pdf, ["a3"])], "a1", "a3")
        right = mid(pdf, [leaf(pdf, ["a4", "a5", "a6"])], "a4", "a6")
        root.Kids = pikepdf.Array([left, right])
    elif kind == "cycle":
        inner = mid(pdf, [], "a", TOP)
        outer = mid(pdf, [inner], "a", TOP)
        inner.Kids = pikepdf.Array([outer, leaf(pdf, ["m"])])
        root.Kids = pikepdf.Array([outer])
    elif kind == "rootkid":
        root.Kids = pikepdf.Array([root, leaf(pdf, ["b"])])
        root.Limits = pikepdf.Array([pikepdf.String("a"), pikepdf.String(TOP)])
    elif kind == "deep40":
        node = leaf(pdf, ["x"])
        for _ in range(40):
            node = mid(pdf, [node], "x", "x")
        root.Kids = pikepdf.Array([node])
    elif kind == "onelimit":
        kid = leaf(pdf, ["c"])
        kid.Limits = pikepdf.Array([pikepdf.String("c")])
        root.Kids = pikepdf.Array([kid])
    elif kind == "nondict":
        root.Kids = pikepdf.Array([7, pikepdf.Name.Foo, leaf(pdf, ["d"])])
    elif kind == "names":
        names = pikepdf.Array()
        for i, name in enumerate(["../../x.txt", 'a"b\tc.txt']):
            names.append(pikepdf.String("n%d" % i))
            names.append(spec(pdf, name, b"payload"))
        root.Names = names
        pdf.pages[0].Annots = pdf.make_indirect(pikepdf.Array([pdf.make_indirect(pikepdf.Dictionary(
            Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.FileAttachment,
            Rect=pikepdf.Array([10, 10, 30, 30]), FS=spec(pdf, "/etc/passwd", b"pinned")))]))
    elif kind == "hostile":
        hostile_annots(pdf)
        pdf.save(out, static_id=True)
        return
    elif kind == "panel":
        panel_annots(pdf)
        pdf.save(out, static_id=True)
        return
    else:
        sys.exit("unknown kind " + kind)
    pdf.Root.Names = pdf.make_indirect(pikepdf.Dictionary(EmbeddedFiles=root))
    pdf.save(out, static_id=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
