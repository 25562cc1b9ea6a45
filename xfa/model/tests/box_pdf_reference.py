#!/usr/bin/env python3
"""Reference pictures of XFA boxes as plain PDF content.

Writes OUTDIR/boxes.txt (one box a line: "name x y w h<TAB>markup", the box
rectangle in points from the top left of the page) and OUTDIR/boxes.pdf, a
page on which every box is drawn from the box rules with PDF operators:
outlines walked corner by corner, butt caps, dashes scaled by the width,
axial and radial shadings, hatch cells as tiling patterns anchored at the
fill's rounded corner, stipples as constant alpha. Rendered by Poppler (pdftocairo -r 72) it is
compared with the reader's own box drawing of the same markup.

Usage: box_pdf_reference.py OUTDIR
       box_pdf_reference.py --ppm IN.png OUT.ppm   (a rendering as PPM)
"""

import math
import os
import struct
import sys
import zlib

CELL_W, CELL_H = 100, 80
COLUMNS = 5
BOX_W, BOX_H = 60, 40

# Each box: the element, its attributes, edges, corners and fill, as dicts.
# Colours are "r,g,b" texts; thickness and radius in points.
E = lambda **kw: dict(kw)


def boxes():
    red, blue, green = "200,0,0", "0,0,200", "0,140,0"
    out = []
    add = lambda name, **box: out.append((name, box))
    add("solid1", edges=[E(t=1)])
    add("solid3", edges=[E(t=3)])
    add("thin", edges=[E(t=1.5)])
    add("thick6", edges=[E(t=6, color=blue)])
    add("left2", hand="left", edges=[E(t=2)])
    add("right2", hand="right", edges=[E(t=2)])
    add("right5", hand="right", edges=[E(t=5, color=red)])
    add("dashed1", edges=[E(t=1, kind="dashed")])
    add("dashed2", edges=[E(t=2, kind="dashed")])
    add("dotted2", edges=[E(t=2, kind="dotted")])
    add("dashdot", edges=[E(t=1.5, kind="dashDot")])
    add("dashdotdot", edges=[E(t=1, kind="dashDotDot")])
    add("twoedges", edges=[E(t=1), E(t=3, color=red)])
    add("threeedges", edges=[E(t=1), E(t=2, color=blue), E(t=3, color=green)])
    add("fouredges", edges=[E(t=1), E(t=2, color=red), E(t=3), E(t=5, color=blue)])
    add("topdashed", edges=[E(t=2, kind="dashed"), E(t=2), E(t=2), E(t=2)])
    add("lefthand4", hand="left", edges=[E(t=1), E(t=2), E(t=3), E(t=4)])
    add("round5", edges=[E(t=1)], corners=[E(t=1, join="round", r=5)])
    add("round10", edges=[E(t=2)], corners=[E(t=2, join="round", r=10)])
    add("inverted6", edges=[E(t=1)], corners=[E(t=1, join="round", r=6, inv=True)])
    add("chamfer", edges=[E(t=1)], corners=[E(t=1, inv=True, r=6)])
    add("mixcorners", edges=[E(t=1)],
        corners=[E(t=1, join="round", r=8), E(t=1), E(t=1, join="round", r=4, inv=True)])
    add("roundfill", edges=[E(t=1)], corners=[E(t=1, join="round", r=8)],
        fill=E(color="255,220,0"))
    add("solidfill", edges=[E(t=1)], fill=E(color="120,200,255"))
    add("margin", edges=[E(t=1)], margin=(4, 6, 8, 10), fill=E(color="255,180,180"))
    add("toright", edges=[E(t=1)], fill=E(color="255,255,255", kind="linear", type="toRight",
                                           other="0,0,255"))
    add("toleft", edges=[E(t=1)], fill=E(color="255,255,0", kind="linear", type="toLeft",
                                          other="0,128,0"))
    add("tobottom", edges=[E(t=1)], fill=E(color="255,0,0", kind="linear", type="toBottom",
                                            other="0,0,0"))
    add("totop", edges=[E(t=1)], fill=E(color="255,0,0", kind="linear", type="toTop",
                                         other="255,255,255"))
    add("toedge", edges=[E(t=1)], fill=E(color="255,255,255", kind="radial", type="toEdge",
                                          other="200,0,100"))
    add("tocenter", edges=[E(t=1)], fill=E(color="255,255,255", kind="radial",
                                            type="toCenter", other="0,100,200"))
    add("roundlinear", edges=[E(t=1)], corners=[E(t=1, join="round", r=10)],
        fill=E(color="0,200,0", kind="linear", type="toBottom", other="255,255,255"))
    add("arcfull", element="arc", edges=[E(t=1)])
    add("arcthick", element="arc", edges=[E(t=4, color=red)])
    add("circular", element="arc", circular=True, edges=[E(t=2)])
    add("quarter", element="arc", start=0, sweep=90, edges=[E(t=2)])
    add("sweep200", element="arc", start=45, sweep=200, edges=[E(t=1.5, color=blue)])
    add("arcleft", element="arc", hand="left", edges=[E(t=3)], fill=E(color="200,200,255"))
    add("rectangle", element="rectangle", edges=[E(t=2)], fill=E(color="230,230,230"))
    add("arcradial", element="arc", circular=True, edges=[E(t=1)],
        fill=E(color="255,255,255", kind="radial", type="toEdge", other="0,0,0"))
    for n, kind in enumerate(["horizontal", "vertical", "diagonalLeft", "diagonalRight",
                              "crossHatch", "crossDiagonal"]):
        add("hatch" + kind, edges=[E(t=2)], fill=E(color="255,255,200", kind="pattern",
                                                   type=kind, other=[red, blue, "0,0,0"][n % 3]))
    add("stipple30", edges=[E(t=2)], fill=E(color="255,255,255", kind="stipple", rate=30,
                                              other="0,0,255"))
    add("stipple75", edges=[E(t=1)], corners=[E(t=1, join="round", r=6)],
        fill=E(color="255,255,255", kind="stipple", rate=75, other="200,0,0"))
    return out


# --- markup ---------------------------------------------------------------

def stroke_markup(tag, s):
    attrs = ' thickness="%gpt"' % s["t"]
    if "kind" in s:
        attrs += ' stroke="%s"' % s["kind"]
    if "join" in s:
        attrs += ' join="%s"' % s["join"]
    if "r" in s:
        attrs += ' radius="%gpt"' % s["r"]
    if s.get("inv"):
        attrs += ' inverted="1"'
    inner = '<color value="%s"/>' % s["color"] if "color" in s else ""
    return "<%s%s>%s</%s>" % (tag, attrs, inner, tag) if inner else "<%s%s/>" % (tag, attrs)


def markup(box):
    element = box.get("element", "border")
    attrs = ""
    if "hand" in box:
        attrs += ' hand="%s"' % box["hand"]
    if box.get("circular"):
        attrs += ' circular="1"'
    if "start" in box:
        attrs += ' startAngle="%g"' % box["start"]
    if "sweep" in box:
        attrs += ' sweepAngle="%g"' % box["sweep"]
    inner = "".join(stroke_markup("edge", s) for s in box.get("edges", []))
    inner += "".join(stroke_markup("corner", s) for s in box.get("corners", []))
    if "margin" in box:
        l, t, r, b = box["margin"]
        inner += ('<margin leftInset="%gpt" topInset="%gpt" rightInset="%gpt" '
                  'bottomInset="%gpt"/>' % (l, t, r, b))
    if "fill" in box:
        f = box["fill"]
        body = '<color value="%s"/>' % f["color"]
        if f.get("kind") == "stipple":
            body += '<stipple rate="%d"><color value="%s"/></stipple>' % (f["rate"], f["other"])
        elif "kind" in f:
            body += '<%s type="%s"><color value="%s"/></%s>' % (f["kind"], f["type"],
                                                                f["other"], f["kind"])
        inner += "<fill>%s</fill>" % body
    return "<%s%s>%s</%s>" % (element, attrs, inner, element)


# --- geometry from the box rules --------------------------------------------

def rgb(text):
    return tuple(int(v) / 255 for v in text.split(","))


def stroke_list(box):
    """Eight entries (corner 0, edge 0, ...) as (identity, stroke) pairs."""
    edges = box.get("edges", [])
    corners = box.get("corners", [])
    entries = [None] * 8
    for i in range(4):
        if i < len(corners):
            entries[2 * i] = ("c%d" % i, dict(corners[i]))
        if i < len(edges):
            entries[2 * i + 1] = ("e%d" % i, dict(edges[i]))
    if entries[1] is None:
        entries[1] = ("e0", dict(t=0.5))
    if entries[0] is None:  # a made corner takes the first edge's thickness
        entries[0] = ("c0", dict(t=entries[1][1]["t"]))
    lender = [0, 1, 0, 1, 0, 1, 2, 3]
    for i in range(2, 8):
        if entries[i] is None:
            entries[i] = entries[lender[i]]
    return entries


def alike(a, b, radii=False):
    if a[0] == b[0]:
        return True
    sa, sb = a[1], b[1]
    if abs(sa["t"] - sb["t"]) >= 0.001:
        return False
    if sa.get("kind", "solid") != sb.get("kind", "solid"):
        return False
    if sa.get("color", "0,0,0") != sb.get("color", "0,0,0"):
        return False
    return not radii or abs(sa.get("r", 0) - sb.get("r", 0)) < 0.001


def arc_points(cx, cy, rx, ry, start, sweep):
    """Bezier segments (as lists of three points) of an elliptic arc, y down."""
    n = max(1, int(math.ceil(abs(sweep) / (math.pi / 2) - 1e-9)))
    step = sweep / n
    k = 4 / 3 * math.tan(step / 4)
    segs = []
    a = start
    for _ in range(n):
        b = a + step
        p0 = (math.cos(a), math.sin(a))
        p3 = (math.cos(b), math.sin(b))
        c1 = (p0[0] - k * p0[1], p0[1] + k * p0[0])
        c2 = (p3[0] + k * p3[1], p3[1] - k * p3[0])
        segs.append([(cx + rx * p[0], cy + ry * p[1]) for p in (c1, c2, p3)])
        a = b
    return segs


class Path:
    def __init__(self):
        self.ops = []

    def move(self, p):
        self.ops.append("%.4f %.4f m" % p)

    def line(self, p):
        self.ops.append("%.4f %.4f l" % p)

    def arc(self, cx, cy, rx, ry, start, sweep, move=False):
        if move:
            self.move((cx + rx * math.cos(start), cy + ry * math.sin(start)))
        for seg in arc_points(cx, cy, rx, ry, start, sweep):
            self.ops.append("%.4f %.4f %.4f %.4f %.4f %.4f c" % (seg[0] + seg[1] + seg[2]))

    def close(self):
        self.ops.append("h")

    def text(self):
        return "\n".join(self.ops)


# The page height, for pattern matrices (pattern space is the page's own).
PAGE = {"h": 0}

# Rows of the 8 x 8 hatch cells, the high bit leftmost: horizontal,
# vertical, the two diagonals, cross and diagonal cross.
HATCH_CELLS = [
    [0xFF, 0, 0, 0, 0, 0, 0, 0],
    [0x80] * 8,
    [0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01],
    [0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80],
    [0xFF] + [0x80] * 7,
    [0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81],
]

ORIGIN_DIR = [(0, 0, 1, 1), (1, 0, -1, 1), (1, 1, -1, -1), (0, 1, 1, -1)]


def add_piece(entries, k, rect, path, move, use_radius):
    x, y, w, h = rect
    corner_entry = k - k % 2
    next_entry = (corner_entry + 2) % 8
    r = entries[corner_entry][1].get("r", 0) if use_radius else 0
    rn = entries[next_entry][1].get("r", 0) if use_radius else 0
    c = corner_entry // 2
    corner_start = [(x, y + r), (x + w - r, y), (x + w, y + h - r), (x + r, y + h)]
    corner_end = [(x + r, y), (x + w, y + r), (x + w - r, y + h), (x, y + h - r)]
    if k % 2:
        nxt = [(x + w - rn, y), (x + w, y + h - rn), (x + rn, y + h), (x, y + rn)]
        if move:
            path.move(corner_end[c])
        path.line(nxt[c])
        return
    if move:
        path.move(corner_start[c])
    stroke = entries[corner_entry][1]
    ox, oy, dx, dy = ORIGIN_DIR[c]
    origin = (x + ox * w, y + oy * h)
    if stroke.get("join") == "round" and r > 0:
        if stroke.get("inv"):
            starts = [math.pi / 2, math.pi, 3 * math.pi / 2, 0]
            path.arc(origin[0], origin[1], r, r, starts[c], -math.pi / 2)
        else:
            starts = [math.pi, 3 * math.pi / 2, 0, math.pi / 2]
            path.arc(origin[0] + r * dx, origin[1] + r * dy, r, r, starts[c], math.pi / 2)
    else:
        if stroke.get("inv"):
            path.line((origin[0] + r * dx, origin[1] + r * dy))
        else:
            path.line(origin)
        path.line(corner_end[c])


def stroke_ops(stroke, path):
    t = stroke["t"]
    dashes = {"dashed": [3, 1], "dotted": [1, 1], "dashDot": [3, 1, 1, 1],
              "dashDotDot": [4, 1, 2, 1, 2, 1]}.get(stroke.get("kind"), [])
    r, g, b = rgb(stroke.get("color", "0,0,0"))
    dash = "[%s] 0 d" % " ".join("%g" % (d * t) for d in dashes)
    return "q %g w 0 J 0 j 10 M %s %g %g %g RG\n%s\nS Q" % (t, dash, r, g, b, path.text())


def ellipse(path, box, rect):
    x, y, w, h = rect
    rx, ry = w / 2, h / 2
    if box.get("circular"):
        rx = ry = min(rx, ry)
    cx, cy = x + w / 2, y + h / 2
    if "start" in box or "sweep" in box:
        start = math.radians(box.get("start", 0))
        sweep = math.radians(box.get("sweep", 360))
        path.arc(cx, cy, rx, ry, -start, -sweep, move=True)
    else:
        path.arc(cx, cy, rx, ry, 0, 2 * math.pi, move=True)


def by_hand(rect, hand, d):
    x, y, w, h = rect
    if hand == "left":
        return (x - d, y - d, w + 2 * d, h + 2 * d)
    if hand == "right":
        return (x + d, y + d, w - 2 * d, h - 2 * d)
    return rect


def fill_ops(box, path, area, resources):
    f = box["fill"]
    path.close()
    c0 = rgb(f["color"])
    kind = f.get("kind")
    if kind not in ("linear", "radial", "pattern", "stipple"):
        return "q %g %g %g rg\n%s\nf Q" % (c0 + (path.text(),))
    c1 = rgb(f["other"])
    x, y, w, h = area
    name = "Sh%d" % len(resources)
    if kind == "stipple":
        alpha = (f["rate"] * 255 // 100) & 0xFF
        resources.append(("GS" + name, "<< /ca %.6f >>" % (alpha / 255)))
        return "q /GS%s gs %g %g %g rg\n%s\nf Q" % ((name,) + c1 + (path.text(),))
    if kind == "pattern":
        # The 8 x 8 cell, foreground over background, anchored at the
        # fill's corner rounded to whole pixels, rows running down.
        style = {"horizontal": 0, "vertical": 1, "diagonalLeft": 2, "diagonalRight": 3,
                 "crossDiagonal": 5}.get(f["type"], 4)
        cell = ["%g %g %g rg 0 0 8 8 re f %g %g %g rg" % (c0 + c1)]
        for row, bits in enumerate(HATCH_CELLS[style]):
            for col in range(8):
                if bits & (0x80 >> col):
                    cell.append("%d %d 1 1 re" % (col, row))
        cell.append("f")
        ax, ay = math.floor(x + 0.5), math.floor(y + 0.5)
        resources.append(("P" + name, "<< /PatternType 1 /PaintType 1 /TilingType 1 "
                          "/BBox [0 0 8 8] /XStep 8 /YStep 8 /Resources << >> "
                          "/Matrix [1 0 0 -1 %d %d] >>" % (ax, PAGE["h"] - ay),
                          "\n".join(cell)))
        return "q /Pattern cs /P%s scn\n%s\nf Q" % (name, path.text())
    if kind == "linear":
        coords = {"toRight": (x, y, x + w, y), "toLeft": (x + w, y, x, y),
                  "toBottom": (x, y, x, y + h), "toTop": (x, y + h, x, y)}[f["type"]]
        shading = ("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [%g %g %g %g] "
                   "/Function << /FunctionType 2 /Domain [0 1] /C0 [%g %g %g] /C1 [%g %g %g] "
                   "/N 1 >> /Extend [false false] >>" % (coords + c0 + c1))
    else:
        if f["type"] != "toEdge":
            c0, c1 = c1, c0
        cx, cy = x + w / 2, y + h / 2
        shading = ("<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [%g %g 0 %g %g %g] "
                   "/Function << /FunctionType 2 /Domain [0 1] /C0 [%g %g %g] /C1 [%g %g %g] "
                   "/N 1 >> /Extend [true true] >>" % ((cx, cy, cx, cy, max(w, h) / 2) + c0 + c1))
    resources.append((name, shading))
    return "q\n%s\nW n /%s sh Q" % (path.text(), name)


def draw_box(box, rect, resources):
    ops = []
    element = box.get("element", "border")
    hand = box.get("hand", "even")
    if element == "arc":
        t = box["edges"][0]["t"]
        area = by_hand(rect, hand, t / 2)
        if "fill" in box:
            p = Path()
            ellipse(p, box, area)
            ops.append(fill_ops(box, p, area, resources))
        p = Path()
        ellipse(p, box, area)
        ops.append(stroke_ops(box["edges"][0], p))
        return ops
    entries = stroke_list(box)
    area = rect
    if "margin" in box:
        l, t, r, b = box["margin"]
        area = (rect[0] + l, rect[1] + t, rect[2] - l - r, rect[3] - t - b)
    if "fill" in box:
        p = Path()
        for k in range(8):
            add_piece(entries, k, area, p, k == 0, True)
        ops.append(fill_ops(box, p, area, resources))
    half = [max(0, entries[i][1]["t"] / 2) for i in (1, 3, 5, 7)]
    sign = {"left": 1, "right": -1}.get(hand, 0)
    x, y, w, h = area
    top, right, bottom, left = (sign * v for v in half)
    area = (x - left, y - top, w + left + right, h + top + bottom)
    uniform = all(alike(entries[i], entries[(i + 1) % 8]) for i in range(8))
    uniform = uniform and all(alike(entries[c], entries[c - 2], radii=True) for c in (2, 4, 6))
    first = entries[0][1]
    uniform = uniform and not first.get("inv") and first.get("join", "square") == "square"
    p = Path()
    start = True
    figure_from = 0
    for i in range(8):
        if start:
            figure_from = i
        add_piece(entries, i, area, p, start, not uniform)
        if not alike(entries[i], entries[(i + 1) % 8]):
            ops.append(stroke_ops(entries[i][1], p))
            p = Path()
            start = True
        else:
            start = False
    if p.ops:
        if figure_from == 0:
            p.close()
        ops.append(stroke_ops(entries[7][1], p))
    return ops


def pixel_offset(box):
    """0 or 0.5: the box origin that puts most straight stroke sides on
    whole pixels. Poppler snaps axis-aligned strokes to the pixel grid while
    the reader's rasteriser covers exact areas; on whole pixels both agree,
    so the comparison is about the geometry, not that rounding."""
    if box.get("element") == "arc":
        return 0
    shift = {"left": -0.5, "right": 0.5}.get(box.get("hand"), 0)
    sides = [s["t"] for s in box.get("edges", [])] or [0.5]
    def whole(offset):
        return sum(((offset + shift * t) - t / 2) % 1 == 0 for t in sides)
    return 0.5 if whole(0.5) > whole(0) else 0


def png_to_ppm(source, target):
    """An 8-bit RGB or RGBA PNG (as pdftocairo writes) as a binary PPM."""
    data = open(source, "rb").read()
    pos, chunks, width, height, kind = 8, [], 0, 0, 2
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and kind in (2, 6), "unexpected PNG format"
        elif tag == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    bpp = 3 if kind == 2 else 4
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        filt, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = prev[i]
            corner = prev[i - bpp] if i >= bpp else 0
            if filt == 1:
                line[i] = (line[i] + left) & 0xFF
            elif filt == 2:
                line[i] = (line[i] + up) & 0xFF
            elif filt == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif filt == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line) if bpp == 3 else
                    bytes(b for j in range(width) for b in line[j * 4:j * 4 + 3]))
        prev = line
    with open(target, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height) + b"".join(rows))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--ppm":
        png_to_ppm(sys.argv[2], sys.argv[3])
        return
    outdir = sys.argv[1]
    listed = boxes()
    rows = (len(listed) + COLUMNS - 1) // COLUMNS
    page_w, page_h = COLUMNS * CELL_W, rows * CELL_H
    PAGE["h"] = page_h
    lines, ops, resources = [], ["1 0 0 -1 0 %d cm" % page_h], []
    for n, (name, box) in enumerate(listed):
        offset = pixel_offset(box)
        x = (n % COLUMNS) * CELL_W + 20 + offset
        y = (n // COLUMNS) * CELL_H + 20 + offset
        rect = (x, y, BOX_W, BOX_H)
        lines.append("%s %g %g %g %g\t%s" % ((name,) + rect + (markup(box),)))
        ops.extend(draw_box(box, rect, resources))
    content = "\n".join(ops).encode()
    shadings = "".join("/%s %s " % r for r in resources if r[0].startswith("Sh"))
    states = "".join("/%s %s " % r for r in resources if r[0].startswith("GS"))
    patterns, pattern_objects = "", []
    for r in resources:
        if r[0].startswith("P"):
            number = 5 + len(pattern_objects)
            patterns += "/%s %d 0 R " % (r[0], number)
            body = r[2].encode()
            pattern_objects.append(r[1][:-2].encode() + b" /Length %d >>\nstream\n" % len(body) +
                                   body + b"\nendstream")
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents 4 0 R "
         "/Resources << /Shading << %s>> /ExtGState << %s>> /Pattern << %s>> >> >>" %
         (page_w, page_h, shadings, states, patterns)).encode(),
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    ] + pattern_objects
    pdf = bytearray(b"%PDF-1.4\n")
    offsets = []
    for i, body in enumerate(objects):
        offsets.append(len(pdf))
        pdf += b"%d 0 obj\n" % (i + 1) + body + b"\nendobj\n"
    xref = len(pdf)
    pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for off in offsets:
        pdf += b"%010d 00000 n \n" % off
    pdf += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    with open(os.path.join(outdir, "boxes.pdf"), "wb") as f:
        f.write(pdf)
    with open(os.path.join(outdir, "boxes.txt"), "w") as f:
        f.write("%d %d\n" % (page_w, page_h))
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
