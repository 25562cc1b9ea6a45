#!/bin/sh
# Opening and fully saving a file of 100,000 objects through the host
# function table's document entries (hftsaverun: 34/2 then 34/54 with flags
# 0) next to `qpdf --object-streams=disable IN OUT` of the same file. The
# two run in turn; each run's wall time comes from /usr/bin/time, and the
# script prints both medians and the median of the per-pair ratios
# hftsaverun/qpdf.
#
#   bench/hft_save_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
run="$build/bin/hftsaverun"
[ -x "$run" ] || { echo "no $run: build the hftsaverun target first" >&2; exit 2; }
command -v qpdf > /dev/null || { echo "qpdf is missing" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing" >&2; exit 2; }
/usr/bin/python3 -c 'import pikepdf' 2> /dev/null || { echo "python3-pikepdf is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
# 100,000 objects: pages with content streams and a chain of small
# dictionaries and arrays under the catalog.
/usr/bin/python3 - "$scratch/in.pdf" << 'PY'
import sys, pikepdf
from pikepdf import Array, Dictionary, Name
p = pikepdf.new()
for i in range(1000):
    p.add_blank_page()
    p.pages[i].Contents = p.make_stream(b"BT /F1 12 Tf 72 720 Td (page %d) Tj ET" % i)
items = Array()
for n in range(101000 - len(p.objects)):
    items.append(p.make_indirect(Dictionary(N=n, V=Array([1, 2.5, Name.X]))))
p.Root.Items = items
p.save(sys.argv[1], object_stream_mode=pikepdf.ObjectStreamMode.disable)
PY

wall() {  # the wall seconds of one run of the command
  /usr/bin/time -f %e -o "$scratch/t" "$@" > /dev/null 2>&1
  cat "$scratch/t"
}
: > "$scratch/pairs"
i=0
while [ "$i" -le "$runs" ]; do
  ours=$(wall "$run" "$scratch/in.pdf" "$scratch/ours.pdf")
  peer=$(wall qpdf --object-streams=disable "$scratch/in.pdf" "$scratch/peer.pdf")
  # The first pair warms the caches and is not counted.
  [ "$i" -gt 0 ] && echo "$ours $peer" >> "$scratch/pairs"
  i=$((i + 1))
done
qpdf --check "$scratch/ours.pdf" > /dev/null || { echo "hftsaverun wrote a damaged file" >&2; exit 1; }
awk '{ o[NR] = $1; p[NR] = $2; r[NR] = ($2 > 0 ? $1 / $2 : 0) }
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END { printf "hftsaverun median %.3f s, qpdf median %.3f s, ratio median %.2f (%d pairs)\n",
        median(o, NR), median(p, NR), median(r, NR), NR }' "$scratch/pairs"
