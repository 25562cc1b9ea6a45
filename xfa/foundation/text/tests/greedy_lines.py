#!/usr/bin/python3
"""Reference line breaking for the text renderer's tests.

Reads cases from standard input, one a line: "size<TAB>width<TAB>text" (size
and width in points, text of ASCII words and single spaces). For each case
prints the lines, joined by "|", then a tab and the widest line in break units
(1/20000 point), trailing spaces included.

The rule is greedy break-at-space with trailing spaces hanging past the width:
a word that does not fit goes to the next line; a word wider than a line alone
is cut after its last character that fits (at least one character a line).
Advances come from the font file through FreeType, in 1/1000 em truncated,
and a character at size s points is s * 20 * advance break units wide.
"""
import sys

import freetype


def main():
    face = freetype.Face(sys.argv[1])
    upem = face.units_per_EM
    cache = {}

    def advance(ch):
        if ch not in cache:
            face.load_char(ch, freetype.FT_LOAD_NO_SCALE)
            cache[ch] = int(face.glyph.advance.x * 1000 / upem)
        return cache[ch]

    for case in sys.stdin.read().split("\n"):
        if not case:
            continue
        size, width, text = case.split("\t")
        unit = round(float(size) * 20)
        limit = round(float(width) * 20000)
        lines = []
        line = []  # (character, width)

        def split():
            # The line overflows: after its last space, else after the last
            # character that fits.
            spaces = [i for i, (c, _) in enumerate(line[:-1]) if c == " "]
            if spaces:
                cut = spaces[-1]
            else:
                cut, pos = 0, 0
                for i, (_, w) in enumerate(line[:-1]):
                    pos += w
                    if pos <= limit:
                        cut = i
            lines.append(line[: cut + 1])
            del line[: cut + 1]

        for ch in text:
            line.append((ch, unit * advance(ch)))
            if ch != " " and sum(w for _, w in line) > limit:
                split()
        while line:
            if line[-1][0] != " " and sum(w for _, w in line) > limit and len(line) > 1:
                split()
            else:
                lines.append(line[:])
                line.clear()
        widest = max(sum(w for _, w in l) for l in lines)
        print("|".join("".join(c for c, _ in l) for l in lines) + "\t" + str(widest))


if __name__ == "__main__":
    main()
