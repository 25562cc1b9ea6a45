#!/bin/sh
# The page text model over a 200-page text-heavy document (bench/text_pages.py,
# made with reportlab at each run) as a whole process: `textprobe text FILE
# all` (every page parsed, modelled and its text written) next to
# `pdftotext -raw` of the same file. Runs both in turn RUNS times and prints
# each one's median and the median of the pair-by-pair ratio model/peer.
#
#   bench/textprobe_bench.sh [BUILD_DIR] [RUNS]   (defaults: build, 11)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-11}
probe="$build/bin/textprobe"
[ -x "$probe" ] || { echo "no $probe: build the textprobe target first" >&2; exit 2; }
command -v pdftotext > /dev/null || { echo "pdftotext (poppler-utils) is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
doc="$scratch/text200.pdf"
/usr/bin/python3 "$here/text_pages.py" "$doc" 200 || { echo "reportlab is missing" >&2; exit 2; }

now_us() { echo $(( $(date +%s%N) / 1000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Warm-up of both, not counted.
"$probe" text "$doc" all > /dev/null 2>&1
pdftotext -raw "$doc" "$scratch/out.txt" > /dev/null 2>&1
: > "$scratch/model"; : > "$scratch/peer"; : > "$scratch/ratio"
i=0
while [ "$i" -lt "$runs" ]; do
  a=$(now_us); "$probe" text "$doc" all > "$scratch/model.txt" 2>/dev/null ||
    { echo "textprobe failed" >&2; exit 1; }
  b=$(now_us); pdftotext -raw "$doc" "$scratch/out.txt" > /dev/null 2>&1
  c=$(now_us)
  echo $((b - a)) >> "$scratch/model"
  echo $((c - b)) >> "$scratch/peer"
  awk -v r=$((b - a)) -v p=$((c - b)) 'BEGIN { printf "%.3f\n", r / p }' >> "$scratch/ratio"
  i=$((i + 1))
done
printf 'textprobe text all  median %8.1f ms\n' "$(median < "$scratch/model" | awk '{ print $1 / 1000 }')"
printf 'pdftotext -raw      median %8.1f ms\n' "$(median < "$scratch/peer" | awk '{ print $1 / 1000 }')"
printf 'ratio model/peer    median %8s\n' "$(median < "$scratch/ratio")"
