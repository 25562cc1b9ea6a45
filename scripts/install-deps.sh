#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# Idempotent; works as root without a terminal.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config clang python3 tzdata
  # the linker (a fifth of GNU ld's time for the many test programs)
  mold
  # the compiler of the tests' own -O0 sources (some 40% faster there than
  # GCC; see PAGORY_TEST_CLANG)
  clang-16
  # libraries the core links
  zlib1g-dev libpng-dev libjpeg-dev libtiff-dev liblcms2-dev libfreetype-dev
  libagg-dev libcrypto++-dev libjsoncpp-dev libtinyxml-dev libopenjp2-7-dev
  libfontconfig-dev libssl-dev nettle-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the graphics benchmarks' peer (bench only, never linked into pdfcore)
  libpixman-1-dev
  # the path-drawing benchmark's peer (bench only)
  libcairo2-dev
  # the full-search benchmark's peer (bench only)
  pdfgrep
  # peers the tests compare against
  qpdf libtiff-tools jbig2dec ghostscript poppler-utils libjpeg-turbo-progs
  libopenjp2-tools liblcms2-utils img2pdf imagemagick openssl mupdf-tools
  # image-file fixtures: GIF, netpbm and PNG tools
  giflib-tools netpbm libpng-tools pngcheck
  # the script engine's conversions are checked against node; its benchmark
  # checksums against duk
  nodejs duktape
  # FormCalc's get, post and put over HTTP
  libcurl4-openssl-dev
  # the bookstore plug-in's animated pictures; its download benchmark
  # compares against curl
  libgif-dev curl
  # font data: the glyph list and encodings (fontTools), the CJK CMaps
  # (poppler-data), a CJK OpenType font for the vertical-form tests
  python3-fonttools poppler-data fonts-ipafont-gothic
  # a stored fontTools dump of a large CJK font is read with xz
  xz-utils
  # glyph bitmaps are checked against FreeType driven from Python
  python3-freetype
  # the font mapper's pinned system fonts: the standard 14 with Symbol and
  # Dingbats, the sans and serif substitutes, CJK collections
  fonts-urw-base35 fonts-liberation2 fonts-dejavu-core fonts-noto-cjk
  # name trees and attachments are checked against pikepdf and Poppler's
  # glib binding
  python3-pikepdf python3-gi gir1.2-poppler-0.18
  # XML round trips are checked in libxml2's canonical form in one process
  python3-lxml
  # line, polyline and polygon annotations of another maker (PyMuPDF)
  python3-fitz
  # PDF fonts: files made with reportlab and pycairo, a CJK TrueType font
  python3-reportlab python3-cairo fonts-wqy-zenhei
  # the image of the document view's whole-program pages
  python3-pil
  # the FTP uploads of form data are received by a local pyftpdlib server
  python3-pyftpdlib
  # the picture clauses' built-in locale names are checked against CLDR
  python3-babel
  # bidirectional classes and mirror pairs (scripts/gen-bidi-table.py) and
  # the bidirectional character tests
  unicode-data
  # the resource compiler's binary forms are checked against windres
  binutils-mingw-w64-x86-64
  # form data: FDF files filled into and generated from forms
  pdftk-java
  # XFA text: shaped and ordered Arabic lines are checked against fribidi
  libfribidi-bin
  # XFA XML: loaded and saved documents are compared in xmllint's canonical form
  libxml2-utils
  # XFA rich-text styles: parsed sheets are compared with tinycss2's parse
  python3-tinycss2
  # preference numbers are read under a German locale made with localedef
  locales
  # printing: the scheduler's client library, and the scheduler, its tools
  # and PPDs for the tests' private scheduler (none is started for them)
  libcups2-dev cups
  # the shell hands documents, addresses and mail to the desktop (never run by tests)
  xdg-utils
  # the X11 display backend (build) and its tests under a private Xvfb
  libx11-dev libxext-dev libxcursor-dev libxfixes-dev libxrandr-dev
  libx11-xcb-dev libxcb-shm0-dev
  xvfb xauth x11-apps x11-utils x11-xserver-utils xdotool xclip openbox wmctrl
  # the first-page benchmark's peer viewer (bench only)
  mupdf
  # spell checking over Hunspell's en_US dictionary; its command checks the tests
  libhunspell-dev hunspell-en-us hunspell
  # the crash report's test under a debugger
  gdb
  # media clips over GStreamer (build), the plugins that decode WAV, AU,
  # AIFF, AVI, MPEG, MP3, MP4/MOV (H.264, AAC) and ASF/WMV/WMA, and the
  # tools that make the tests' clips
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly
  gstreamer1.0-libav gstreamer1.0-tools sox ffmpeg
  # database access over the ODBC driver manager; the tests reach SQLite
  # databases through its driver and check them with sqlite3
  unixodbc-dev odbcinst libsqliteodbc sqlite3
  # the e-book engine: archives, package and content XML, line breaking and
  # code-page guessing; its tests build books with pandoc and ebooklib, check
  # them with epubcheck and compare code pages with uchardet's
  libzip-dev libxml2-dev libunibreak-dev libuchardet-dev
  pandoc epubcheck python3-ebooklib zip uchardet
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
