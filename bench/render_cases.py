"""Pages that stress one cost each, for timing `pdfprobe render --dpi 72`
next to `mutool draw -r 72` with farm-bench:

  softmask.pdf    a photo-like RGB image under a 1-bit soft mask of
                  34,862 x 4,332 samples
  softmask_form.pdf  that image in a form drawn 40 times
  strips.pdf      ten 4,800 x 16 RGB strips and ten 3,456 x 290 indexed
                  images, placed as 150-dpi images
  wide_strips.pdf a 600-dpi RGB scan of a letter page in 33 strips of
                  5,100 x 200
  calculator.pdf  a full-page axial and a function-based shading whose
                  functions are PostScript calculator programs
  separation.pdf  400 small axial shadings in a Separation space whose
                  tint transform to CMYK is a calculator program
  axial.pdf       full-page axial shadings in DeviceRGB and DeviceCMYK
                  with exponential and stitching functions, one rotated
  radial.pdf      full-page radial shadings: concentric, off-centre and
                  extended, in DeviceRGB and DeviceCMYK
  trivial.pdf     one filled rectangle (start-up)
  photo.pdf       a 2,400 x 1,600 DCT image drawn at an eighth and a
                  quarter of its size (needs cjpeg)

Usage: render_cases.py OUT_DIR
"""
import math
import os
import shutil
import subprocess
import sys
import zlib


def pdf(objects):
    out = b"%PDF-1.7\n"
    offsets = []
    for i, body in enumerate(objects):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % (i + 1) + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    return out


def stream(data, entries=b"", compress=True):
    if compress:
        data = zlib.compress(data, 6)
        entries += b" /Filter /FlateDecode"
    return b"<< " + entries + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"


def page(content, resources, extra=()):
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
               b" /Resources " + resources + b" >>",
               stream(content)]
    return pdf(objects + list(extra))


def softmask_objects():
    w, h = 34862, 4332
    row_bytes = (w + 7) // 8
    rows = []
    for y in range(h):
        # Bands and a diagonal edge, so the mask is neither empty nor full.
        start = (y * 3) % row_bytes
        row = bytearray(b"\xf0\x0f" * (row_bytes // 2 + 1))[:row_bytes]
        row[start:start + 400] = b"\xff" * len(row[start:start + 400])
        rows.append(bytes(row))
    mask = stream(b"".join(rows),
                  b"/Type /XObject /Subtype /Image /Width %d /Height %d"
                  b" /ColorSpace /DeviceGray /BitsPerComponent 1" % (w, h))
    iw, ih = 600, 80
    pixels = bytes(((x * 255) // iw) if c == 0 else ((y * 255) // ih) if c == 1 else 128
                   for y in range(ih) for x in range(iw) for c in range(3))
    image = stream(pixels, b"/Type /XObject /Subtype /Image /Width %d /Height %d"
                   b" /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 6 0 R" % (iw, ih))
    return [image, mask]


def softmask():
    return page(b"q 576 0 0 72 18 600 cm /I Do Q",
                b"<< /XObject << /I 5 0 R >> >>", softmask_objects())


def softmask_form():
    form = stream(b"/I Do", b"/Type /XObject /Subtype /Form /BBox [0 0 1 1]"
                  b" /Resources << /XObject << /I 5 0 R >> >>")
    content = b"".join(b"q 576 0 0 16 18 %d cm /F Do Q\n" % (20 + i * 19) for i in range(40))
    return page(content, b"<< /XObject << /F 7 0 R >> >>", softmask_objects() + [form])


def strips():
    objects = []
    names = b""
    content = b""
    for i in range(10):
        data = bytes((x * 7 + i * 13 + c * 50) % 256 for x in range(4800) for c in range(3)) * 16
        objects.append(stream(data, b"/Type /XObject /Subtype /Image /Width 4800 /Height 16"
                              b" /ColorSpace /DeviceRGB /BitsPerComponent 8"))
        names += b"/S%d %d 0 R " % (i, 5 + len(objects) - 1)
        content += b"q 576 0 0 2 18 %d cm /S%d Do Q\n" % (20 + i * 4, i)
    palette = bytes((i * 3 + c * 70) % 256 for i in range(256) for c in range(3))
    for i in range(10):
        row = bytes((x + i * 31) % 256 for x in range(3456))
        data = b"".join(row[y % 97:] + row[:y % 97] for y in range(290))
        objects.append(stream(data, b"/Type /XObject /Subtype /Image /Width 3456 /Height 290"
                              b" /ColorSpace [/Indexed /DeviceRGB 255 <" +
                              palette.hex().encode() + b">] /BitsPerComponent 8"))
        names += b"/P%d %d 0 R " % (i, 5 + len(objects) - 1)
        content += b"q 576 0 0 48 18 %d cm /P%d Do Q\n" % (70 + i * 70, i)
    return page(content, b"<< /XObject << " + names + b">> >>", objects)


def wide_strips():
    w, h, n = 5100, 200, 33
    base = bytes((x * 7 + c * 50) % 256 for x in range(w) for c in range(3))
    objects = []
    names = b""
    content = b""
    for i in range(n):
        data = b"".join(base[(y * 15 + i) % len(base):] + base[:(y * 15 + i) % len(base)]
                        for y in range(h))
        objects.append(stream(data, b"/Type /XObject /Subtype /Image /Width %d /Height %d"
                              b" /ColorSpace /DeviceRGB /BitsPerComponent 8" % (w, h)))
        names += b"/S%d %d 0 R " % (i, 5 + i)
        content += b"q 612 0 0 24 0 %d cm /S%d Do Q\n" % (792 - 24 * (i + 1), i)
    return page(content, b"<< /XObject << " + names + b">> >>", objects)


def calculator():
    axial_fn = stream(b"{ dup 0.5 mul exch dup mul 1 exch sub exch sin abs }",
                      b"/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]", False)
    xy_fn = stream(b"{ 2 copy mul 3 1 roll add 0.5 mul exch 360 mul sin abs 1 index 1 exch sub }",
                   b"/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", False)
    axial = (b"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 612 0]"
             b" /Function 5 0 R /Extend [true true] >>")
    function = (b"<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1]"
                b" /Matrix [612 0 0 396 0 0] /Function 6 0 R >>")
    content = b"q 0 396 612 396 re W n /A sh Q q 0 0 612 396 re W n /F sh Q"
    return page(content, b"<< /Shading << /A 7 0 R /F 8 0 R >> >>",
                [axial_fn, xy_fn, axial, function])


def separation():
    tint = stream(b"{ dup dup dup 0.93 mul 4 1 roll 0.42 mul 4 1 roll 0.07 mul 4 1 roll"
                  b" 0.12 mul 4 1 roll }",
                  b"/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]", False)
    objects = [tint]
    names = b""
    content = b""
    for i in range(400):
        x, y = 10 + (i % 20) * 29.5, 10 + (i // 20) * 38
        objects.append(b"<< /ShadingType 2 /ColorSpace [/Separation /Spot /DeviceCMYK 5 0 R]"
                       b" /Coords [%.1f %d %.1f %d] /Function << /FunctionType 2 /Domain [0 1]"
                       b" /C0 [0] /C1 [1] /N 1 >> /Extend [true true] >>" % (x, y, x + 25, y + 30))
        names += b"/S%d %d 0 R " % (i, 5 + len(objects) - 1)
        content += b"q %.1f %d 25 30 re W n /S%d sh Q\n" % (x, y, i)
    return page(content, b"<< /Shading << " + names + b">> >>", objects)


def trivial():
    return page(b"0.2 0.4 0.8 rg 100 100 200 300 re f", b"<< >>")


def photo():
    w, h = 2400, 1600
    rows = []
    for y in range(h):
        rows.append(bytes(v for x in range(w) for v in (
            int(127 + 127 * math.sin(x / 37.0 + y / 53.0)), x * 255 // w, y * 255 // h)))
    ppm = b"P6\n%d %d\n255\n" % (w, h) + b"".join(rows)
    jpeg = subprocess.run(["cjpeg", "-quality", "85"], input=ppm, stdout=subprocess.PIPE,
                          check=True).stdout
    image = stream(jpeg, b"/Type /XObject /Subtype /Image /Width %d /Height %d"
                   b" /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode" % (w, h),
                   False)
    return page(b"q 300 0 0 200 50 500 cm /I Do Q q 600 0 0 400 6 40 cm /I Do Q",
                b"<< /XObject << /I 5 0 R >> >>", [image])


def axial():
    objects = [
        b"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 612 0] /Extend [true true]"
        b" /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0.9 0.2] /C1 [0.1 0.2 0.7] /N 1.5 >> >>",
        b"<< /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [0 0 200 300] /Extend [true true]"
        b" /Function << /FunctionType 3 /Domain [0 1] /Bounds [0.4] /Encode [0 1 0 1] /Functions"
        b" [<< /FunctionType 2 /Domain [0 1] /C0 [0 0.2 0.9 0] /C1 [0.8 0 0 0.1] /N 1 >>"
        b" << /FunctionType 2 /Domain [0 1] /C0 [0.8 0 0 0.1] /C1 [0 0.7 0.3 0.2] /N 2 >>] >> >>",
    ]
    content = (b"q 0 396 612 396 re W n /A sh Q"
               b" q 0 0 612 396 re W n 0.96 0.28 -0.28 0.96 150 -20 cm /B sh Q")
    return page(content, b"<< /Shading << /A 5 0 R /B 6 0 R >> >>", objects)


def radial():
    objects = [
        b"<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [306 594 0 306 594 300]"
        b" /Extend [true true]"
        b" /Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0.1 0.3 0.6] /N 1 >> >>",
        b"<< /ShadingType 3 /ColorSpace /DeviceCMYK /Coords [200 150 10 350 250 260]"
        b" /Extend [true true]"
        b" /Function << /FunctionType 2 /Domain [0 1] /C0 [0 0.3 1 0] /C1 [0.9 0.1 0 0.2] /N 1.5 >> >>",
    ]
    content = b"q 0 396 612 396 re W n /A sh Q q 0 0 612 396 re W n /B sh Q"
    return page(content, b"<< /Shading << /A 5 0 R /B 6 0 R >> >>", objects)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    cases = [("softmask", softmask), ("softmask_form", softmask_form), ("strips", strips),
             ("wide_strips", wide_strips), ("calculator", calculator),
             ("separation", separation), ("axial", axial), ("radial", radial),
             ("trivial", trivial)]
    if shutil.which("cjpeg"):
        cases.append(("photo", photo))
    else:
        print("cjpeg not found: photo.pdf not written", file=sys.stderr)
    for name, make in cases:
        with open(os.path.join(out, name + ".pdf"), "wb") as f:
            f.write(make())


if __name__ == "__main__":
    main()
