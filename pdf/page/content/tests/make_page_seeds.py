#!/usr/bin/env python3
"""Writes the page_fuzzer seed corpus (data/page_seeds): small PDFs with
nested and self-drawing forms, inline images in every abbreviated filter,
marked content, shadings, a Type 3 font whose glyph shows itself, and a
Contents array splitting an operator; with qpdf, object-stream variants."""
import base64
import os
import shutil
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "data", "page_seeds")


def stream(num, data, extra=""):
    if isinstance(data, str):
        data = data.encode("latin-1")
    return b"%d 0 obj\n<< %s /Length %d >>\nstream\n" % (num, extra.encode(), len(data)) + \
        data + b"\nendstream\nendobj\n"


def obj(num, body):
    return b"%d 0 obj\n%s\nendobj\n" % (num, body.encode("latin-1"))


def pdf(contents, resources, objects):
    """Objects 1-3 are the catalog, pages and page; the rest are given."""
    pieces = [obj(1, "<< /Type /Catalog /Pages 2 0 R >>"),
              obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
              obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents %s "
                     "/Resources %s >>" % (contents, resources))] + objects
    out = b"%PDF-1.5\n"
    offsets = {}
    for piece in pieces:
        offsets[int(piece.split(b" ", 1)[0])] = len(out)
        out += piece
    size = max(offsets) + 1
    xref = len(out)
    out += b"xref\n0 %d\n" % size
    for n in range(size):
        out += (b"%010d 00000 n \n" % offsets[n]) if n in offsets else b"0000000000 65535 f \n"
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref)
    return out


def seeds():
    square = "0 0 m 9 0 l 9 9 l h f"
    yield "forms_nested", pdf("4 0 R", "<< /XObject << /A 5 0 R >> >>", [
        stream(4, "q 2 0 0 2 10 10 cm /A Do Q /A Do"),
        stream(5, "1 0 0 rg " + square + " /B Do", "/Subtype /Form /BBox [0 0 20 20] "
               "/Resources << /XObject << /B 6 0 R >> >>"),
        stream(6, "0 0 1 rg 5 5 m 30 5 l 30 30 l h f", "/Subtype /Form /BBox [0 0 10 10] "
               "/Matrix [1 0 0 1 3 3]")])
    body = square + " /S Do" * 10
    yield "form_self", pdf("4 0 R", "<< /XObject << /S 5 0 R >> >>", [
        stream(4, "/S Do"),
        stream(5, body, "/Subtype /Form /Resources << /XObject << /S 5 0 R >> >>")])
    gray = bytes([0, 64, 128, 255])
    inline = [
        ("AHx", gray.hex() + ">"),
        ("A85", base64.a85encode(gray).decode() + "~>"),
        ("Fl", zlib.compress(gray).decode("latin-1")),
        ("RL", "\x03" + gray.decode("latin-1") + "\x80"),
    ]
    content = ""
    for i, (name, data) in enumerate(inline):
        content += "q 20 0 0 20 %d 10 cm BI /W 4 /H 1 /CS /G /BPC 8 /F /%s ID %s EI Q\n" % (
            30 * i, name, data)
    content += "q 20 0 0 20 10 50 cm BI /W 8 /H 1 /IM true /D [1 0] ID \x55 EI Q\n"
    content += "q 20 0 0 20 40 50 cm BI /W 1 /H 1 /CS /I1 /BPC 8 ID \x01 EI Q\n"
    yield "inline_images", pdf("4 0 R", "<< /ColorSpace << /I1 [/Indexed /DeviceRGB 1 "
                               "<ff000000ff00>] >> >>", [stream(4, content)])
    yield "marks_shading", pdf("4 0 R", "<< /Properties << /P0 << /MCID 3 >> >> /Shading << /Sh 5 0 R >> >>", [
        stream(4, "/Span BMC " + square + " /P /P0 BDC q 10 10 80 80 re W n /Sh sh Q EMC "
               "/X << /MCID 9 >> BDC " + square + " EMC EMC EMC"),
        obj(5, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function "
               "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>")])
    yield "type3", pdf("4 0 R", "<< /Font << /T 5 0 R >> >>", [
        stream(4, "BT /T 12 Tf 10 10 Td (abab) Tj ET"),
        obj(5, "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox "
               "[0 0 1000 1000] /FirstChar 97 /LastChar 98 /Widths [600 500] /Encoding << "
               "/Differences [97 /a /b] >> /CharProcs << /a 6 0 R /b 7 0 R >> /Resources << "
               "/Font << /T 5 0 R >> >> >>"),
        stream(6, "600 0 0 0 500 700 d1 0 0 500 700 re f"),
        stream(7, "500 0 d0 BT /T 1 Tf (b) Tj ET 1 0 0 rg 0 0 400 400 re f")])
    yield "contents_split", pdf("[4 0 R 5 0 R 6 0 R 7 0 R]", "<< >>", [
        stream(4, "0 0 m 10 10 l S 5 5 20"), stream(5, "20 re f"), obj(6, "(not a stream)"),
        stream(7, "")])


def main():
    os.makedirs(OUT, exist_ok=True)
    qpdf = shutil.which("qpdf")
    for name, data in seeds():
        path = os.path.join(OUT, name + ".pdf")
        with open(path, "wb") as f:
            f.write(data)
        if qpdf:
            subprocess.run([qpdf, "--object-streams=generate", "--compress-streams=y", path,
                            os.path.join(OUT, name + "_objstm.pdf")], check=False)


if __name__ == "__main__":
    main()
