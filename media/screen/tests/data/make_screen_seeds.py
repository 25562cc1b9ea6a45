#!/usr/bin/env python3
"""Writes the seeds of media_screen_fuzzer: one-page PDF files whose Screen
and Sound annotations carry hostile MK, BS, AP, CA, IT, AA and Sound
entries."""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "screen_seeds")


def pdf(annots, extra=()):
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"]
    refs = b" ".join(b"%d 0 R" % (4 + i) for i in range(len(annots)))
    objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [" + refs + b"] >>")
    objects += list(annots) + list(extra)
    out = b"%PDF-1.7\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    return out


def screen(entries):
    return b"<< /Type /Annot /Subtype /Screen /Rect [10 10 110 60] " + entries + b" >>"


def sound(entries):
    return b"<< /Type /Annot /Subtype /Sound /Rect [10 10 30 30] " + entries + b" >>"


FORM = (b"<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] "
        b"/Resources << /XObject << /Pic 6 0 R >> >> /Length 8 >>\nstream\n/Pic Do\n\nendstream")
IMAGE = (b"<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
         b"/BitsPerComponent 8 /Length 3 >>\nstream\n\xff\x00\x00\nendstream")

SEEDS = {
    "rotations.pdf": pdf([screen(b"/MK << /R 2147483647 >> /CA 1e38"),
                          screen(b"/MK << /R -2147483648 /BC [1 2] >> /CA -5")]),
    "borders.pdf": pdf([screen(b"/BS << /W -4 /S /D /D [] >> /C [0.5]"),
                        screen(b"/BS << /W 1e30 /S /Dz /D [2147483647 -1 9] >> /C [1 0 0 0 1]")]),
    "selficon.pdf": pdf([screen(b"/MK << /I 5 0 R >> /AP << /N 5 0 R >>")], [FORM, IMAGE]),
    "emptyxobject.pdf": pdf([screen(b"/MK << /I 5 0 R /IF 7 >> /AP << /N 5 0 R >>")],
                            [b"<< /Subtype /Form /Resources << /XObject << >> >> /Length 0 >>\n"
                             b"stream\n\nendstream"]),
    "apdict.pdf": pdf([screen(b"/AP << /N << /On 3 0 R >> >> /IT (x) /Rect [50 50 0 0]")]),
    "actions.pdf": pdf([screen(b"/A << /S /Rendition /R << /S /SR /R [5 0 R 5 0 R] >> >> "
                               b"/AA << /U 4 0 R /PV << /R << /S /SR /R [<< /S /MR >>] >> >> >>")],
                       [b"<< /S /SR /R [5 0 R << /S /MR /N (n) >>] >>"]),
    "sounds.pdf": pdf([sound(b"/Name /mIc /C [0 0 1] /CA 1e39 /Sound 5 0 R"),
                       sound(b"/Name (Ear) /Sound 6 0 R /AP << /N 4 0 R >>"),
                       sound(b"/Sound 7 0 R")],
                      [b"<< /B 2147483647 /C -3 /R 1e40 /E /ALAW /Length 0 >>\nstream\n\nendstream",
                       b"<< /E 7 >>",
                       b"<< /E /Signed /Length 0 >>\nstream\n\nendstream"]),
}


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
