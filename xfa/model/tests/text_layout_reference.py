#!/usr/bin/env python3
"""Independent reference for the text layout's line breaking.

Generates plain paragraphs (ASCII words and single spaces) in text draws of
Liberation Sans and Liberation Serif at 8-20 points, widths 40-400 points,
with para margins, indents and the four alignments, writes them as one XDP
package, and breaks each greedily at spaces with the advances FreeType
reads from the same font files: a word joins the line while the line's
width up to the word's end stays within the line's room plus the break
tolerance of a fifth of the font size. The draw's height
is then the first line's font size plus 1.2 times the size for every later
line. Prints "NAME W H" per draw (two decimals), the table the layout probe
must reproduce.

With --pieces it prints instead, per line, "NAME LINE X W TOP H": where
the line's text starts and how wide it is after alignment (justified lines
but the last fill their room), its top and its height. Lengths are stored
as the form's measurements keep them (thousandths scaled by the float just
below 1000 and truncated: "3pt" is 2.999), and a wrapped line keeps the
space it broke at, which centring and right alignment count; a line that
overflows into the tolerance is not moved left, and a justified line of
one word stays as it is.

Run: python3 text_layout_reference.py XDP_OUT [--count N] [--seed S] [--pieces]
"""
import argparse
import random
import subprocess

import freetype

FACES = ["Liberation Sans", "Liberation Serif"]
ALIGNS = ["left", "center", "right", "justify"]
WORDS = ("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
         "incididunt ut labore et dolore magna aliqua Ut enim ad minim veniam quis nostrud "
         "exercitation ullamco laboris nisi aliquip ex ea commodo consequat Duis aute irure "
         "in reprehenderit voluptate velit esse cillum fugiat nulla pariatur").split()


def face_file(family):
    return subprocess.run(["fc-match", "-f", "%{file}", family + ":style=Regular"],
                          check=True, capture_output=True, text=True).stdout


class Advances:
    def __init__(self, path):
        self.face = freetype.Face(path)
        self.cache = {}

    def em1000(self, ch):
        # Advances in thousandths of an em, as the layout's fonts report them.
        if ch not in self.cache:
            self.face.load_char(ch, freetype.FT_LOAD_NO_SCALE)
            units = self.face.glyph.advance.x
            self.cache[ch] = int(units * 1000 / self.face.units_per_EM)
        return self.cache[ch]

    def width(self, text, size):
        return sum(self.em1000(c) for c in text) * size / 1000.0


def stored(points):
    # The float just below 1000, as single precision holds it.
    return int(points * 999.99993896484375) / 1000.0


def break_lines(words, adv, size, first_room, room):
    lines, current = [], ""
    for word in words:
        candidate = word if not current else current + " " + word
        limit = first_room if not lines else room
        if current and adv.width(candidate, size) > limit + 0.2 * size:
            lines.append(current)
            current = word
        else:
            current = candidate
    lines.append(current)
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("xdp")
    parser.add_argument("--count", type=int, default=300)
    parser.add_argument("--seed", type=int, default=229)
    parser.add_argument("--pieces", action="store_true")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    advances = {family: Advances(face_file(family)) for family in FACES}
    draws, table = [], []
    for i in range(args.count):
        family = rng.choice(FACES)
        size = rng.randint(8, 20)
        width = rng.randint(40, 400)
        left = rng.choice([0, 0, 3, 6])
        right = rng.choice([0, 0, 2, 5])
        indent = rng.choice([0, 0, 4, 10])
        align = rng.choice(ALIGNS)
        adv = advances[family]
        room = width - left - right
        # Every word must fit a line of its own: the engine would cut it.
        pool = [w for w in WORDS if adv.width(w, size) <= room - indent - 1]
        if not pool:
            continue
        words = [rng.choice(pool) for _ in range(rng.randint(1, 30))]
        lines = break_lines(words, adv, size, room - indent, room)
        height = size + (len(lines) - 1) * 1.2 * size
        name = "p%d" % i
        draws.append(
            '<draw name="%s" w="%dpt"><value><text>%s</text></value>'
            '<font typeface="%s" size="%dpt"/><para hAlign="%s" marginLeft="%dpt" '
            'marginRight="%dpt" textIndent="%dpt"/></draw>'
            % (name, width, " ".join(words), family, size, align, left, right, indent))
        if not args.pieces:
            table.append("%s %.2f %.2f" % (name, width, height))
            continue
        top = 0.0
        s_left, s_right, s_indent = stored(left), stored(right), stored(indent)
        s_room = stored(width) - s_left - s_right
        for n, line in enumerate(lines):
            start = s_left + (s_indent if n == 0 else 0)
            line_room = s_room - (s_indent if n == 0 else 0)
            w = adv.width(line, size)
            kept = w + (adv.width(" ", size) if n + 1 < len(lines) else 0)
            # A line that overflows into the tolerance is not moved left,
            # and a line of one word has no space to widen.
            if align == "center":
                start += max(0.0, (line_room - kept) / 2)
            elif align == "right":
                start += max(0.0, line_room - kept)
            elif align == "justify" and n + 1 < len(lines) and " " in line:
                w = line_room
            line_height = size if n == 0 else 1.2 * size
            table.append("%s %d %.5f %.5f %.5f %.5f" % (name, n, start, w, top, line_height))
            top += line_height
    with open(args.xdp, "w") as out:
        out.write('<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/">\n<template><subform '
                  'name="form1" layout="tb"><pageSet><pageArea name="P"><medium short="612pt" '
                  'long="100000pt"/><contentArea name="body" w="500pt" h="100000pt"/>'
                  '</pageArea></pageSet>%s</subform></template>\n</xdp:xdp>\n' % "".join(draws))
    print("\n".join(table))


if __name__ == "__main__":
    main()
