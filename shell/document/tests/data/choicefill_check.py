#!/usr/bin/python3
"""Checks of the choice and button filling runs (python3-pikepdf,
python3-pil, pdftk).

  fields FILE          one line per field: "field NAME V=.. AS=.. KIDS=.. I=.. TI=.."
  pdftk FILE           "value NAME VALUE" per field from pdftk's field dump
  invert N P L T R B   pixels of P inside the box against N: "invert BAD TOTAL"
                       (each should be N's pixel xor 0xFFCC8E)
  ring N P L T R B W   the ring of width W inside the box: "ring BAD TOTAL"
                       (xor 0xFFFFFF), and its inside: "inside CHANGED TOTAL"
  colour P X Y         "colour R G B" of one pixel
  diffbox N P          "box L T R B", the box of the pixels that differ ("box none")
"""
import subprocess
import sys


def text(obj):
    import pikepdf
    if obj is None:
        return "-"
    if isinstance(obj, pikepdf.Array):
        return "[" + " ".join(text(o) for o in obj) + "]"
    return str(obj)


def fields(path):
    import pikepdf
    pdf = pikepdf.open(path)
    for f in pdf.Root.AcroForm.Fields:
        kids = [text(k.get("/AS")) for k in f.get("/Kids", [])]
        print("field %s V=%s AS=%s KIDS=%s I=%s TI=%s" % (
            str(f.get("/T")), text(f.get("/V")), text(f.get("/AS")),
            ",".join(kids) or "-", text(f.get("/I")), text(f.get("/TI"))))


def pdftk(path):
    out = subprocess.run(["pdftk", path, "dump_data_fields_utf8"], capture_output=True,
                         text=True).stdout
    name = None
    for line in out.splitlines():
        if line.startswith("FieldName: "):
            name = line[len("FieldName: "):]
        elif line.startswith("FieldValue: ") and name:
            print("value %s %s" % (name, line[len("FieldValue: "):]))


def load(path):
    from PIL import Image
    return Image.open(path).convert("RGB")


def invert(n, p, box):
    a, b = load(n), load(p)
    bad = total = 0
    left, top, right, bottom = box
    for y in range(top, bottom):
        for x in range(left, right):
            u, v = a.getpixel((x, y)), b.getpixel((x, y))
            total += 1
            if (u[0] ^ 0xFF, u[1] ^ 0xCC, u[2] ^ 0x8E) != v:
                bad += 1
    print("invert %d %d" % (bad, total))


def ring(n, p, box, width):
    a, b = load(n), load(p)
    left, top, right, bottom = box
    bad = total = changed = inside = 0
    for y in range(top, bottom):
        for x in range(left, right):
            u, v = a.getpixel((x, y)), b.getpixel((x, y))
            edge = (x < left + width or x >= right - width or y < top + width or
                    y >= bottom - width)
            # A pixel on the line between ring and inside may round either way.
            near = (x in (left + width - 1, left + width, right - width - 1, right - width) or
                    y in (top + width - 1, top + width, bottom - width - 1, bottom - width))
            if near:
                continue
            if edge:
                total += 1
                if tuple(c ^ 0xFF for c in u) != v:
                    bad += 1
            else:
                inside += 1
                if u != v:
                    changed += 1
    print("ring %d %d" % (bad, total))
    print("inside %d %d" % (changed, inside))


def main(argv):
    cmd = argv[1]
    if cmd == "fields":
        fields(argv[2])
    elif cmd == "pdftk":
        pdftk(argv[2])
    elif cmd == "invert":
        invert(argv[2], argv[3], [int(v) for v in argv[4:8]])
    elif cmd == "ring":
        ring(argv[2], argv[3], [int(v) for v in argv[4:8]], int(argv[8]))
    elif cmd == "diffbox":
        from PIL import ImageChops
        box = ImageChops.difference(load(argv[2]), load(argv[3])).getbbox()
        print("box " + (" ".join(str(v) for v in box) if box else "none"))
    elif cmd == "colour":
        r, g, b = load(argv[2]).getpixel((int(argv[3]), int(argv[4])))
        print("colour %d %d %d" % (r, g, b))


if __name__ == "__main__":
    main(sys.argv)
