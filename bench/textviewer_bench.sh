#!/bin/sh
# Text mode over a 200-page text-heavy document (bench/text_pages.py, made
# with reportlab at each run) as a whole process: textviewrun drops the
# text viewer's page cache as switching to text mode does and shows every
# page in turn (extraction, measuring, layout, the edit's text and, unless
# --no-paint is given, the painting), next to `pdftotext -layout` of the
# same file. Runs both in turn RUNS times and prints each one's median and
# the median of the pair-by-pair ratio reader/peer.
#
#   bench/textviewer_bench.sh [--no-paint] [BUILD_DIR] [RUNS]   (defaults: build, 11)
set -u
here=$(cd "$(dirname "$0")" && pwd)
mode=""
if [ "${1:-}" = "--no-paint" ]; then mode="--no-paint"; shift; fi
build=${1:-"$here/../build"}
runs=${2:-11}
run="$build/bin/textviewrun"
[ -x "$run" ] || { echo "no $run: build the textviewrun target first" >&2; exit 2; }
command -v pdftotext > /dev/null || { echo "pdftotext (poppler-utils) is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
doc="$scratch/text200.pdf"
/usr/bin/python3 "$here/text_pages.py" "$doc" 200 || { echo "reportlab is missing" >&2; exit 2; }

now_us() { echo $(( $(date +%s%N) / 1000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Warm-up of both, not counted.
"$run" $mode "$doc" > /dev/null 2>&1
pdftotext -layout "$doc" "$scratch/out.txt" > /dev/null 2>&1
: > "$scratch/reader"; : > "$scratch/peer"; : > "$scratch/ratio"
i=0
while [ "$i" -lt "$runs" ]; do
  a=$(now_us); "$run" $mode "$doc" > /dev/null 2>&1 || { echo "textviewrun failed" >&2; exit 1; }
  b=$(now_us); pdftotext -layout "$doc" "$scratch/out.txt" > /dev/null 2>&1
  c=$(now_us)
  echo $((b - a)) >> "$scratch/reader"
  echo $((c - b)) >> "$scratch/peer"
  awk -v r=$((b - a)) -v p=$((c - b)) 'BEGIN { printf "%.3f\n", r / p }' >> "$scratch/ratio"
  i=$((i + 1))
done
printf 'textviewrun %-10s median %8.1f ms\n' "$mode" "$(median < "$scratch/reader" | awk '{ print $1 / 1000 }')"
printf 'pdftotext -layout      median %8.1f ms\n' "$(median < "$scratch/peer" | awk '{ print $1 / 1000 }')"
printf 'ratio reader/peer      median %8s\n' "$(median < "$scratch/ratio")"
