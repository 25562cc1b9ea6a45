#!/usr/bin/python3
"""Regenerates pdf/page/fonttables/pdf_fontencoding_data.cpp, the simple
encodings' glyph names and Unicode values.

Run by hand (not by the build), with Debian's ghostscript and python3-fonttools:
    /usr/bin/python3 scripts/gen-encodings.py > pdf/page/fonttables/pdf_fontencoding_data.cpp

Sources:
- The encoding vectors are Ghostscript's encoding resources (package
  ghostscript), printed by
      gs -q -dNODISPLAY -c '/WinAnsiEncoding /Encoding findresource {==} forall quit'
  for StandardEncoding, WinAnsiEncoding, MacRomanEncoding, MacExpertEncoding,
  SymbolEncoding, DingbatsEncoding and PDFDocEncoding.
- Names become Unicode values through the Adobe Glyph List of fontTools.agl
  (the first value of a name, as KL_GlyphNameToUnicode reads it); the
  ZapfDingbats names a1 ... a191 through fontTools' ZapfDingbats list.

Where Ghostscript's vectors differ from the character sets of the PDF standard
(PDF Reference, Appendix D), the standard wins; FIXES below lists each such
code and the script prints it to standard error. Then the standard's notes and
this system's own rules are applied (see apply_rules).

Encoding numbers: 1 WinAnsi, 2 MacRoman, 3 MacExpert, 4 Standard, 5 Symbol,
6 ZapfDingbats, 7 PDFDocEncoding, 8 the Microsoft Symbol font encoding
(Unicode values only).
"""

import subprocess
import sys

from fontTools import agl

GS_VECTORS = {
    1: "WinAnsiEncoding",
    2: "MacRomanEncoding",
    3: "MacExpertEncoding",
    4: "StandardEncoding",
    5: "SymbolEncoding",
    6: "DingbatsEncoding",
    7: "PDFDocEncoding",
}

# (encoding, code) -> name in the standard's table (None: no character there).
FIXES = {
    # The standard's ZapfDingbats set holds 14 glyphs at 0x80-0x8D (the font's
    # own encoding) that Ghostscript's DingbatsEncoding leaves out.
    (6, 0x80): "a89", (6, 0x81): "a90", (6, 0x82): "a93", (6, 0x83): "a94",
    (6, 0x84): "a91", (6, 0x85): "a92", (6, 0x86): "a205", (6, 0x87): "a85",
    (6, 0x88): "a206", (6, 0x89): "a86", (6, 0x8A): "a87", (6, 0x8B): "a88",
    (6, 0x8C): "a95", (6, 0x8D): "a96",
    # In the standard's WinAnsiEncoding only 0x95 is the bullet; the unused
    # codes merely display as one (their Unicode value is set below), so they
    # have no glyph name. Ghostscript names them "bullet".
    (1, 0x7F): None, (1, 0x81): None, (1, 0x8D): None, (1, 0x8F): None,
    (1, 0x90): None, (1, 0x9D): None,
}

WINANSI_UNUSED = (0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D)

# PDFDocEncoding names of this system's own, kept apart from the standard
# names of the same characters; their Unicode values stay those of the
# standard names.
PDFDOC_OWN_NAMES = {
    0x80: "bullet3", 0x99: "Zcaron2", 0x9E: "zcaron2",
    0xAB: "guillemotleft4", 0xBB: "guillemotright4",
}

# The Microsoft Symbol font encoding: the Symbol table with these values.
MS_SYMBOL_CHANGES = {
    0x60: 0x203E, 0xA4: 0x2215, 0xA9: 0x2664, 0xB7: 0x2219, 0xBC: 0x22EF,
    0xD2: 0x00AE, 0xD3: 0x00A9, 0xD4: 0x2122,
}
MS_SYMBOL_EMPTY = ([0xA0, 0xBD, 0xBE, 0xC0, 0xE2, 0xE3, 0xE4] + list(range(0xE6, 0xF0)) +
                   [0xF4] + list(range(0xF6, 0xFF)))

# First code with a name: 24 for PDFDocEncoding, 32 for the others.
FIRST_NAMED = {7: 24}


def gs_vector(resource):
    program = f"/{resource} /Encoding findresource {{ == }} forall quit"
    text = subprocess.run(["gs", "-q", "-dNODISPLAY", "-c", program], check=True,
                          capture_output=True, text=True).stdout.split()
    assert len(text) == 256, resource
    names = [word.lstrip("/") for word in text]
    return [None if name == ".notdef" else name for name in names]


def name_to_unicode(name, dingbats):
    if dingbats and name != "space":
        text = agl._zapfDingbatsToUnicode(name)
        assert text, name
        return ord(text)
    values = agl.LEGACY_AGL2UV.get(name)
    assert values, name
    return values[0]


def apply_rules(names, unicodes):
    win = unicodes[1]
    assert win[0x80] == 0x20AC and unicodes[7][0xA0] == 0x20AC  # the euro signs
    for code in WINANSI_UNUSED:
        win[code] = 0x2022
    # Two deviations from the standard that this system keeps: the no-break
    # space and the soft hyphen of WinAnsiEncoding read as their plain forms.
    win[0xA0] = 0x0020
    win[0xAD] = 0x002D
    for code in range(1, 24):
        unicodes[7][code] = code
    for code, name in PDFDOC_OWN_NAMES.items():
        names[7][code] = name
    ms = list(unicodes[5])
    for code, value in MS_SYMBOL_CHANGES.items():
        ms[code] = value
    for code in MS_SYMBOL_EMPTY:
        ms[code] = 0
    unicodes[8] = ms


def main():
    names, unicodes = {}, {}
    for number, resource in GS_VECTORS.items():
        vector = gs_vector(resource)
        for (encoding, code), name in FIXES.items():
            if encoding == number and vector[code] != name:
                print(f"{resource} 0x{code:02X}: Ghostscript has {vector[code]}, "
                      f"the standard {name}", file=sys.stderr)
                vector[code] = name
        first = FIRST_NAMED.get(number, 32)
        for code in range(first):
            assert vector[code] is None, (resource, code)
        names[number] = vector
        unicodes[number] = [0 if name is None else name_to_unicode(name, number == 6)
                            for name in vector]
    apply_rules(names, unicodes)

    blob, offset_of = [], {}
    # Names start with a letter, so a "\0" separator never runs into an octal escape.
    position = 0
    for number in range(1, 8):
        for name in names[number]:
            if name is not None and name not in offset_of:
                offset_of[name] = position
                blob.append(name)
                position += len(name) + 1
    assert position < 0xFFFF and all(name[0].isalpha() for name in blob)

    out = sys.stdout
    out.write("// Generated by scripts/gen-encodings.py from Ghostscript's encoding vectors and\n")
    out.write("// the glyph lists of fontTools.agl (python3-fonttools). Do not edit.\n")
    out.write('#include "pdf/page/fonttables/pdf_fontencoding_imp.h"\n\n')
    out.write("// clang-format off\n")
    out.write("const char kPDFEncodingNameBlob[] =\n")
    line = ""
    for name in blob:
        piece = name + "\\0"
        if len(line) + len(piece) > 94:
            out.write(f'    "{line}"\n')
            line = ""
        line += piece
    out.write(f'    "{line}";\n\n')
    out.write("const KL_UINT16 kPDFEncodingNameOffsets[7][256] = {\n")
    for number in range(1, 8):
        items = ["0xFFFF" if name is None else str(offset_of[name]) for name in names[number]]
        out.write(f"    {{  // {GS_VECTORS[number]}\n")
        for row in range(0, 256, 16):
            out.write("        " + ", ".join(items[row:row + 16]) + ",\n")
        out.write("    },\n")
    out.write("};\n\n")
    out.write("const KL_UINT16 kPDFEncodingUnicodes[8][256] = {\n")
    for number in range(1, 9):
        label = GS_VECTORS.get(number, "Microsoft Symbol")
        out.write(f"    {{  // {label}\n")
        for row in range(0, 256, 12):
            out.write("        " + ", ".join(f"0x{v:04X}" for v in unicodes[number][row:row + 12])
                      + ",\n")
        out.write("    },\n")
    out.write("};\n")
    out.write("// clang-format on\n")


if __name__ == "__main__":
    main()
