#!/usr/bin/env python3
"""Checks the widths and places of the committed rich-text pieces.

Reads data/richtext/values.txt and values.pieces and, for every piece,
recomputes its width from the advances FreeType reads from the face the
piece names (thousandths of an em, times the size, times the horizontal
scale, plus the letter spacing of its value once per character), and checks
that a piece starts where the piece before it on the same line ends unless
a tab stands between them. Tabs and line feeds are not measured; a
justified line that wrapped must fill the draw's width. Prints one
line per mismatch and exits non-zero when there is any.

Run: python3 rich_text_widths.py DATA_DIR
"""
import re
import subprocess
import sys

import freetype

ROW = re.compile(r"^(\S+) (\d+) '(.*)' (\S+) ([\d.]+) ([0-9A-F]{8}) x([-\d.]+) w([-\d.]+) ")


class Face:
    def __init__(self, ps_name):
        path = subprocess.run(["fc-match", "-f", "%{file}", ":postscriptname=" + ps_name],
                              check=True, capture_output=True, text=True).stdout
        self.face = freetype.Face(path)
        self.cache = {}

    def em1000(self, ch):
        if ch not in self.cache:
            self.face.load_char(ch, freetype.FT_LOAD_NO_SCALE)
            self.cache[ch] = int(self.face.glyph.advance.x * 1000 / self.face.units_per_EM)
        return self.cache[ch]


def own_style(markup, text):
    # The style attribute of the element whose text the piece is.
    found = re.search(r'style="([^"]*)">' + re.escape(text) + "<", markup)
    return found.group(1) if found else ""


def style_number(style, name, default):
    found = re.search(name + r":\s*([\d.]+)", style)
    return float(found.group(1)) if found else default


def main():
    data = sys.argv[1]
    values = {}
    for line in open(data + "/values.txt"):
        if line.startswith("#") or "|" not in line:
            continue
        name, markup = line.rstrip("\n").split("|", 1)
        values[name] = markup
    faces, errors, previous = {}, 0, None
    for line in open(data + "/values.pieces"):
        if line.startswith("#"):
            continue
        row = ROW.match(line)
        if not row:
            print("unreadable:", line.rstrip())
            errors += 1
            continue
        name, line_no, text, ps, size, _, x, w = row.groups()
        text = text.replace("\\t", "\t").replace("\\n", "\n")
        size, x, w = float(size), float(x), float(w)
        markup = values[name]
        key = (name, line_no)
        if previous and previous[0] == key and not previous[3] and abs(previous[1] - x) > 0.011:
            print("%s line %s: '%s' starts at %.2f, the piece before ends at %.2f"
                  % (name, line_no, text, x, previous[1]))
            errors += 1
        tab = "\t" in text
        previous = (key, x + w, text, tab)
        if tab or "\n" in text:
            continue
        if ps not in faces:
            faces[ps] = Face(ps)
        style = own_style(markup, text)
        scale = style_number(style, "xfa-font-horizontal-scale", 100)
        spacing = style_number(style, "letter-spacing", 0)
        expected = sum(faces[ps].em1000(c) for c in text) * size / 1000.0 * scale / 100.0
        expected += spacing * len(text)
        if "text-align:justify" in markup and text.endswith(" "):
            # A justified line that wrapped fills the draw's 400 points up to
            # its trailing space.
            trailing = len(text) - len(text.rstrip(" "))
            expected = 400 - x + trailing * faces[ps].em1000(" ") * size / 1000.0
        if abs(expected - w) > 0.011:
            print("%s line %s: '%s' in %s is %.2f wide, FreeType gives %.3f"
                  % (name, line_no, text, ps, w, expected))
            errors += 1
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
