#!/usr/bin/env python3
"""Writes the content fuzz target's seed corpus: small content streams, each
preceded by the byte that chooses the parse flags (bit 0 text only, 1 keep
marked content, 2 forms as objects, 3 decode inline images)."""
import os
import sys
import zlib

SEEDS = {
    "paths": b"q 1 0 0 1 10 10 cm 0 0 m 100 0 l 100 50 50 100 0 50 c h f "
             b"2 w [3 1] 0 d 0 0 50 50 re S 10 10 m 20 20 30 30 v 40 40 y b* Q",
    "clip": b"0 0 100 100 re W n 5 5 m W* f 10 10 20 20 re W n 1 0 0 RG 0 0 10 10 re B",
    "colors": b"/CS0 cs 1 sc /DeviceRGB CS 0.1 0.2 0.3 SC /Pattern cs 0.5 /P0 scn "
              b"0.5 g 0 0 0 1 k 1 0 0 rg 0 0 1 1 re f /GS0 gs /Sh0 sh",
    "text": b"BT /F1 12 Tf 14 TL 72 700 Td (Hello) Tj T* [(W) 120 (orld) -50] TJ "
            b"2 Tr 50 Tz (A) ' 1 2 (B) \" 7 Tr (clip) Tj ET 0 0 1 1 re f",
    "tokens": b"%comment\n/a#20b 1 2 [1 [2 3] 4] <</A <</B [1 2]>>>> (a\\101\\\nb) <4142 3> "
              b"true false null ) ] } > xyz w",
    "abort": b"0 0 m 1 1 l S 1 0 RG 0 0 5 5 re f",
    "inline": b"q BI /W 4 /H 1 /BPC 8 /CS /G ID \x01\x02\x03\x04 EI Q "
              b"BI /W 2 /H 1 /BPC 8 /CS /G /F /AHx ID 4142> EI "
              b"BI /W 3 /H 1 /BPC 8 /CS /G /F /Fl ID " + zlib.compress(b"xyz") + b" EI",
    "marks": b"/Span BMC /P <</MCID 0>> BDC 0 0 1 1 re f EMC EMC BX foo EX 1 0 d0 1 0 0 0 1 1 d1",
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "data", "content_seeds")
    os.makedirs(folder, exist_ok=True)
    for name, content in SEEDS.items():
        for flags in (0x06, 0x0F):
            with open(os.path.join(folder, "%s_%02x" % (name, flags)), "wb") as out:
                out.write(bytes([flags]) + content)


if __name__ == "__main__":
    main()
