#!/bin/sh
# Book covers of 100 generated files of one to ten pages (text, shapes and
# an image on every page) as one process (coverrun), next to pdftoppm
# writing the same first pages as JPEGs scaled to 110 x 150. The pair runs
# in turn under farm-bench, which prints both medians and the median ratio
# reader/peer.
#
#   bench/cover_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
run="$build/bin/coverrun"
[ -x "$run" ] || { echo "no $run: build the coverrun target first" >&2; exit 2; }
command -v pdftoppm > /dev/null || { echo "pdftoppm is missing" >&2; exit 2; }
command -v farm-bench > /dev/null || { echo "farm-bench is missing" >&2; exit 2; }
/usr/bin/python3 -c 'import reportlab' 2> /dev/null || { echo "python3-reportlab is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
mkdir -p "$scratch/in" "$scratch/ours" "$scratch/peer"

/usr/bin/python3 - "$scratch/in" << 'PY'
import sys
from reportlab.lib.pagesizes import A4, landscape
from reportlab.pdfgen import canvas
for n in range(100):
    size = landscape(A4) if n % 4 == 3 else A4
    c = canvas.Canvas(f"{sys.argv[1]}/book{n:03d}.pdf", pagesize=size)
    w, h = size
    for page in range(1 + n % 10):
        c.setFillColorRGB((n % 7) / 7, (page % 5) / 5, 0.6)
        c.rect(0, h * 0.6, w, h * 0.4, stroke=0, fill=1)
        c.setFillColorRGB(0.9, 0.3, 0.1)
        c.circle(w / 2, h * 0.35, min(w, h) * 0.2, stroke=0, fill=1)
        c.setFillColorRGB(0, 0, 0)
        c.setFont("Helvetica-Bold", 40)
        c.drawCentredString(w / 2, h * 0.75, f"Book {n} page {page + 1}")
        c.setFont("Times-Roman", 10)
        for line in range(40):
            c.drawString(40, 40 + line * 12, "Lorem ipsum dolor sit amet, consectetur adipiscing elit " * 2)
        c.showPage()
    c.save()
PY

files=$(ls "$scratch"/in/*.pdf)
"$run" "$scratch/ours" $files | grep -q "covers: 100" || { echo "coverrun did not write 100 covers" >&2; exit 1; }
cat > "$scratch/peer.sh" << EOF
for f in $scratch/in/*.pdf; do
  pdftoppm -jpeg -scale-to-x 110 -scale-to-y 150 -f 1 -l 1 -singlefile "\$f" "$scratch/peer/\$(basename "\$f" .pdf)"
done
EOF
farm-bench -n "$runs" --timeout 900 --vs "sh $scratch/peer.sh" -- "$run" "$scratch/ours" $files
