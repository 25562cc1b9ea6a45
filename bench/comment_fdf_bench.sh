#!/bin/sh
# Importing an FDF file of 5,000 notes, each with one reply (its "IRT" the
# note's "NM"), into a 100-page document and saving it, as one process
# (commentfdfrun: the comment importer with markup objects and the file
# writer), next to a pikepdf script that copies the same dictionaries into
# the same pages, links each reply to its note by name and saves. The two
# run in turn; each run's wall time comes from /usr/bin/time, and the
# script prints both medians and the median of the per-pair ratios
# reader/pikepdf.
#
#   bench/comment_fdf_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
run="$build/bin/commentfdfrun"
[ -x "$run" ] || { echo "no $run: build the commentfdfrun target first" >&2; exit 2; }
/usr/bin/python3 -c 'import pikepdf' 2> /dev/null || { echo "python3-pikepdf is missing" >&2; exit 2; }
command -v qpdf > /dev/null || { echo "qpdf is missing" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2

/usr/bin/python3 - "$scratch/doc.pdf" "$scratch/comments.fdf" << 'PY'
import sys
import pikepdf
pages, notes = 100, 5000
pdf = pikepdf.new()
for _ in range(pages):
    pdf.add_blank_page(page_size=(612, 792))
pdf.save(sys.argv[1])
objs = [None]
refs = []
for n in range(notes):
    page = n % pages
    x, y = 20 + 11 * (n % 50), 40 + 7 * ((n // pages) % 100)
    note = len(objs) + 1
    objs.append("<< /Type /Annot /Subtype /Text /Rect [%d %d %d %d] /NM (note-%d) /T (Tester) "
                "/Contents (Note number %d) /M (D:20260101120000Z) /C [1 1 0] /F 4 /Page %d >>"
                % (x, y, x + 20, y + 20, n, n, page))
    objs.append("<< /Type /Annot /Subtype /Text /Rect [%d %d %d %d] /NM (reply-%d) /T (Other) "
                "/Contents (Reply to %d) /M (D:20260101120500Z) /IRT (note-%d) /F 4 /Page %d >>"
                % (x, y, x + 20, y + 20, n, n, n, page))
    refs += ["%d 0 R" % note, "%d 0 R" % (note + 1)]
objs[0] = "<< /FDF << /F (doc.pdf) /Annots [%s] >> >>" % " ".join(refs)
out = bytearray(b"%FDF-1.2\n")
for i, o in enumerate(objs):
    out += b"%d 0 obj\n%s\nendobj\n" % (i + 1, o.encode())
out += b"trailer\n<< /Root 1 0 R >>\n%%EOF\n"
open(sys.argv[2], "wb").write(out)
PY

cat > "$scratch/peer.py" << 'PY'
import sys
import pikepdf
from pikepdf import Array, Name
pdf = pikepdf.open(sys.argv[1])
fdf = pikepdf.open(sys.argv[2])
by_name = {}
for a in fdf.Root.FDF.Annots:
    copy = pdf.copy_foreign(a)
    page = pdf.pages[int(copy.Page)]
    del copy["/Page"]
    copy.P = page.obj
    if "/IRT" in copy and str(copy.IRT) in by_name:
        copy.IRT = by_name[str(copy.IRT)]
    by_name[str(copy.NM)] = copy
    if "/Annots" not in page.obj:
        page.obj.Annots = pdf.make_indirect(Array())
    page.obj.Annots.append(copy)
pdf.save(sys.argv[3])
PY

wall() {  # the wall seconds of one run of the command
  /usr/bin/time -f %e -o "$scratch/t" "$@" > /dev/null 2>&1
  cat "$scratch/t"
}
count=$("$run" "$scratch/doc.pdf" "$scratch/comments.fdf" "$scratch/ours.pdf")
[ "$count" = 10000 ] || { echo "commentfdfrun imported $count of 10000" >&2; exit 1; }
qpdf --check "$scratch/ours.pdf" > /dev/null || { echo "commentfdfrun wrote a damaged file" >&2; exit 1; }
: > "$scratch/pairs"
i=0
while [ "$i" -le "$runs" ]; do
  ours=$(wall "$run" "$scratch/doc.pdf" "$scratch/comments.fdf" "$scratch/ours.pdf")
  peer=$(wall /usr/bin/python3 "$scratch/peer.py" "$scratch/doc.pdf" "$scratch/comments.fdf" \
         "$scratch/peer.pdf")
  # The first pair warms the caches and is not counted.
  [ "$i" -gt 0 ] && echo "$ours $peer" >> "$scratch/pairs"
  i=$((i + 1))
done
awk '{ o[NR] = $1; p[NR] = $2; r[NR] = ($2 > 0 ? $1 / $2 : 0) }
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END { printf "commentfdfrun median %.3f s, pikepdf median %.3f s, ratio median %.2f (%d pairs)\n",
        median(o, NR), median(p, NR), median(r, NR), NR }' "$scratch/pairs"
