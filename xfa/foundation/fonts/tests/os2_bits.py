#!/usr/bin/python3
"""Prints the OS/2 signature of every font file fontconfig lists for the
families given as arguments, one face a line:
"family<TAB>u0 u1 u2 u3<TAB>c0 c1" with the ulUnicodeRange and
ulCodePageRange words in decimal, as fontTools reads them. The family is
fontconfig's first family name of the face."""
import subprocess
import sys

from fontTools.ttLib import TTCollection, TTFont


def faces(path):
    if path.lower().endswith((".ttc", ".otc")):
        return list(TTCollection(path, lazy=True).fonts)
    return [TTFont(path, lazy=True)]


def main():
    for family in sys.argv[1:]:
        listing = subprocess.run(
            ["fc-list", family, "file", "index", "family"], capture_output=True, text=True
        ).stdout
        for line in listing.splitlines():
            path, _, rest = line.partition(": ")
            if not rest:
                continue
            names = rest.split(":")[0].split(",")
            index = 0
            for field in rest.split(":"):
                if field.startswith("index="):
                    index = int(field[len("index=") :])
            try:
                font = faces(path)[index]
                os2 = font["OS/2"]
            except Exception:
                continue
            unicode_words = [os2.ulUnicodeRange1, os2.ulUnicodeRange2, os2.ulUnicodeRange3,
                             os2.ulUnicodeRange4]
            code_pages = [getattr(os2, "ulCodePageRange1", 0), getattr(os2, "ulCodePageRange2", 0)]
            print("%s\t%s\t%s" % (names[0], " ".join(map(str, unicode_words)),
                                  " ".join(map(str, code_pages))))


if __name__ == "__main__":
    main()
