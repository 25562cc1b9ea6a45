#!/usr/bin/env python3
"""Writes the shading and pattern pages of the render fuzz seed corpus into
render_seeds/ (shading_*.pdf, pattern_*.pdf) and the shading fuzz target's
seeds into shading_seeds/.

Pages with every shading type, shading patterns with Background, BBox and
Extend, a shading inside a soft mask, coloured and uncoloured tiling patterns
(aligned, rotated, tiny and huge cells, strokes); and hostile ones: a
zero-length axial axis, a radial shading with a = b = 0, huge numbers in
Decode and in the matrix, 64-bit coordinates, a DeviceN mesh of 10
components, a lattice row of 2^31 - 1 vertices on a few bytes, XStep 0 and
0.0001, a pattern whose cell fills with itself, and 32 patterns each filling
with the next four times.
Run from this folder: python3 make_shading_seeds.py
"""
import os
import struct


def pdf(content, extra=(), resources="<< >>", box="0 0 200 200"):
    bodies = ["<< /Type /Catalog /Pages 2 0 R >>",
              "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              "<< /Type /Page /Parent 2 0 R /MediaBox [%s] /Contents 4 0 R /Resources %s >>"
              % (box, resources),
              stream("", content)] + list(extra)
    out = b"%PDF-1.4\n"
    offsets = []
    for i, body in enumerate(bodies):
        offsets.append(len(out))
        out += ("%d 0 obj\n%s\nendobj\n" % (i + 1, body)).encode("latin-1")
    xref = len(out)
    out += ("xref\n0 %d\n0000000000 65535 f \n" % (len(bodies) + 1)).encode()
    for offset in offsets:
        out += ("%010d 00000 n \n" % offset).encode()
    out += ("trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n"
            % (len(bodies) + 1, xref)).encode()
    return out


def stream(d, data):
    return "<< %s /Length %d >>\nstream\n%s\nendstream" % (d, len(data), data)


def hexstream(d, data):
    """A stream of binary data written as ASCIIHex."""
    return stream(d + " /Filter /ASCIIHexDecode", data.hex() + ">")


def pack(*fields):
    """Big-endian fields, each (bits, value) with bits a multiple of 8."""
    out = b""
    for bits, value in fields:
        out += (value & ((1 << bits) - 1)).to_bytes(bits // 8, "big")
    return out


RAMP = "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>"
MESH8 = ("/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
         "/Decode [0 255 0 255 0 1 0 1 0 1]")


def tri(flag, x, y, r, g, b):
    return pack((8, flag), (8, x), (8, y), (8, r), (8, g), (8, b))


TRIANGLES = (tri(0, 10, 10, 255, 0, 0) + tri(0, 190, 20, 0, 255, 0) + tri(0, 100, 190, 0, 0, 255)
             + tri(1, 190, 180, 255, 255, 0) + tri(2, 20, 150, 0, 255, 255))


def lattice_row(y):
    return b"".join(pack((8, x), (8, y), (8, x), (8, y), (8, 128)) for x in (10, 100, 190))


def coons(flag, points, colors):
    fields = [(8, flag)] + [(8, v) for p in points for v in p] + [(8, c) for c in colors]
    return pack(*fields)


PATCH_POINTS = [(10, 10), (10, 70), (10, 130), (20, 190), (70, 200), (130, 170), (190, 190),
                (180, 130), (190, 70), (190, 10), (130, 20), (70, 0)]
PATCH = coons(0, PATCH_POINTS, [255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0])
TENSOR = coons(0, PATCH_POINTS + [(70, 70), (70, 130), (130, 130), (130, 70)],
               [255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0])


def shading_page(shading_body, content="/S sh"):
    return pdf(content, [shading_body], "<< /Shading << /S 5 0 R >> >>")


def tiling(cell, bbox="0 0 20 20", step="20 20", paint=1, matrix="1 0 0 1 0 0", resources=""):
    xstep, ystep = step.split()
    return stream("/PatternType 1 /PaintType %d /TilingType 1 /BBox [%s] /XStep %s /YStep %s "
                  "/Matrix [%s]%s" % (paint, bbox, xstep, ystep, matrix,
                                      " /Resources " + resources if resources else ""), cell)


def chain(levels):
    """levels patterns, each cell filling four rectangles with the next."""
    bodies = []
    for i in range(levels):
        number = 5 + i
        if i + 1 < levels:
            content = ("/Pattern cs /P scn 0 0 9 9 re f 11 0 9 9 re f 0 11 9 9 re f "
                       "11 11 9 9 re f")
            resources = "<< /Pattern << /P %d 0 R >> >>" % (number + 1)
        else:
            content = "1 0 0 rg 0 0 20 20 re f"
            resources = "<< >>"
        bodies.append(tiling(content, resources=resources,
                             matrix="0.5 0 0 0.5 0 0" if i else "1 0 0 1 0 0"))
    return pdf("/Pattern cs /P scn 0 0 200 200 re f", bodies, "<< /Pattern << /P 5 0 R >> >>")


DEVICEN10 = ("[/DeviceN [/a /b /c /d /e /f /g /h /i /j] /DeviceGray "
             "<< /FunctionType 2 /Domain [0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1] "
             "/C0 [0] /C1 [1] /N 1 >>]")

SEEDS = {
    "shading_types": pdf(
        "q 0 100 100 100 re W n /A sh Q q 100 100 100 100 re W n /R sh Q "
        "q 0 0 100 100 re W n /F sh Q q 0.5 0 0 0.5 100 0 cm /M sh Q "
        "q 0.5 0 0 0.5 100 100 cm /L sh Q q 0.3 0 0 0.3 0 0 cm /C sh Q "
        "q 0.3 0 0 0.3 140 140 cm /T sh Q",
        ["<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [10 110 90 190] /Function %s "
         "/Extend [true false] >>" % RAMP,
         "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [130 130 5 150 150 40] "
         "/Function %s /Extend [false true] >>" % RAMP,
         stream("/ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] "
                "/Matrix [100 0 0 100 0 0] /Function 12 0 R", ""),
         hexstream("/ShadingType 4 " + MESH8, TRIANGLES),
         hexstream("/ShadingType 5 /VerticesPerRow 3 /ColorSpace /DeviceRGB "
                   "/BitsPerCoordinate 8 /BitsPerComponent 8 /Decode [0 255 0 255 0 1 0 1 0 1]",
                   lattice_row(10) + lattice_row(100) + lattice_row(190)),
         hexstream("/ShadingType 6 " + MESH8, PATCH),
         hexstream("/ShadingType 7 " + MESH8, TENSOR),
         stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]",
                "{ 2 copy mul 3 1 roll }")],
        "<< /Shading << /A 5 0 R /R 6 0 R /F 7 0 R /M 8 0 R /L 9 0 R /C 10 0 R /T 11 0 R >> >>"),
    "shading_patterns": pdf(
        "/Pattern cs /P1 scn 10 10 80 80 re f /P2 scn 110 10 80 80 re f "
        "/P1 SCN 12 w 20 120 m 180 190 l S q /G gs /P2 scn 110 110 80 80 re f Q",
        ["<< /PatternType 2 /Matrix [1 0 0 1 10 10] /Shading << /ShadingType 2 "
         "/ColorSpace /DeviceRGB /Coords [20 0 60 0] /Function %s /Background [0 1 0] "
         "/BBox [0 0 70 70] >> >>" % RAMP,
         "<< /PatternType 2 /Shading << /ShadingType 3 /ColorSpace /DeviceRGB "
         "/Coords [150 50 0 150 50 30] /Function %s /Extend [true false] "
         "/Background [1 1 0] >> >>" % RAMP,
         stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency "
                ">> /Resources << /Shading << /S 8 0 R >> >>", "/S sh"),
         "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [110 0 190 0] "
         "/Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >>"],
        "<< /Pattern << /P1 5 0 R /P2 6 0 R >> /ExtGState << /G << /SMask << /S /Luminosity "
        "/G 7 0 R >> >> >> >>"),
    "pattern_tiling": pdf(
        "/Pattern cs /P1 scn 10 10 80 80 re f /P2 scn 110 10 80 80 re f "
        "/Pattern CS /P3 SCN 6 w 10 110 m 190 190 l S "
        "/UC cs 0 0.6 0 /P4 scn 10 120 80 70 re f /P5 scn 110 100 80 40 re f",
        [tiling("1 0 0 rg 2 2 8 8 re f 0 0 1 rg 10.5 10.5 8 8 re f"),
         tiling("0 0.5 0 rg 5 5 m 15 5 l 10 15 l h f", matrix="0.866 0.5 -0.5 0.866 0 0"),
         tiling("0.8 0 0.8 rg 0 0 2 2 re f", bbox="0 0 3 3", step="3 3"),
         tiling("0 0 m 7 3.5 l 0 7 l h f", bbox="0 0 7 7", step="9 9", paint=2,
                matrix="1.3 0.75 -0.75 1.3 0 0"),
         tiling("1 0.5 0 rg 0 0 150 150 re f 0 0.5 1 rg 150 150 150 150 re f",
                bbox="0 0 300 300", step="300 300")],
        "<< /Pattern << /P1 5 0 R /P2 6 0 R /P3 7 0 R /P4 8 0 R /P5 9 0 R >> "
        "/ColorSpace << /UC [/Pattern /DeviceRGB] >> >>"),
    "shading_axial_zero": shading_page(
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [50 50 50 50] /Function %s "
        "/Extend [true true] >>" % RAMP),
    "shading_radial_degenerate": shading_page(
        "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [100 100 0 100 100 0] /Function %s "
        "/Extend [true true] >>" % RAMP),
    "shading_mesh_huge": pdf(
        "/A sh /B sh q 100000000000000000000000000000000000000 0 0 "
        "100000000000000000000000000000000000000 0 0 cm /C sh Q",
        [hexstream("/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 "
                   "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 "
                   "100000000000000000000000000000000000000 0 "
                   "100000000000000000000000000000000000000 0 1 0 1 0 1]", TRIANGLES),
         hexstream("/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 "
                   "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 " + "9" * 60 + " -" + "9" * 60
                   + " 5 0 1 0 1 0 1]", PATCH + PATCH),
         hexstream("/ShadingType 7 " + MESH8, TENSOR)],
        "<< /Shading << /A 5 0 R /B 6 0 R /C 7 0 R >> >>"),
    "shading_mesh_bits64": shading_page(
        hexstream("/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 64 "
                  "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1]",
                  TRIANGLES)),
    "shading_devicen10": shading_page(
        hexstream("/ShadingType 4 /ColorSpace %s /BitsPerCoordinate 8 /BitsPerComponent 8 "
                  "/BitsPerFlag 8 /Decode [0 255 0 255%s]" % (DEVICEN10, " 0 1" * 10),
                  pack(*[(8, 9)] * 120))),
    "shading_lattice_huge_row": shading_page(
        hexstream("/ShadingType 5 /VerticesPerRow 2147483647 /ColorSpace /DeviceRGB "
                  "/BitsPerCoordinate 8 /BitsPerComponent 8 /Decode [0 255 0 255 0 1 0 1 0 1]",
                  lattice_row(10))),
    "pattern_xstep_zero": pdf("/Pattern cs /P scn 0 0 200 200 re f",
                              [tiling("1 0 0 rg 0 0 5 5 re f", step="0 20")],
                              "<< /Pattern << /P 5 0 R >> >>"),
    "pattern_xstep_tiny": pdf("/Pattern cs /P scn 0 0 200 200 re f /P2 scn 0 0 200 200 re f",
                              [tiling("1 0 0 rg 0 0 5 5 re f", step="0.0001 0.0001"),
                               tiling("1 0 0 rg 0 0 500 500 re f", bbox="0 0 500 500",
                                      step="0.0001 0.0001")],
                              "<< /Pattern << /P 5 0 R /P2 6 0 R >> >>"),
    "pattern_self": pdf("/Pattern cs /P scn 0 0 200 200 re f",
                        [tiling("/Pattern cs /P scn 0 0 10 10 re f 1 0 0 rg 10 10 10 10 re f",
                                resources="<< /Pattern << /P 5 0 R >> >>")],
                        "<< /Pattern << /P 5 0 R >> >>"),
    "pattern_chain32": chain(32),
}

SHADING_SEEDS = {
    # Header bytes then stream data; see shading_fuzzer.cpp for the layout.
    "axial": bytes([2, 3, 0, 0, 0, 0, 0, 0]),
    "radial": bytes([3, 3, 0, 0, 1, 1, 0, 0]),
    "function": bytes([1, 3, 0, 0, 0, 0, 0, 0]),
    "freeform": bytes([4, 3, 1, 1, 1, 0, 0, 0]) + TRIANGLES,
    "lattice": bytes([5, 3, 1, 1, 0, 4, 0, 0]) + lattice_row(10) + lattice_row(100),
    "coons": bytes([6, 3, 1, 1, 1, 0, 0, 0]) + PATCH,
    "tensor": bytes([7, 3, 1, 1, 1, 0, 0, 0]) + TENSOR,
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for directory, seeds, suffix in (("render_seeds", SEEDS, ".pdf"),
                                     ("shading_seeds", SHADING_SEEDS, ".bin")):
        os.makedirs(os.path.join(here, directory), exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(here, directory, name + suffix), "wb") as f:
                f.write(data)
