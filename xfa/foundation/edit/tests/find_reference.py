#!/usr/bin/python3
"""Reference answers of the edit engine's substring search, with str.find.

Reads cases from standard input, one per line: "ignore_case start text pattern"
(text and pattern as hexadecimal UTF-16 units joined by '.', possibly empty).
Prints, per case, the index of the last character of every occurrence that
begins after start, overlapping ones included, as one line of numbers.
"""

import sys

FOLD = {c: c + 32 for c in range(ord("A"), ord("Z") + 1)}


def units(field):
    return "".join(chr(int(u, 16)) for u in field.split(".") if u)


def main():
    for line in sys.stdin:
        fields = line.rstrip("\n").split(" ")
        ignore_case, start = int(fields[0]), int(fields[1])
        text, pattern = units(fields[2]), units(fields[3])
        if ignore_case:
            text, pattern = text.translate(FOLD), pattern.translate(FOLD)
        ends = []
        if pattern:
            i = text.find(pattern, start + 1)
            while i >= 0:
                ends.append(i + len(pattern) - 1)
                i = text.find(pattern, i + 1)
        print(" ".join(str(e) for e in ends))


if __name__ == "__main__":
    main()
