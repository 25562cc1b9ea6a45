#!/bin/sh
# The page thumbnails of a generated 100-page document (text and shapes on
# every page, four page sizes) rendered to completion in the reader's
# "Pages" panel, as one process (uiprobe: start-up, the open, the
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
/usr/bin/python3 -c 'import reportlab' 2> /dev/null || { echo "python3-reportlab is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/peer"

/usr/bin/python3 - "$scratch/pages100.pdf" << 'PY'
import sys
from reportlab.lib.pagesizes import A4, A5, letter, landscape
from reportlab.pdfgen import canvas
c = canvas.Canvas(sys.argv[1])
sizes = [letter, A4, landscape(A4), A5]
for n in range(100):
    w, h = sizes[n % 4]
    c.setPageSize((w, h))
    c.setFillColorRGB((n % 7) / 7, (n % 5) / 5, 0.6)
    c.rect(0, h * 0.6, w, h * 0.4, stroke=0, fill=1)
    c.setFillColorRGB(0.9, 0.3, 0.1)
    c.circle(w / 2, h * 0.35, min(w, h) * 0.2, stroke=0, fill=1)
    c.setFillColorRGB(0, 0, 0)
    c.setFont("Helvetica-Bold", 36)
    c.drawCentredString(w / 2, h * 0.75, f"Page {n + 1}")
    c.setFont("Times-Roman", 9)
    for line in range(40):
        c.drawString(30, 30 + line * 11, "Lorem ipsum dolor sit amet, consectetur adipiscing elit " * 2)
    c.showPage()
c.save()
PY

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
