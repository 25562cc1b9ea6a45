#!/usr/bin/python3
"""Checks color.convert against an independent model of the conversions.

Usage: color_oracle.py APIRUN [COUNT] [SEED]

Makes COUNT random colour arrays (each space, in-range and out-of-range
components, edge values), converts every one into every space through
apirun, and compares each result component with the model bit for bit.
The model works on exact fractions: every operation is rounded to the
64-bit significand of extended precision, and each stored component to a
float (round to nearest, ties to even), with the single-precision weights
0.3, 0.59 and 0.11. Prints the mismatches and exits 1 when there is one.
"""

import random
import struct
import subprocess
import sys
from fractions import Fraction

SPACES = ["T", "G", "RGB", "CMYK"]
COUNTS = {"T": 0, "G": 1, "RGB": 3, "CMYK": 4}


def round_to(x, bits, min_exponent):
    """x rounded to a binary significand of `bits` bits, ties to even."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    a = abs(x)
    exponent = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** exponent > a:
        exponent -= 1
    exponent = max(exponent, min_exponent)
    ulp = Fraction(2) ** (exponent - bits + 1)
    scaled = a / ulp
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return sign * whole * ulp


def ext(x):
    return round_to(x, 64, -16382)


def f32(x):
    return round_to(Fraction(x), 24, -126)


W_RED, W_GREEN, W_BLUE = f32(0.3), f32(0.59), f32(0.11)


def convert(space, components, target):
    """The record of color.convert: (target, four components)."""
    c = [f32(v) for v in components] + [Fraction(0)] * (4 - len(components))
    if space == target or space == "T" or target == "T":
        return c
    used = c[: COUNTS[space]]
    if any(v < 0 or v > 1 for v in used):
        return c
    one = Fraction(1)
    if space == "G":
        if target == "RGB":
            return [c[0], c[0], c[0], c[3]]
        return [Fraction(0), Fraction(0), Fraction(0), f32(ext(one - c[0]))]
    if space == "RGB":
        if target == "G":
            gray = ext(ext(ext(W_RED * c[0]) + ext(W_GREEN * c[1])) + ext(W_BLUE * c[2]))
            return [f32(gray), c[1], c[2], c[3]]
        cmy = [f32(ext(one - v)) for v in c[:3]]
        return cmy + [min(cmy)]
    if target == "G":
        ink = ext(ext(ext(ext(W_RED * c[0]) + ext(W_GREEN * c[1])) + ext(W_BLUE * c[2])) + c[3])
        return [f32(ext(one - min(one, ink))), c[1], c[2], c[3]]
    rgb = [f32(ext(one - min(one, ext(v + c[3])))) for v in c[:3]]
    return rgb + [c[3]]


def random_component(rng):
    kind = rng.random()
    if kind < 0.06:
        return rng.choice([0.0, 1.0])
    if kind < 0.10:
        return rng.choice([1.5, -0.25, 2.0, 1.0000001])
    if kind < 0.18:
        return rng.random() * 1e-6
    if kind < 0.24:
        return 1 - rng.random() * 1e-6
    return rng.random()


def main():
    apirun = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 270)
    colours = []
    for _ in range(count):
        space = rng.choice(SPACES)
        colours.append((space, [random_component(rng) for _ in range(COUNTS[space])]))
    literals = ",".join(
        "[" + ",".join(['"%s"' % space] + [repr(v) for v in components]) + "]"
        for space, components in colours
    )
    script = (
        "var colours = [%s]; var spaces = %s; var lines = [];"
        "for (var i = 0; i < colours.length; ++i) { var row = [];"
        " for (var j = 0; j < spaces.length; ++j)"
        "  row.push(color.convert(colours[i], spaces[j]).join(\",\"));"
        " lines.push(row.join(\";\")); }"
        "console.println(lines.join(\"\\n\"));"
    ) % (literals, "[" + ",".join('"%s"' % s for s in SPACES) + "]")
    run = subprocess.run([apirun, "-e", script], capture_output=True, text=True)
    if run.returncode != 0:
        print("apirun failed:", run.stderr)
        return 1
    lines = run.stdout.rstrip("\n").split("\n")
    if len(lines) != count:
        print("expected %d lines, got %d" % (count, len(lines)))
        return 1
    failures = 0
    checked = 0
    for (space, components), line in zip(colours, lines):
        for target, text in zip(SPACES, line.split(";")):
            got = text.split(",")
            want = convert(space, components, target)[: COUNTS[target]]
            checked += 1
            ok = got[0] == target and len(got) == 1 + len(want)
            if ok:
                for value, expected in zip(got[1:], want):
                    # The script prints a number with at most 17 digits,
                    # which names one float: compare the float bits.
                    if struct.pack("<f", float(value)) != struct.pack("<f", float(expected)):
                        ok = False
            if not ok:
                failures += 1
                if failures <= 20:
                    print("%s %r -> %s: got %s, want %s" % (
                        space, components, target, text,
                        ",".join([target] + [repr(float(v)) for v in want])))
    print("%d conversions checked, %d differ" % (checked, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
