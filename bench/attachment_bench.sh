#!/bin/sh
# Attaching a 64 MiB file to a one-page document and saving it, as one
# process (attachrun: the attachment file operations and the file writer),
# next to `qpdf --add-attachment` of the same file into the same document.
# The two run in turn; each run's wall time comes from /usr/bin/time, and
# the script prints both medians and the median of the per-pair ratios
# reader/qpdf.
#
#   bench/attachment_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
run="$build/bin/attachrun"
[ -x "$run" ] || { echo "no $run: build the attachrun target first" >&2; exit 2; }
command -v qpdf > /dev/null || { echo "qpdf is missing" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing" >&2; exit 2; }
/usr/bin/python3 -c 'import pikepdf' 2> /dev/null || { echo "python3-pikepdf is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
head -c 67108864 /dev/urandom > "$scratch/big.dat"
/usr/bin/python3 -c 'import pikepdf, sys; p = pikepdf.new(); p.add_blank_page(); p.save(sys.argv[1])' \
  "$scratch/blank.pdf"

wall() {  # the wall seconds of one run of the command
  /usr/bin/time -f %e -o "$scratch/t" "$@" > /dev/null 2>&1
  cat "$scratch/t"
}
: > "$scratch/pairs"
i=0
while [ "$i" -le "$runs" ]; do
  ours=$(wall "$run" "$scratch/blank.pdf" "$scratch/big.dat" "$scratch/ours.pdf")
  peer=$(wall qpdf "$scratch/blank.pdf" --add-attachment "$scratch/big.dat" -- "$scratch/peer.pdf")
  # The first pair warms the caches and is not counted.
  [ "$i" -gt 0 ] && echo "$ours $peer" >> "$scratch/pairs"
  i=$((i + 1))
done
qpdf --list-attachments "$scratch/ours.pdf" > /dev/null || { echo "attachrun wrote a damaged file" >&2; exit 1; }
awk '{ o[NR] = $1; p[NR] = $2; r[NR] = ($2 > 0 ? $1 / $2 : 0) }
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END { printf "attachrun median %.3f s, qpdf median %.3f s, ratio median %.2f (%d pairs)\n",
        median(o, NR), median(p, NR), median(r, NR), NR }' "$scratch/pairs"
