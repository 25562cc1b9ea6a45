#!/bin/sh
# Opening a PDF in the reader as a whole process (uiprobe open FILE: start-up,
# the main frame's open up to the document's tab, then the exit) next to a
# peer that parses the same file for its page count (qpdf --show-npages),
# for generated files of 1, 100 and 10,000 pages. Each pair runs in turn
# under farm-bench, which prints both medians and the median ratio
# reader/peer.
#
#   bench/uiprobe_open_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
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
for pages in (1, 100, 10000):
    pdf = pikepdf.new()
    content = pdf.make_stream(b"BT /F1 12 Tf 20 20 Td (page) Tj ET")
    for i in range(pages):
        pdf.add_blank_page(page_size=(612, 792))
        pdf.pages[-1].Contents = content
    pdf.save(f"{sys.argv[1]}/pages{pages}.pdf")
PY

for pages in 1 100 10000; do
  file="$scratch/pages$pages.pdf"
  [ "$(qpdf --show-npages "$file")" = "$pages" ] || { echo "bad fixture $file" >&2; exit 1; }
  "$probe" open "$file" | grep -q "pages $pages active" ||
    { echo "uiprobe does not open $file with $pages pages" >&2; exit 1; }
  echo "== $pages pages"
  farm-bench -n "$runs" --timeout 600 --vs "qpdf --show-npages $file" -- "$probe" open "$file"
done
