#!/bin/sh
# Makes the decode fuzz target's seeds in decode_seeds/ with ImageMagick.
set -e
cd "$(dirname "$0")/decode_seeds"
C=convert
$C -size 6x4 gradient:red-blue -alpha set -channel A -evaluate set 50% +channel rgba.png
$C -size 5x3 xc:gray50 -depth 8 gray.png
$C -size 7x3 gradient:white-black -colors 4 PNG8:palette_trns.png
$C -size 6x5 gradient:yellow-green -transparent yellow gif_transparent.gif
$C -size 9x7 gradient:white-red -quality 80 baseline.jpg
$C -size 9x7 gradient:white-red -interlace Plane progressive.jpg
$C -size 5x3 gradient:white-blue -type truecolor BMP3:rgb24.bmp
$C -size 5x3 gradient:white-black -monochrome BMP3:mono.bmp
$C -size 6x4 gradient:red-green -alpha set -channel A -evaluate set 40% +channel rgba.tif
$C -size 6x4 gradient:red-blue -alpha set -channel A -evaluate set 50% +channel BMP:argb32.bmp
$C -size 6x4 gradient:red-blue -alpha set -depth 16 rgba16.png
$C -size 9x7 gradient:white-black -monochrome -compress Group4 g4.tif
