#!/bin/sh
# Writes the seed corpus of the image-file fuzz target (image_file_seeds/):
# tiny BMP, GIF, JPEG, PNG and TIFF files of the variants the modules handle,
# made with netpbm, ImageMagick and the libtiff tools. The last byte of a seed
# chooses the block size the target feeds, so each seed ends as the tool
# wrote it. Run from this folder.
set -eu
out=image_file_seeds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
convert -size 8x6 gradient:red-blue "$tmp/rgb.ppm"
convert -size 8x6 gradient:red-blue -colors 8 "$tmp/pal.ppm"
ppmtobmp -windows -bpp 4 "$tmp/pal.ppm" > "$out/bmp4.bmp"
ppmtobmp -os2 -bpp 8 "$tmp/pal.ppm" > "$out/bmp_core8.bmp"
convert "$tmp/pal.ppm" -compress RLE BMP3:"$out/bmp_rle8.bmp"
convert "$tmp/rgb.ppm" BMP3:"$out/bmp24.bmp"
convert "$tmp/rgb.ppm" -interlace GIF "$out/gif_interlaced.gif"
convert -delay 5 "$tmp/pal.ppm" \( "$tmp/rgb.ppm" -crop 4x3+2+1 \) "$out/gif_animated.gif"
convert "$tmp/pal.ppm" -transparent red -interlace PNG "$out/png_palette_trns.png"
convert "$tmp/rgb.ppm" -alpha on -depth 16 "$out/png_rgba16.png"
convert "$tmp/rgb.ppm" -colorspace Gray -define png:bit-depth=2 "$out/png_gray2.png"
convert "$tmp/rgb.ppm" -depth 8 "$tmp/rgb.tif"
tiffcp -c lzw "$tmp/rgb.tif" "$out/tiff_lzw.tif"
tiffcp -t -w 16 -l 16 -c packbits "$tmp/rgb.tif" "$out/tiff_tiled.tif"
convert "$tmp/rgb.ppm" -colorspace CMYK -depth 8 "$out/tiff_cmyk.tif"
convert "$tmp/rgb.ppm" -define bmp:subtype=RGB565 "$out/bmp_bitfields565.bmp"
convert "$tmp/rgb.ppm" -alpha on -channel A -evaluate set 50% +channel BMP:"$out/bmp_argb32.bmp"
convert "$tmp/rgb.ppm" -monochrome -depth 1 "$tmp/bw.tif"
tiffcp -c g4 "$tmp/bw.tif" "$out/tiff_g4.tif"
convert "$tmp/rgb.ppm" -colors 8 -type Palette -depth 8 "$tmp/pal.tif"
tiffcp -c zip "$tmp/pal.tif" "$out/tiff_palette_zip.tif"
tiffcp -c zip -p separate "$tmp/rgb.tif" "$out/tiff_planar_zip.tif"
convert "$tmp/rgb.ppm" -quality 75 -sampling-factor 2x2 "$out/jpeg_baseline420.jpg"
convert -size 160x120 gradient:red-blue -colorspace Gray -quality 50 -interlace JPEG \
  "$out/jpeg_progressive_gray.jpg"
