#!/bin/sh
# Generating the appearances of 10,000 notes (100 pages of 100 "Text"
# annotations of the fifteen icon names, a few colours and opacities) and
# saving the file, as one process (iconrun: the icon appearance writer and
# the file writer), next to a `mutool run` script that updates the
# appearances of the same annotations (annot.update()) and saves. The two
# run in turn; each run's wall time comes from /usr/bin/time, and the
# script prints both medians and the median of the per-pair ratios
# reader/mutool.
#
#   bench/icon_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
run="$build/bin/iconrun"
[ -x "$run" ] || { echo "no $run: build the iconrun target first" >&2; exit 2; }
command -v mutool > /dev/null || { echo "mutool is missing" >&2; exit 2; }
command -v qpdf > /dev/null || { echo "qpdf is missing" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2

/usr/bin/python3 - "$scratch/notes.pdf" << 'PY'
import sys
names = ["Check", "Circle", "Comment", "Cross", "Help", "Insert", "Key", "NewParagraph",
         "Note", "Paragraph", "RightArrow", "RightPointer", "Star", "UpArrow", "UpLeftArrow"]
colors = ["/C [1 1 0]", "/C [1 0 0]", "/C [0 0.5 1]", ""]
pages, per_page = 100, 100
objs = ["<< /Type /Catalog /Pages 2 0 R >>", None]
kids = []
for p in range(pages):
    page_num = len(objs) + 1
    first = page_num + 1
    refs = " ".join("%d 0 R" % (first + i) for i in range(per_page))
    objs.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [%s] >>" % refs)
    kids.append("%d 0 R" % page_num)
    for i in range(per_page):
        x, y = 20 + 55 * (i % 10), 40 + 70 * (i // 10)
        n = p * per_page + i
        objs.append("<< /Type /Annot /Subtype /Text /Rect [%d %d %d %d] /Name /%s %s%s "
                    "/P %d 0 R /NM (n%d) >>" % (x, y, x + 20, y + 20, names[n % 15],
                    colors[n % 4], " /CA 0.5" if n % 7 == 0 else "", page_num, n))
objs[1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(kids), pages)
out = bytearray(b"%PDF-1.7\n")
offsets = []
for i, o in enumerate(objs):
    offsets.append(len(out))
    out += b"%d 0 obj\n%s\nendobj\n" % (i + 1, o.encode())
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
for off in offsets:
    out += b"%010d 00000 n \n" % off
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
open(sys.argv[1], "wb").write(out)
PY

cat > "$scratch/update.js" << 'JS'
var doc = new PDFDocument(scriptArgs[0]);
var n = doc.countPages();
for (var i = 0; i < n; ++i) {
  var annots = doc.loadPage(i).getAnnotations();
  for (var k = 0; k < annots.length; ++k) {
    if (annots[k].getType() == "Text") {
      // Marks the annotation changed, so that update() rebuilds it.
      annots[k].setContents("");
      annots[k].update();
    }
  }
}
doc.save(scriptArgs[1]);
JS

wall() {  # the wall seconds of one run of the command
  /usr/bin/time -f %e -o "$scratch/t" "$@" > /dev/null 2>&1
  cat "$scratch/t"
}
: > "$scratch/pairs"
i=0
while [ "$i" -le "$runs" ]; do
  ours=$(wall "$run" "$scratch/notes.pdf" "$scratch/ours.pdf")
  peer=$(wall mutool run "$scratch/update.js" "$scratch/notes.pdf" "$scratch/peer.pdf")
  # The first pair warms the caches and is not counted.
  [ "$i" -gt 0 ] && echo "$ours $peer" >> "$scratch/pairs"
  i=$((i + 1))
done
qpdf --check "$scratch/ours.pdf" > /dev/null || { echo "iconrun wrote a damaged file" >&2; exit 1; }
awk '{ o[NR] = $1; p[NR] = $2; r[NR] = ($2 > 0 ? $1 / $2 : 0) }
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END { printf "iconrun median %.3f s, mutool median %.3f s, ratio median %.2f (%d pairs)\n",
        median(o, NR), median(p, NR), median(r, NR), NR }' "$scratch/pairs"
