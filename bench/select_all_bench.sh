#!/bin/sh
# Select All of a 100-page book and the page of 2,000 scattered runs in the
# reader as a whole process (uiprobe open FILE key ctrl+a, then the exit)
# next to pdftotext of the same file. Each pair runs under farm-bench, which
# prints both medians and the ratio reader/peer (the bar: at most 2).
#
#   bench/select_all_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
probe="$build/bin/uiprobe"
[ -x "$probe" ] || { echo "no $probe: build the uiprobe target first" >&2; exit 2; }
command -v pdftotext > /dev/null || { echo "poppler-utils are missing" >&2; exit 2; }
command -v farm-bench > /dev/null || { echo "farm-bench is missing" >&2; exit 2; }
/usr/bin/python3 -c 'import reportlab' 2> /dev/null || { echo "python3-reportlab is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2

/usr/bin/python3 - "$scratch" << 'PY'
import random, sys
from reportlab.pdfgen import canvas
book = canvas.Canvas(f"{sys.argv[1]}/book.pdf", pagesize=(612, 792))
words = "the quick brown fox jumps over a lazy dog while readers select".split()
rng = random.Random(7)
for page in range(100):
    book.setFont("Times-Roman", 11)
    for line in range(48):
        book.drawString(72, 740 - line * 14, " ".join(rng.choice(words) for _ in range(12)))
    book.showPage()
book.save()
scatter = canvas.Canvas(f"{sys.argv[1]}/scatter.pdf", pagesize=(612, 792))
scatter.setFont("Helvetica", 6)
for run in range(2000):
    scatter.drawString(rng.uniform(10, 580), rng.uniform(10, 780), rng.choice(words))
scatter.showPage()
scatter.save()
PY

for name in book scatter; do
  file="$scratch/$name.pdf"
  "$probe" open "$file" key ctrl+a quit > /dev/null ||
    { echo "uiprobe cannot select all of $file" >&2; exit 1; }
  echo "== $name"
  farm-bench -n "$runs" --timeout 600 --vs "pdftotext $file /dev/null" -- \
    "$probe" open "$file" key ctrl+a quit
done
