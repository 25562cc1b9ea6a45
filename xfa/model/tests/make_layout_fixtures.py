#!/usr/bin/env python3
"""Writes the layout fixtures of data/layout: 60 XDP packages with the
expected `xfaprobe layout` output beside each (NAME.xdp, NAME.layout).

For the twenty simplest packages (no tables, no splits, no breaks) the
expected output is computed here from the layout rules: every length goes
through the same single-precision steps as the layout (measurement texts
as measurement_model.py reads them), so the tables agree to the last digit.
The other forty are pinned from the probe after review (their notes are in
data/layout/REVIEW.md): run with --pin PROBE to write those, after reading
what changed.

Run: python3 make_layout_fixtures.py [--pin build/bin/xfaprobe] [--out DIR]
(--out writes elsewhere, as the tests do to check the committed files.)
"""
import os
import subprocess
import sys

from measurement_model import f32, parse, to_unit

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "data", "layout")
TOL = f32(0.1)
HEADER = "layout through the form document, measured by w and h until text is measured"


def pt(text):
    """A measurement text in points, as the layout reads it."""
    return to_unit(parse(text), 4)[0]


def num(value):
    text = "%.2f" % value
    return "0.00" if text == "-0.00" else text


# ---------------------------------------------------------------------------
# Package text


def attrs(node, names):
    return "".join(' %s="%s"' % (n, node[n]) for n in names if n in node)


def field_xml(f):
    inner = f.get("inner", "")
    text = "<field" + attrs(f, ["name", "x", "y", "w", "h", "minW", "minH", "maxW",
                                "anchorType", "presence", "relevant", "colSpan"])
    return text + (">" + inner + "</field>" if inner else "/>")


def subform_xml(s):
    text = "<subform" + attrs(s, ["name", "layout", "x", "y", "w", "h", "minW", "minH",
                                  "maxW", "maxH", "anchorType", "presence", "relevant",
                                  "columnWidths", "colSpan"]) + ">"
    if "margin" in s:
        left, top, right, bottom = s["margin"]
        text += ('<margin leftInset="%s" topInset="%s" rightInset="%s" bottomInset="%s"/>'
                 % (left, top, right, bottom))
    text += s.get("inner", "")
    for child in s.get("children", []):
        text += node_xml(child)
    return text + "</subform>"


def node_xml(node):
    return field_xml(node) if node["kind"] == "field" else subform_xml(node)


def page_set_xml(areas):
    text = "<pageSet>"
    for area in areas:
        text += '<pageArea name="%s"%s>' % (area["name"], attrs(area, ["id"]))
        if "max" in area:
            text += '<occur max="%s"/>' % area["max"]
        text += '<medium short="%s" long="%s"%s/>' % (
            area["short"], area["long"],
            ' orientation="landscape"' if area.get("landscape") else "")
        for ca in area["content"]:
            text += '<contentArea name="%s"%s x="%s" y="%s" w="%s" h="%s"/>' % (
                ca["name"], attrs(ca, ["id"]), ca["x"], ca["y"], ca["w"], ca["h"])
        text += area.get("inner", "") + "</pageArea>"
    return text + "</pageSet>"


def package(fixture):
    root = fixture["root"]
    text = '<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/">\n<template>'
    text += '<subform name="form1"%s>' % attrs(root, ["layout"])
    text += page_set_xml(fixture["areas"])
    for child in root["children"]:
        text += node_xml(child)
    text += "</subform></template>\n"
    if "data" in fixture:
        text += ('<xfa:datasets xmlns:xfa="http://www.xfa.org/schema/xfa-data/1.0/">'
                 "<xfa:data>%s</xfa:data></xfa:datasets>\n" % fixture["data"])
    return text + "</xdp:xdp>\n"


# ---------------------------------------------------------------------------
# The layout rules for one page, one content area, no splits and no breaks.

ANCHORS = {"topLeft": (0, 0), "topCenter": (0.5, 0), "topRight": (1, 0),
           "middleLeft": (0, 0.5), "middleCenter": (0.5, 0.5), "middleRight": (1, 0.5),
           "bottomLeft": (0, 1), "bottomCenter": (0.5, 1), "bottomRight": (1, 1)}


def relevance(node, parent_bits):
    own = {"print": 0x20, "+print": 0x20, "-print": 0x10}.get(node.get("relevant"), 0x30)
    if not (parent_bits & 0x10 or own == 0x10):
        own &= ~0x10
    if not (parent_bits & 0x20 or own == 0x20):
        own &= ~0x20
    return own


def given(node, name):
    return pt(node[name]) if name in node else None


class Frame:
    def __init__(self, ctx, parent, node):
        self.parent, self.node = parent, node
        self.layout = node.get("layout", "position")
        presence = node.get("presence", "visible")
        self.visible = presence == "visible" and (parent is None or parent.visible)
        self.relevance = relevance(node, parent.relevance if parent else 0x30)
        left, top, right, bottom = [pt(v) for v in node.get("margin", ("0pt",) * 4)]
        self.left, self.top, self.right, self.bottom = left, top, right, bottom
        self.fixed_w = given(node, "w")
        self.fixed_h = given(node, "h")
        self.consumed = f32(0)
        if parent is None:
            self.ox = self.oy = f32(0)
        else:
            x, y = parent.child_position(node)
            self.ox, self.oy = f32(parent.ox + x), f32(parent.oy + y)
        if self.fixed_w is not None:
            self.avail_w = f32(self.fixed_w - right)
        else:
            self.avail_w = f32(f32(ctx["w"] - self.ox) - right)
        if self.fixed_h is not None:
            self.avail_h = f32(self.fixed_h - bottom)
        else:
            self.avail_h = f32(f32(ctx["h"] - self.oy) - bottom)
        self.cx, self.cy = left, top
        self.extent = self.line_w = self.line_h = f32(0)

    def child_position(self, node):
        if self.layout == "position":
            x = given(node, "x") or f32(0)
            y = given(node, "y") or f32(0)
            return f32(x + self.left), f32(y + f32(self.top - self.consumed))
        return self.cx, self.cy

    def flow(self, x, y, w, h):
        if self.layout in ("tb", "position"):
            self.cx = self.left
            self.cy = max(self.cy, f32(y + h))
        elif self.layout in ("lr-tb", "rl-tb"):
            self.cy = y
            self.cx = f32(self.cx + w)
            self.line_w = f32(self.line_w + w)
            self.line_h = max(self.line_h, h)
        else:
            return
        self.extent = max(self.extent, f32(x + w))

    def wrap(self, width):
        if (self.layout in ("lr-tb", "rl-tb") and self.fixed_w is not None and
                f32(width + self.line_w) > f32(self.avail_w + TOL)):
            self.cx = self.left
            self.cy = f32(self.cy + self.line_h)
            self.line_w = self.line_h = f32(0)


def field_size(node):
    width = given(node, "w")
    if width is None:
        width = given(node, "minW") or f32(0)
    height = given(node, "h")
    if height is None:
        height = given(node, "minH") or f32(0)
    return width, height


def path_of(names):
    return ".".join(n + "[0]" for n in names)


def compute(fixture):
    """The probe's table for a fixture the rules above cover."""
    area = fixture["areas"][0]
    short, long_ = pt(area["short"]), pt(area["long"])
    page_w, page_h = (long_, short) if area.get("landscape") else (short, long_)
    ca = area["content"][0]
    cx, cy, cw, ch = pt(ca["x"]), pt(ca["y"]), pt(ca["w"]), pt(ca["h"])
    lines = [HEADER, "pages 1", "page 0: %s %s" % (num(page_w), num(page_h)),
             "block 0: 0.00 0.00 %s %s %s" % (num(page_w), num(page_h), area["name"]),
             "item form1[0].#pageSet[0].%s[0] piece 1/1: 0.00 0.00 %s %s visible 1 "
             "relevance 0x30" % (area["name"], num(page_w), num(page_h)),
             "block 1: %s %s %s %s %s" % (num(cx), num(cy), num(cw), num(ch), ca["name"])]
    ctx = {"w": cw, "h": ch}
    items = []  # [path, x, y, w, h, visible, relevance]

    def item(names, x, y, w, h, visible, bits):
        items.append([path_of(names), x, y, w, h, visible, bits])
        return items[-1]

    def hidden(frame, node, names):
        bits = relevance(node, frame.relevance)
        if node["kind"] == "field":
            x = given(node, "x") or f32(0)
            y = given(node, "y") or f32(0)
            w, h = field_size(node)
            item(names, f32(x + frame.ox), f32(y + frame.oy), w, h, 0, bits)
            return
        item(names, frame.ox, frame.oy, f32(0), f32(0), 0, bits)
        for child in node.get("children", []):
            hidden_child(frame, child, names + [child["name"]], bits)

    def hidden_child(frame, node, names, parent_bits):
        bits = relevance(node, parent_bits)
        item(names, frame.ox, frame.oy, f32(0), f32(0), 0, bits)
        for child in node.get("children", []):
            hidden_child(frame, child, names + [child["name"]], bits)

    def run(frame, names):
        mine = item(names, 0, 0, 0, 0, 0, 0)
        first_child = len(items)
        for child in frame.node.get("children", []):
            child_names = names + [child["name"]]
            if child.get("presence") in ("hidden", "inactive"):
                hidden(frame, child, child_names)
                continue
            if child["kind"] == "field":
                width, h = field_size(child)
                if frame.layout == "position":
                    x, y = frame.child_position(child)
                else:
                    frame.wrap(width)
                    x, y = frame.cx, frame.cy
                px, py = x, y
                if frame.layout == "position":
                    fx, fy = ANCHORS.get(child.get("anchorType", "topLeft"), (0, 0))
                    px, py = f32(x - f32(width * fx)), f32(y - f32(h * fy))
                visible = frame.visible and child.get("presence", "visible") == "visible"
                item(child_names, f32(px + frame.ox), f32(py + frame.oy), width, h,
                     1 if visible else 0, relevance(child, frame.relevance))
                frame.flow(px, py, width, h)
                continue
            if frame.layout in ("lr-tb", "rl-tb") and frame.fixed_w is not None:
                frame.wrap(given(child, "w"))
            run(Frame(ctx, frame, child), child_names)
        # Finish
        parent = frame.parent
        if parent is None:
            mine[1:] = [f32(0), f32(0), f32(frame.avail_w + frame.right),
                        f32(frame.avail_h + frame.bottom), 1 if frame.visible else 0,
                        frame.relevance]
            return
        height = f32(frame.avail_h - frame.consumed) if frame.fixed_h is not None else frame.cy
        x, y = parent.child_position(frame.node)
        w = frame.avail_w if frame.fixed_w is not None else frame.extent
        h = f32(height + (frame.line_h if frame.layout in ("lr-tb", "rl-tb") else f32(0)))
        w, h = f32(w + frame.right), f32(h + frame.bottom)
        if parent.layout == "position":
            fx, fy = ANCHORS.get(frame.node.get("anchorType", "topLeft"), (0, 0))
            dx, dy = f32(w * fx), f32(h * fy)
            x, y = f32(x - dx), f32(y - dy)
            for moved in items[first_child:]:
                moved[1], moved[2] = f32(moved[1] - dx), f32(moved[2] - dy)
        mine[1:] = [f32(x + parent.ox), f32(y + parent.oy), w, h, 1 if frame.visible else 0,
                    frame.relevance]
        parent.flow(x, y, w, h)

    run(Frame(ctx, None, fixture["root"]), ["form1"])
    for path, x, y, w, h, visible, bits in items:
        lines.append("item %s piece 1/1: %s %s %s %s visible %d relevance 0x%02x"
                     % (path, num(x), num(y), num(w), num(h), visible, bits))
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------
# The fixtures


def F(name, w, h, **more):
    node = {"kind": "field", "name": name, "w": "%gpt" % w, "h": "%gpt" % h}
    node.update(more)
    return node


def S(name, layout, children, **more):
    node = {"kind": "subform", "name": name, "layout": layout, "children": children}
    node.update(more)
    return node


def one_page(x=36, y=36, w=540, h=720, short="612pt", long_="792pt", landscape=False,
             name="P"):
    area = {"name": name, "short": short, "long": long_,
            "content": [{"name": "body", "x": "%gpt" % x, "y": "%gpt" % y,
                         "w": "%gpt" % w, "h": "%gpt" % h}]}
    if landscape:
        area["landscape"] = True
    return [area]


def computed_fixtures():
    out = []

    def add(name, root, areas=None):
        out.append({"name": name, "root": root, "areas": areas or one_page(), "computed": True})

    add("positioned-fields", {"layout": "position", "children": [
        F("a", 100, 20, x="10pt", y="10pt"), F("b", 50, 12.5, x="200pt", y="40pt")]})
    add("positioned-anchors", {"layout": "position", "children": [
        F(a, 40, 20, x="200pt", y="200pt", anchorType=a) for a in
        ["topCenter", "topRight", "middleLeft", "middleCenter", "middleRight", "bottomLeft",
         "bottomCenter", "bottomRight"]]})
    add("positioned-anchor-unknown", {"layout": "position", "children": [
        F("a", 40, 20, x="30pt", y="30pt", anchorType="sideways")]})
    add("positioned-subform-margins", {"layout": "position", "children": [
        S("s", "position", [F("f", 30, 10, x="2pt", y="3pt"), F("g", 20, 20, x="40pt", y="0pt")],
          x="50pt", y="60pt", margin=("5pt", "7pt", "4pt", "3pt"))]})
    add("positioned-subform-fixed", {"layout": "position", "children": [
        S("s", "position", [F("f", 30, 10, x="10pt", y="10pt")], x="20pt", y="20pt",
          w="200pt", h="100pt", margin=("6pt", "6pt", "6pt", "6pt"))]})
    add("positioned-subform-anchor", {"layout": "position", "children": [
        S("s", "position", [F("f", 30, 10, x="0pt", y="0pt")], x="100pt", y="100pt",
          w="50pt", h="20pt", anchorType="bottomRight")]})
    add("tb-fields", {"layout": "tb", "children": [
        F("a", 100, 20), F("b", 80, 15), F("c", 120, 10)]})
    add("tb-nested-margins", {"layout": "tb", "children": [
        S("s", "tb", [F("a", 100, 20), F("b", 60, 30)], margin=("4pt", "6pt", "2pt", "8pt")),
        S("t", "tb", [S("u", "tb", [F("c", 10, 10)], margin=("1pt", "2pt", "3pt", "4pt"))])]})
    add("tb-fixed-sizes", {"layout": "tb", "children": [
        S("s", "tb", [F("a", 10, 10)], w="300pt", h="50pt"), F("b", 20, 20)]})
    add("tb-hidden-invisible", {"layout": "tb", "children": [
        F("a", 50, 10), F("b", 50, 10, presence="invisible"), F("c", 50, 10, presence="hidden"),
        S("s", "tb", [F("d", 5, 5)], presence="hidden"), F("e", 50, 10)]})
    add("tb-relevance", {"layout": "tb", "children": [
        F("a", 50, 10, relevant="print"), F("b", 50, 10, relevant="-print"),
        S("s", "tb", [F("c", 20, 10), F("d", 20, 10, relevant="+print")], relevant="-print")]})
    add("lr-tb-wrap", {"layout": "tb", "children": [
        S("s", "lr-tb", [F("a", 80, 10), F("b", 80, 12), F("c", 80, 10)], w="200pt")]})
    add("lr-tb-no-width", {"layout": "tb", "children": [
        S("s", "lr-tb", [F("a", 80, 10), F("b", 80, 12), F("c", 80, 10)])]})
    add("rl-tb-wrap-margins", {"layout": "tb", "children": [
        S("s", "rl-tb", [F("a", 60, 10), F("b", 60, 20), F("c", 60, 10), F("d", 60, 5)],
          w="150pt", margin=("5pt", "5pt", "5pt", "5pt"))]})
    add("lr-tb-subforms", {"layout": "tb", "children": [
        S("s", "lr-tb", [S("x", "tb", [F("a", 70, 10)], w="70pt"),
                         S("y", "tb", [F("b", 70, 30)], w="70pt"),
                         S("z", "tb", [F("c", 70, 10)], w="70pt")], w="160pt")]})
    add("landscape-page", {"layout": "tb", "children": [F("a", 600, 20)]},
        one_page(x=20, y=20, w=752, h=572, landscape=True))
    add("small-content-area", {"layout": "position", "children": [
        F("a", 10, 10, x="5pt", y="5pt")]}, one_page(x=100, y=200, w=50, h=60))
    add("min-sizes", {"layout": "tb", "children": [
        {"kind": "field", "name": "a", "minW": "30pt", "minH": "12pt"},
        {"kind": "field", "name": "b", "minW": "45pt", "h": "9pt"}]})
    add("row-container", {"layout": "tb", "children": [
        S("r", "row", [F("a", 30, 10), F("b", 40, 10)]), F("after", 10, 10)]})
    add("deep-nesting", {"layout": "tb", "children": [
        S("a", "tb", [S("b", "position", [S("c", "tb", [F("f", 25, 15)],
                                            x="10pt", y="10pt")],
                        h="60pt")], margin=("3pt", "3pt", "3pt", "3pt"))]})
    return out


def pinned_fixtures():
    out = []

    def add(name, root, areas=None, data=None):
        fixture = {"name": name, "root": root, "areas": areas or one_page()}
        if data is not None:
            fixture["data"] = data
        out.append(fixture)

    text = '<ui><textEdit/></ui><para lineHeight="12pt"/>'
    many = [F("f%d" % i, 100, 30) for i in range(12)]
    # Splits and moves.
    add("split-tb-flow", {"layout": "tb", "children": [S("s", "tb", many)]},
        one_page(h=100))
    add("split-tb-margins", {"layout": "tb", "children": [
        S("s", "tb", many, margin=("4pt", "6pt", "4pt", "6pt"))]}, one_page(h=100))
    add("split-nested-tb", {"layout": "tb", "children": [
        S("outer", "tb", [S("inner", "tb", many[:8])])]}, one_page(h=120))
    add("split-text-field", {"layout": "tb", "children": [
        F("top", 100, 50), F("t", 200, 300, inner=text)]}, one_page(h=120))
    add("split-text-field-margins", {"layout": "tb", "children": [
        F("t", 200, 260, inner=text + '<margin topInset="3pt" bottomInset="3pt"/>')]},
        one_page(h=100))
    add("unsplittable-field-moves", {"layout": "tb", "children": [
        F("top", 100, 80), F("solid", 100, 40)]}, one_page(h=100))
    add("keep-intact-subform", {"layout": "tb", "children": [
        F("top", 100, 75), S("kept", "tb", [F("a", 50, 15), F("b", 50, 15)],
                             inner='<keep intact="contentArea"/>')]}, one_page(h=100))
    add("keep-intact-field", {"layout": "tb", "children": [
        F("top", 100, 70), F("t", 100, 60, inner=text + '<keep intact="contentArea"/>')]},
        one_page(h=100))
    add("field-taller-than-area", {"layout": "tb", "children": [
        F("top", 10, 10), F("huge", 100, 500)]}, one_page(h=200))
    add("line-taller-than-area", {"layout": "tb", "children": [
        F("t", 100, 3000, inner='<ui><textEdit/></ui><para lineHeight="1000pt"/>')]},
        one_page(h=700))
    add("font-size-zero", {"layout": "tb", "children": [
        F("t", 100, 900, inner='<ui><textEdit/></ui><font size="0pt"/>')]}, one_page(h=700))
    add("positioned-root-overflow", {"layout": "position", "children": [
        F("a", 50, 50, x="0pt", y="0pt"), F("b", 50, 50, x="0pt", y="900pt")]},
        one_page(h=100))
    add("positioned-in-tb-split", {"layout": "tb", "children": [
        S("s", "position", [F("a", 20, 20, x="0pt", y="150pt")], h="40pt"),
        S("t", "tb", many[:6])]}, one_page(h=100))
    add("fixed-height-tb", {"layout": "tb", "children": [
        S("s", "tb", many[:6], h="90pt")]}, one_page(h=120))
    add("lr-tb-split", {"layout": "tb", "children": [
        S("s", "lr-tb", [F("c%d" % i, 90, 40) for i in range(10)], w="200pt")]},
        one_page(h=100))
    # Breaks.
    sub = lambda name, inner="", kids=None: S(name, "tb", kids or [F(name + "f", 50, 10)],
                                              inner=inner)
    add("break-before-first-ignored", {"layout": "tb", "children": [
        sub("a", '<breakBefore targetType="pageArea"/>'),
        sub("b", '<breakBefore targetType="pageArea"/>')]})
    add("break-after", {"layout": "tb", "children": [
        sub("a"), sub("b", '<breakAfter targetType="contentArea"/>'), sub("c")]})
    add("break-then-breakBefore", {"layout": "tb", "children": [
        sub("a"), sub("b", '<break before="contentArea"/><breakBefore targetType="pageArea"/>')]})
    add("break-after-attribute", {"layout": "tb", "children": [
        sub("a"), sub("b", '<break after="pageArea"/>'), sub("c")]})
    two_areas = [
        {"name": "A", "id": "pa", "short": "612pt", "long": "792pt", "max": "2",
         "content": [{"name": "a1", "id": "ca1", "x": "36pt", "y": "36pt", "w": "540pt",
                      "h": "100pt"}]},
        {"name": "B", "id": "pb", "short": "612pt", "long": "792pt", "landscape": True,
         "content": [{"name": "b1", "id": "cb1", "x": "20pt", "y": "20pt", "w": "700pt",
                      "h": "80pt"},
                     {"name": "b2", "id": "cb2", "x": "20pt", "y": "300pt", "w": "700pt",
                      "h": "80pt"}]}]
    add("break-target-id", {"layout": "tb", "children": [
        sub("a"), sub("b", '<breakBefore targetType="contentArea" target="#cb2"/>'), sub("c")]},
        two_areas)
    add("break-target-unknown-id", {"layout": "tb", "children": [
        sub("a"), sub("b", '<breakBefore targetType="contentArea" target="#nothing"/>')]},
        two_areas)
    add("break-target-page-id", {"layout": "tb", "children": [
        sub("a"), sub("b", '<breakBefore targetType="pageArea" target="#pb"/>')]}, two_areas)
    add("break-target-som", {"layout": "tb", "children": [
        sub("a"), sub("b", '<breakBefore targetType="contentArea" target="som(b2)"/>')]},
        two_areas)
    add("break-start-new", {"layout": "tb", "children": [
        sub("a"), sub("b", '<breakBefore targetType="contentArea" target="#ca1" startNew="1"/>'),
        sub("c", '<breakBefore targetType="contentArea" target="#ca1"/>')]}, two_areas)
    # Page sets and occurrences.
    add("occurrences-wrap", {"layout": "tb", "children": [
        S("s", "tb", [F("f%d" % i, 100, 40) for i in range(20)])]}, two_areas)
    three_areas = [
        {"name": n, "short": "612pt", "long": "792pt", "max": m,
         "content": [{"name": n.lower(), "x": "36pt", "y": "36pt", "w": "540pt",
                      "h": h}]} for n, m, h in [("A", "1", "100pt"), ("B", "2", "150pt"),
                                                ("C", "0", "200pt")]]
    add("occurrences-three-areas", {"layout": "tb", "children": [
        S("s", "tb", [F("f%d" % i, 100, 45) for i in range(30)])]}, three_areas)
    no_content = [{"name": "E", "short": "612pt", "long": "792pt", "content": []}] + one_page()
    add("page-area-without-content", {"layout": "tb", "children": [F("a", 10, 10)]},
        no_content)
    page_content = one_page(h=100)
    page_content[0]["inner"] = '<draw name="header" x="10pt" y="5pt" w="200pt" h="20pt"/>'
    add("page-area-content", {"layout": "tb", "children": [
        S("s", "tb", many[:8])]}, page_content)
    add("subform-min-max", {"layout": "tb", "children": [
        S("s", "tb", [F("a", 50, 10)], minH="40pt", minW="120pt"),
        S("t", "lr-tb", [F("b", 70, 10), F("c", 70, 10)], maxW="100pt"),
        S("u", "tb", many[:5], maxH="60pt")]}, one_page(h=100))
    # Repeated subforms from data.
    record = S("rec", "tb", [F("v", 200, 30)], inner='<occur max="-1"/>')
    add("repeated-records", {"layout": "tb", "children": [record]}, one_page(h=100),
        "<form1>" + "".join("<rec><v>%d</v></rec>" % i for i in range(7)) + "</form1>")
    add("repeated-kept-records", {"layout": "tb", "children": [
        S("rec", "tb", [F("v", 200, 30), F("w", 200, 30)],
          inner='<occur max="-1"/><keep intact="contentArea"/>')]}, one_page(h=100),
        "<form1>" + "".join("<rec><v>%d</v><w>x</w></rec>" % i for i in range(4)) + "</form1>")
    # Tables.
    row = lambda name, cells, **more: S(name, "row", cells, **more)
    add("table-column-widths", {"layout": "tb", "children": [
        S("t", "table", [row("r", [F("a", 20, 10), F("b", 20, 10), F("c", 20, 10)]),
                         row("r", [F("a", 20, 12), F("b", 20, 10)])],
          columnWidths="100pt 50pt 70pt 99pt")]})
    add("table-fewer-widths", {"layout": "tb", "children": [
        S("t", "table", [row("r", [F("a", 20, 10), F("b", 40, 10), F("c", 30, 20)])],
          columnWidths="100pt")]})
    add("table-col-span", {"layout": "tb", "children": [
        S("t", "table", [row("r", [F("a", 30, 10), F("b", 40, 10), F("c", 50, 10)]),
                         row("r", [F("wide", 60, 10, colSpan="2"), F("d", 20, 10)])],
          columnWidths="60pt 60pt 60pt")]})
    add("table-nested", {"layout": "tb", "children": [
        S("t", "table", [row("r", [F("a", 20, 10), F("b", 20, 10)]),
                         S("inner", "table", [row("r", [F("x", 30, 10), F("y", 30, 10)])])],
          columnWidths="100pt 50pt")]})
    add("table-hidden-cell-align", {"layout": "tb", "children": [
        S("t", "table", [row("r", [
            F("h", 20, 10, presence="hidden"), F("a", 20, 10),
            S("s", "tb", [F("in", 30, 10)], w="100pt", h="30pt",
              inner='<para hAlign="right" vAlign="bottom"/>')])])]})
    add("table-split-rows", {"layout": "tb", "children": [
        F("top", 10, 30),
        S("t", "table", [row("r", [F("a", 20, 20), F("b", 20, 20)]) for _ in range(8)])]},
        one_page(h=100))
    add("table-in-positioned-fixed", {"layout": "tb", "children": [
        S("p", "position", [S("t", "table", [row("r", [F("a", 20, 40)]) for _ in range(5)])],
          h="700pt")]}, one_page(h=100))
    add("table-margins-width", {"layout": "tb", "children": [
        S("t", "table", [row("r", [F("a", 20, 10), F("b", 20, 10)],
                             margin=("2pt", "2pt", "2pt", "2pt"))],
          w="200pt", margin=("5pt", "5pt", "5pt", "5pt"))]})
    add("table-split-text-cell", {"layout": "tb", "children": [
        F("top", 10, 40),
        S("t", "table", [row("r", [F("a", 40, 20), F("t", 100, 120, inner=text)])])]},
        one_page(h=100))
    return out


def main():
    pin, out_dir = None, OUT
    args = sys.argv[1:]
    while args:
        if len(args) >= 2 and args[0] == "--pin":
            pin = args[1]
        elif len(args) >= 2 and args[0] == "--out":
            out_dir = args[1]
        else:
            sys.exit(__doc__)
        args = args[2:]
    os.makedirs(out_dir, exist_ok=True)
    fixtures = computed_fixtures() + pinned_fixtures()
    assert len(fixtures) == 60, len(fixtures)
    for index, fixture in enumerate(fixtures, 1):
        name = "%02d-%s" % (index, fixture["name"])
        path = os.path.join(out_dir, name + ".xdp")
        with open(path, "w") as out:
            out.write(package(fixture))
        expected = os.path.join(out_dir, name + ".layout")
        if fixture.get("computed"):
            with open(expected, "w") as out:
                out.write(compute(fixture))
        elif pin:
            result = subprocess.run([pin, "layout", "--rules", path], check=True, capture_output=True,
                                    text=True)
            with open(expected, "w") as out:
                out.write(result.stdout)


if __name__ == "__main__":
    main()
