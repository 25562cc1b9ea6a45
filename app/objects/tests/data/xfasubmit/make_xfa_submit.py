#!/usr/bin/python3
"""Writes the XFA submission and image fixtures into the folder given.

xfa_submit.pdf: one page; an AcroForm whose XFA array holds preamble,
config, template, datasets, form and postamble streams (config and the
stored datasets marked "stored"), and an "XFAImages" name tree with
  "logo.png"  a PNG file (5 x 4, RGB),
  "pixels"    a PDF image (3 x 2, DeviceRGB, Flate),
  "broken"    bytes that are no image,
  "late.png"  the PNG again, listed out of order so that only a walk finds
              it.
logo.rgb and pixels.rgb: the pixels of the two images as python3-pil
decodes them (RGB rows, top first).
"""
import io
import sys
import zlib

import pikepdf
from PIL import Image

out = sys.argv[1]

logo = Image.new("RGB", (5, 4))
for y in range(4):
    for x in range(5):
        logo.putpixel((x, y), (40 * x + 10, 60 * y + 5, (x * y * 37) % 256))
png = io.BytesIO()
logo.save(png, "PNG")
png_bytes = png.getvalue()
with open(out + "/logo.png", "wb") as f:
    f.write(png_bytes)
with open(out + "/logo.rgb", "wb") as f:
    f.write(Image.open(io.BytesIO(png_bytes)).convert("RGB").tobytes())

pixels = Image.new("RGB", (3, 2))
for i, colour in enumerate([(255, 0, 0), (0, 255, 0), (0, 0, 255),
                            (12, 34, 56), (200, 150, 100), (255, 255, 255)]):
    pixels.putpixel((i % 3, i // 3), colour)
with open(out + "/pixels.rgb", "wb") as f:
    f.write(pixels.tobytes())

pdf = pikepdf.new()
pdf.add_blank_page(page_size=(200, 200))


def stream(data, **entries):
    return pdf.make_indirect(pikepdf.Stream(pdf, data, **entries))


def packet(text):
    return stream(zlib.compress(text.encode()), Filter=pikepdf.Name.FlateDecode)


xfa = pikepdf.Array([
    pikepdf.String("preamble"), packet('<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/">'),
    pikepdf.String("config"), packet('<config xmlns="http://www.xfa.org/schema/xci/3.0/"><stored-config/></config>'),
    pikepdf.String("template"), packet('<template xmlns="http://www.xfa.org/schema/xfa-template/2.8/"><stored-template/></template>'),
    pikepdf.String("datasets"), packet('<xfa:datasets xmlns:xfa="http://www.xfa.org/schema/xfa-data/1.0/"><stored/></xfa:datasets>'),
    pikepdf.String("form"), packet('<form xmlns="http://www.xfa.org/schema/xfa-form/2.8/"><stored/></form>'),
    pikepdf.String("postamble"), packet("</xdp:xdp>"),
])
pdf.Root.AcroForm = pikepdf.Dictionary(Fields=pikepdf.Array(), XFA=xfa)

image = stream(zlib.compress(pixels.tobytes()), Type=pikepdf.Name.XObject,
               Subtype=pikepdf.Name.Image, Width=3, Height=2,
               ColorSpace=pikepdf.Name.DeviceRGB, BitsPerComponent=8,
               Filter=pikepdf.Name.FlateDecode)
names = pikepdf.Array([
    pikepdf.String("broken"), stream(b"this is not an image"),
    pikepdf.String("logo.png"), stream(png_bytes),
    pikepdf.String("pixels"), image,
    pikepdf.String("zz"), stream(b"zz"),
    pikepdf.String("late.png"), stream(png_bytes),
])
pdf.Root.Names = pikepdf.Dictionary(XFAImages=pdf.make_indirect(pikepdf.Dictionary(Names=names)))
pdf.save(out + "/xfa_submit.pdf")
