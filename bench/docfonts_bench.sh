#!/bin/sh
# The Document Properties fonts page's collection and merging over a
# 2,000-page document with four fonts on every page (bench/docfonts_pages.py,
# made with reportlab at each run) as a whole process: `docfontsrun FILE`
# next to `pdffonts FILE`. Runs both in turn RUNS times and prints each
# one's median and the median of the pair-by-pair ratio ours/peer.
#
#   bench/docfonts_bench.sh [BUILD_DIR] [RUNS]   (defaults: build, 11)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-11}
probe="$build/bin/docfontsrun"
[ -x "$probe" ] || { echo "no $probe: build the docfontsrun target first" >&2; exit 2; }
command -v pdffonts > /dev/null || { echo "pdffonts (poppler-utils) is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
doc="$scratch/fonts2000.pdf"
/usr/bin/python3 "$here/docfonts_pages.py" "$doc" 2000 || { echo "reportlab is missing" >&2; exit 2; }

now_us() { echo $(( $(date +%s%N) / 1000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Warm-up of both, not counted.
"$probe" "$doc" > /dev/null 2>&1
pdffonts "$doc" > /dev/null 2>&1
: > "$scratch/ours"; : > "$scratch/peer"; : > "$scratch/ratio"
i=0
while [ "$i" -lt "$runs" ]; do
  a=$(now_us); "$probe" "$doc" > "$scratch/ours.txt" 2>/dev/null ||
    { echo "docfontsrun failed" >&2; exit 1; }
  b=$(now_us); pdffonts "$doc" > "$scratch/peer.txt" 2>/dev/null
  c=$(now_us)
  echo $((b - a)) >> "$scratch/ours"
  echo $((c - b)) >> "$scratch/peer"
  awk -v r=$((b - a)) -v p=$((c - b)) 'BEGIN { printf "%.3f\n", r / p }' >> "$scratch/ratio"
  i=$((i + 1))
done
printf 'docfontsrun      median %8.1f ms (%d fonts)\n' \
  "$(median < "$scratch/ours" | awk '{ print $1 / 1000 }')" "$(wc -l < "$scratch/ours.txt")"
printf 'pdffonts         median %8.1f ms\n' "$(median < "$scratch/peer" | awk '{ print $1 / 1000 }')"
printf 'ratio ours/peer  median %8s\n' "$(median < "$scratch/ratio")"
