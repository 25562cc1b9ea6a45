#!/bin/sh
# The page thumbnails of a generated 100-page document (bench/paging_pages.py:
# text, a frame and a picture on every page) rendered to completion in the
# reader's "Pages" panel, as one process (uiprobe: start-up, the open, the
# panel shown, then every thumbnail rendered under the test clock, scrolling
# down the panel, and the exit), next to pdftoppm writing every page scaled
# to 150 pixels in one run. The two run in turn (one warm-up each, then
# reader, peer, reader, peer ...); the wall times' medians and the median of
# the pairs' ratios reader/peer are printed.
#
#   bench/thumbnails_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
probe="$build/bin/uiprobe"
[ -x "$probe" ] || { echo "no $probe: build the uiprobe target first" >&2; exit 2; }
command -v pdftoppm > /dev/null || { echo "pdftoppm is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
mkdir -p "$scratch/peer"

/usr/bin/python3 "$here/paging_pages.py" "$scratch/pages100.pdf" 100

file="$scratch/pages100.pdf"
ours="open $file panel ShowHideThumbnails settle thumbsrender 10"
"$probe" $ours | grep -q "thumbsrender pages 100 rendered 100" ||
  { echo "uiprobe did not render the 100 thumbnails of $file" >&2; exit 1; }
/usr/bin/python3 - "$runs" "$probe" "$file" "$scratch/peer/p" << 'PY'
import statistics, subprocess, sys, time
runs, probe, file, peer = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
ours = [probe, "open", file, "panel", "ShowHideThumbnails", "settle", "thumbsrender", "10"]
theirs = ["pdftoppm", "-png", "-scale-to", "150", file, peer]
def wall(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start
wall(ours), wall(theirs)
pairs = [(wall(ours), wall(theirs)) for _ in range(runs)]
a = statistics.median(p[0] for p in pairs)
b = statistics.median(p[1] for p in pairs)
ratio = statistics.median(p[0] / p[1] for p in pairs)
print(f"thumbnails of 100 pages, {runs} pairs: reader {a:.3f} s, pdftoppm {b:.3f} s (medians), "
      f"ratio reader/pdftoppm {ratio:.2f} (median of pairs, min "
      f"{min(p[0] / p[1] for p in pairs):.2f}, max {max(p[0] / p[1] for p in pairs):.2f})")
PY

# The book case: every thumbnail of a generated 100-page EPUB book rendered
# to completion in the book's Pages panel, next to the reader's own PDF
# thumbnails of the 100-page document above; the median of the pairs'
# ratios book/PDF is printed.
book="$scratch/book100.epub"
/usr/bin/python3 "$here/../epub/tests/make_book.py" "$book" 50
pages_item=$("$probe" start "$book" -- menus quit | sed -n 's/.*EPUBPage \[\([0-9]*\)\].*/\1/p')
"$probe" start "$book" -- command "$pages_item" bookthumbs render 10 quit |
  grep -q "bookthumbs render pages 100 rendered 100" ||
  { echo "uiprobe did not render the 100 thumbnails of $book" >&2; exit 1; }
/usr/bin/python3 - "$runs" "$probe" "$file" "$book" "$pages_item" << 'PY'
import statistics, subprocess, sys, time
runs, probe, file, book, item = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
pdf = [probe, "open", file, "panel", "ShowHideThumbnails", "settle", "thumbsrender", "10"]
ours = [probe, "start", book, "--", "command", item, "bookthumbs", "render", "10", "quit"]
def wall(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start
wall(ours), wall(pdf)
pairs = [(wall(ours), wall(pdf)) for _ in range(runs)]
print(f"book thumbnails of 100 pages, {runs} pairs: book {statistics.median(p[0] for p in pairs):.3f} s, "
      f"PDF {statistics.median(p[1] for p in pairs):.3f} s (medians), ratio book/PDF "
      f"{statistics.median(p[0] / p[1] for p in pairs):.2f} (median of pairs)")
PY
