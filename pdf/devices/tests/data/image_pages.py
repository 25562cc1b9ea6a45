"""One-page PDFs of images for the whole-page printing checks: every bit
depth of gray, RGB and indexed samples, CMYK, 16-bit samples, stencil masks,
soft masks, colour-key masks and explicit masks, under upright, quarter-turn,
mirrored and 30-degree image matrices.

Usage: image_pages.py OUT_DIR   (writes one file per case, prints the names)
"""
import math
import os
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


def stream(data, entries):
    data = zlib.compress(data)
    return (b"<< " + entries + b" /Filter /FlateDecode /Length %d >>\nstream\n" % len(data) +
            data + b"\nendstream")


W, H = 24, 16


def pack(values, bpc):
    """Rows of samples (one list per row) packed at bpc bits, rows padded."""
    out = bytearray()
    for row in values:
        acc = 0
        bits = 0
        for v in row:
            if bpc == 16:
                out += bytes([v >> 8, v & 0xFF])
                continue
            acc = acc << bpc | v
            bits += bpc
            while bits >= 8:
                bits -= 8
                out.append(acc >> bits & 0xFF)
        if bits:
            out.append(acc << (8 - bits) & 0xFF)
    return bytes(out)


def samples(components, bpc):
    top = (1 << bpc) - 1
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            for c in range(components):
                row.append((x * (c + 1) * top // (W - 1) + y * top // (H - 1) * c) % (top + 1))
        rows.append(row)
    return pack(rows, bpc)


def checker(bpc=1):
    return pack([[((x // 4 + y // 4) % 2) for x in range(W)] for y in range(H)], bpc)


def image(extra, data):
    return stream(data, b"/Type /XObject /Subtype /Image /Width %d /Height %d " % (W, H) + extra)


PLACEMENTS = [
    b"240 0 0 160 30 600 cm",                     # upright
    b"0 160 -240 0 500 560 cm",                   # a quarter turn
    b"-240 0 0 160 560 360 cm",                   # mirrored
    b"%.4f %.4f %.4f %.4f 150 80 cm" % (240 * math.cos(0.5236), 240 * math.sin(0.5236),
                                         -160 * math.sin(0.5236), 160 * math.cos(0.5236)),
]


def page(image_objects, name=b"/I"):
    """A page drawing image object 5 at each placement; extra objects follow."""
    content = b"".join(b"q " + p + b" " + name + b" Do Q\n" for p in PLACEMENTS)
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
               b" /Resources << /XObject << /I 5 0 R >> >> >>",
               stream(b"0.9 0.9 0.6 rg 0 0 612 792 re f\n" + content, b"")]
    return pdf(objects + image_objects)


def cases():
    palette = b"".join(bytes((i * 37 % 256, i * 91 % 256, 255 - i * 53 % 256))
                       for i in range(16))
    yield "gray1", page([image(b"/ColorSpace /DeviceGray /BitsPerComponent 1", samples(1, 1))])
    yield "gray2", page([image(b"/ColorSpace /DeviceGray /BitsPerComponent 2", samples(1, 2))])
    yield "gray4", page([image(b"/ColorSpace /DeviceGray /BitsPerComponent 4", samples(1, 4))])
    yield "gray8", page([image(b"/ColorSpace /DeviceGray /BitsPerComponent 8", samples(1, 8))])
    yield "rgb8", page([image(b"/ColorSpace /DeviceRGB /BitsPerComponent 8", samples(3, 8))])
    yield "rgb16", page([image(b"/ColorSpace /DeviceRGB /BitsPerComponent 16", samples(3, 16))])
    yield "cmyk8", page([image(b"/ColorSpace /DeviceCMYK /BitsPerComponent 8", samples(4, 8))])
    yield "indexed4", page([image(b"/ColorSpace [/Indexed /DeviceRGB 15 <" + palette.hex().encode() +
                                  b">] /BitsPerComponent 4", samples(1, 4))])
    yield "stencil", pdf([b"<< /Type /Catalog /Pages 2 0 R >>",
                          b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                          b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
                          b" /Resources << /XObject << /I 5 0 R >> >> >>",
                          stream(b"0.2 0.3 0.8 rg\n" + b"".join(
                              b"q " + p + b" /I Do Q\n" for p in PLACEMENTS), b""),
                          image(b"/ImageMask true /BitsPerComponent 1", checker())])
    yield "softmask", page([image(b"/ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 6 0 R",
                                  samples(3, 8)),
                            image(b"/ColorSpace /DeviceGray /BitsPerComponent 8",
                                  samples(1, 8))])
    yield "colorkey", page([image(b"/ColorSpace /DeviceGray /BitsPerComponent 4 /Mask [0 5]",
                                  samples(1, 4))])
    yield "explicitmask", page([image(b"/ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask 6 0 R",
                                      samples(3, 8)),
                                image(b"/ImageMask true /BitsPerComponent 1", checker())])


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, data in cases():
        with open(os.path.join(out, name + ".pdf"), "wb") as f:
            f.write(data)
        print(name)


if __name__ == "__main__":
    main()
