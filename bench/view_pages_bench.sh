#!/bin/sh
# Showing pages in the reader as a whole process: a 50-page file opened
# from the command line and each page shown in turn at zoom 1.0 (uiprobe
# page N, settle), next to a peer that renders the same 50 pages at 96 dpi
# (pdftoppm -r 96). Both are timed by farm-bench, which prints the medians
# and the pair-by-pair ratio reader/peer.
#
#   bench/view_pages_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
probe="$build/bin/uiprobe"
[ -x "$probe" ] || { echo "no $probe: build the uiprobe target first" >&2; exit 2; }
for tool in pdftoppm qpdf farm-bench; do
  command -v "$tool" > /dev/null || { echo "$tool is missing" >&2; exit 2; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
# 50 pages: the committed 15-page file four times over, cut to 50.
pages="$scratch/fifty.pdf"
src="$here/data/frame_pages.pdf"
qpdf --empty --pages "$src" "$src" "$src" "$src" -- "$scratch/sixty.pdf"
qpdf --empty --pages "$scratch/sixty.pdf" 1-50 -- "$pages"

# The file is opened by its name in the scratch folder.
cd "$scratch"
set -- start fifty.pdf -- zoom 100 settle
n=1
while [ "$n" -le 50 ]; do
  set -- "$@" page "$n" settle
  n=$((n + 1))
done
# The reader must show the pages before it can be timed.
"$probe" "$@" > /dev/null 2>&1 || { echo "uiprobe cannot show the pages" >&2; exit 1; }
farm-bench -n "$runs" --timeout 600 --vs "pdftoppm -r 96 fifty.pdf out" -- "$probe" "$@"
