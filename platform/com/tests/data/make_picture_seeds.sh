#!/bin/sh
# Makes the picture fuzzer's seeds in picture_seeds/ from picture_seed.ppm
# with netpbm (Debian's netpbm package): PNG plain and with a transparent
# colour, 24-bit and 8-bit BMP, GIF plain and interlaced with a
# transparent colour.
set -e
cd "$(dirname "$0")"
out=picture_seeds
pnmtopng picture_seed.ppm > $out/rgb.png
pnmtopng -transparent=rgb:ff/00/00 picture_seed.ppm > $out/transparent.png
ppmtobmp -bpp=24 picture_seed.ppm > $out/rgb24.bmp 2>/dev/null
ppmtobmp -bpp=8 picture_seed.ppm > $out/pal8.bmp 2>/dev/null
ppmtogif picture_seed.ppm > $out/plain.gif 2>/dev/null
ppmtogif -interlace -transparent=rgb:ff/00/00 picture_seed.ppm > $out/interlaced.gif 2>/dev/null
