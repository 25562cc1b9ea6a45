#!/bin/sh
# Regenerating the appearances of 1,000 free text annotations (10 pages of
# 100 "FreeText" annotations: typewriters, straight and cloudy text boxes
# and callouts, a few colours and opacities) and saving the file, as one
# process (freetextrun: the free text appearance writer and the file
# writer), next to a `mutool run` script that updates the appearances of
# the same annotations (annot.update()) and saves. The two run in turn;
# each run's wall time comes from /usr/bin/time, and the script prints both
# medians and the median of the per-pair ratios reader/mutool.
#
#   bench/freetext_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
run="$build/bin/freetextrun"
[ -x "$run" ] || { echo "no $run: build the freetextrun target first" >&2; exit 2; }
command -v mutool > /dev/null || { echo "mutool is missing" >&2; exit 2; }
command -v qpdf > /dev/null || { echo "qpdf is missing" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2

/usr/bin/python3 - "$scratch/freetext.pdf" << 'PY'
import sys
kinds = [
    "/IT /FreeTextTypewriter",
    "/BS << /W 1 >>",
    "/BS << /W 2 /S /D /D [3] >> /C [1 1 0.8]",
    "/BE << /S /C /I 1 >> /C [0.9 0.95 1]",
    "/IT /FreeTextCallout /RD [40 0 0 0] /CL [{sx} {sy} {kx} {sy} {ex} {sy}] /LE /OpenArrow",
    "/IT /FreeTextCallout /RD [40 0 0 0] /CL [{sx} {sy} {kx} {sy} {ex} {sy}] /BE << /S /C /I 2 >>",
]
colors = ["0 0 0 rg 1 0 0 RG", "0 0 1 rg 0 0 1 RG", "0.2 0.5 0.2 rg 0 0 0 RG"]
pages, per_page = 10, 100
objs = ["<< /Type /Catalog /Pages 2 0 R >>", None]
kids = []
for p in range(pages):
    page_num = len(objs) + 1
    first = page_num + 1
    refs = " ".join("%d 0 R" % (first + i) for i in range(per_page))
    objs.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [%s] >>" % refs)
    kids.append("%d 0 R" % page_num)
    for i in range(per_page):
        x, y = 20 + 118 * (i % 5), 30 + 37 * (i // 5)
        n = p * per_page + i
        keys = kinds[n % len(kinds)].format(sx=x + 5, sy=y + 15, kx=x + 25, ex=x + 40)
        objs.append("<< /Type /Annot /Subtype /FreeText /Rect [%d %d %d %d] %s "
                    "/DA (/Helv %d Tf %s) /Contents (Note number %d) %s/P %d 0 R /NM (f%d) >>"
                    % (x, y, x + 110, y + 30, keys, 8 + n % 5, colors[n % 3], n,
                       "/CA 0.5 " if n % 7 == 0 else "", page_num, n))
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
    if (annots[k].getType() == "FreeText") {
      // Marks the annotation changed, so that update() rebuilds it.
      annots[k].setContents(annots[k].getContents());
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
count=$("$run" "$scratch/freetext.pdf" "$scratch/ours.pdf")
[ "$count" = 1000 ] || { echo "freetextrun regenerated $count of 1000" >&2; exit 1; }
qpdf --check "$scratch/ours.pdf" > /dev/null || { echo "freetextrun wrote a damaged file" >&2; exit 1; }
: > "$scratch/pairs"
i=0
while [ "$i" -le "$runs" ]; do
  ours=$(wall "$run" "$scratch/freetext.pdf" "$scratch/ours.pdf")
  peer=$(wall mutool run "$scratch/update.js" "$scratch/freetext.pdf" "$scratch/peer.pdf")
  # The first pair warms the caches and is not counted.
  [ "$i" -gt 0 ] && echo "$ours $peer" >> "$scratch/pairs"
  i=$((i + 1))
done
awk '{ o[NR] = $1; p[NR] = $2; r[NR] = ($2 > 0 ? $1 / $2 : 0) }
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END { printf "freetextrun median %.3f s, mutool median %.3f s, ratio median %.2f (%d pairs)\n",
        median(o, NR), median(p, NR), median(r, NR), NR }' "$scratch/pairs"
