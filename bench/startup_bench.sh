#!/bin/sh
# The reader's start-up and shutdown as a whole process (uiprobe start quit:
# start-up to the first idle, then the close) next to a peer's whole run
# that renders one page (pdftoppm -r 72 -f 1 -l 1 of a one-page file).
# Runs both in turn RUNS times and prints each one's median and the median
# of the pair-by-pair ratio reader/peer.
#
#   bench/startup_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 11)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-11}
probe="$build/bin/uiprobe"
[ -x "$probe" ] || { echo "no $probe: build the uiprobe target first" >&2; exit 2; }
command -v pdftoppm > /dev/null || { echo "pdftoppm (poppler-utils) is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
page="$scratch/one.pdf"
if command -v qpdf > /dev/null; then
  qpdf --empty --pages "$here/data/frame_pages.pdf" 1 -- "$page"
else
  cp "$here/data/frame_pages.pdf" "$page"
fi

now_us() { echo $(( $(date +%s%N) / 1000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Warm-up of both, not counted.
"$probe" start -- quit > /dev/null 2>&1
pdftoppm -r 72 -f 1 -l 1 "$page" "$scratch/out" > /dev/null 2>&1
: > "$scratch/reader"; : > "$scratch/peer"; : > "$scratch/ratio"
i=0
while [ "$i" -lt "$runs" ]; do
  a=$(now_us); "$probe" start -- quit > /dev/null 2>&1 || { echo "uiprobe failed" >&2; exit 1; }
  b=$(now_us); pdftoppm -r 72 -f 1 -l 1 "$page" "$scratch/out" > /dev/null 2>&1
  c=$(now_us)
  echo $((b - a)) >> "$scratch/reader"
  echo $((c - b)) >> "$scratch/peer"
  awk -v r=$((b - a)) -v p=$((c - b)) 'BEGIN { printf "%.3f\n", r / p }' >> "$scratch/ratio"
  i=$((i + 1))
done
printf 'uiprobe start quit   median %8.1f ms\n' "$(median < "$scratch/reader" | awk '{ print $1 / 1000 }')"
printf 'pdftoppm one page    median %8.1f ms\n' "$(median < "$scratch/peer" | awk '{ print $1 / 1000 }')"
printf 'ratio reader/peer    median %8s\n' "$(median < "$scratch/ratio")"
