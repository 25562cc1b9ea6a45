#!/usr/bin/python3
"""Makes the files of the "RichMedia" module's pack: two one-page PDFs that
each hold one small image (15 x 15 and 23 x 23 pixels), and the two 32-pixel
monochrome cursors (a pointing hand, hot spot 5, 0, and a cross-hair, hot
spot 6, 6; the resource script gives the hot spots). Run from this folder
with Debian's python3-pikepdf; the outputs are committed beside it."""
import os
import struct
import sys
import zlib

import pikepdf

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def image_pdf(path, size):
    pdf = pikepdf.new()
    # A blue square with a lighter frame, as plain RGB samples.
    samples = bytearray()
    for y in range(size):
        for x in range(size):
            edge = x in (0, size - 1) or y in (0, size - 1)
            samples += bytes((120, 160, 230) if edge else (30, 70, 180))
    image = pikepdf.Stream(pdf, zlib.compress(bytes(samples), 9))
    image.Type = pikepdf.Name.XObject
    image.Subtype = pikepdf.Name.Image
    image.Width = size
    image.Height = size
    image.ColorSpace = pikepdf.Name.DeviceRGB
    image.BitsPerComponent = 8
    image.Filter = pikepdf.Name.FlateDecode
    content = pikepdf.Stream(pdf, b"q %d 0 0 %d 0 0 cm /Im0 Do Q" % (size, size))
    page = pikepdf.Dictionary(
        Type=pikepdf.Name.Page,
        MediaBox=[0, 0, size, size],
        Resources=pikepdf.Dictionary(XObject=pikepdf.Dictionary(Im0=image)),
        Contents=content)
    pdf.pages.append(pikepdf.Page(page))
    pdf.save(path, static_id=True, compress_streams=True)


def png(path, rows):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", 32, 32, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def outlined(mask):
    # Black shape with a one-pixel white outline, the rest transparent.
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            if (x, y) in mask:
                row.append(BLACK)
            elif any((x + dx, y + dy) in mask for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                row.append(WHITE)
            else:
                row.append(CLEAR)
        rows.append(row)
    return rows


def hand():
    mask = set()
    # The pointing finger from the hot spot (5, 0) down.
    for y in range(1, 12):
        mask.update({(4, y), (7, y)})
    mask.update({(5, 0), (6, 0)})
    # The other fingers' tops and the palm.
    for x in range(7, 17):
        mask.add((x, 7))
    for y in range(7, 22):
        mask.update({(16, y)})
    for y in range(11, 22):
        mask.add((2, y))
    mask.update({(3, 11)})
    for x in range(2, 17):
        mask.add((x, 21))
    for x in (10, 13):
        for y in range(7, 11):
            mask.add((x, y))
    return outlined(mask)


def cross():
    mask = set()
    for i in range(0, 13):
        mask.add((i, 6))
        mask.add((6, i))
    return outlined(mask)


def main():
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    image_pdf("image15.pdf", 15)
    image_pdf("image23.pdf", 23)
    png("cur_hand.png", hand())
    png("cur_cross.png", cross())
    return 0


if __name__ == "__main__":
    sys.exit(main())
