#!/bin/sh
# Saving a PDF in the reader as a whole process (uiprobe open FILE, the
# document view's Save, which rewrites the file in full, then the exit) next
# to a peer that reads and rewrites the same file (qpdf in.pdf out.pdf), for
# a generated file of 2,000 text pages. farm-bench runs the pair in turn and
# prints both medians and the median ratio reader/peer.
#
#   bench/uiprobe_save_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-"$here/../build"}" && pwd)
runs=${2:-5}
probe="$build/bin/uiprobe"
[ -x "$probe" ] || { echo "no $probe: build the uiprobe target first" >&2; exit 2; }
command -v qpdf > /dev/null || { echo "qpdf is missing" >&2; exit 2; }
command -v farm-bench > /dev/null || { echo "farm-bench is missing" >&2; exit 2; }
/usr/bin/python3 -c 'import pikepdf' 2> /dev/null || { echo "python3-pikepdf is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2

/usr/bin/python3 - "$scratch" << 'PY'
import sys, pikepdf
pdf = pikepdf.new()
font = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.Font, Subtype=pikepdf.Name.Type1,
                                            BaseFont=pikepdf.Name.Helvetica))
for i in range(2000):
    pdf.add_blank_page(page_size=(612, 792))
    page = pdf.pages[-1]
    page.Resources = pikepdf.Dictionary(Font=pikepdf.Dictionary(F1=font))
    page.Contents = pdf.make_stream(b"BT /F1 24 Tf 72 700 Td (Page %d) Tj ET" % (i + 1))
pdf.save(f"{sys.argv[1]}/in.pdf")
PY

file="$scratch/in.pdf"
[ "$(qpdf --show-npages "$file")" = "2000" ] || { echo "bad fixture $file" >&2; exit 1; }
# A save that does not write a sound file of the same pages is not timed.
cp "$file" "$scratch/check.pdf"
(cd "$scratch" && "$probe" open check.pdf command 57603 quit > /dev/null) ||
  { echo "uiprobe cannot save $file" >&2; exit 1; }
qpdf --check "$scratch/check.pdf" > /dev/null &&
  [ "$(qpdf --show-npages "$scratch/check.pdf")" = "2000" ] ||
  { echo "the saved file is not sound" >&2; exit 1; }
cd "$scratch" || exit 1
farm-bench -n "$runs" --timeout 600 --vs "qpdf in.pdf out.pdf" -- "$probe" open in.pdf command 57603 quit
