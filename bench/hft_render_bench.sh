#!/bin/sh
# Rendering page 1 of heavy files at 100 dpi through the host function
# tables' progressive renderer (the test plug-in's "render" check inside
# uiprobe, which times loading and parsing the page and drawing it through
# a render context, a bitmap device and the progressive renderer with a
# pause after every step) next to
# `pdftoppm -r 100 -f 1 -l 1` of the same file. The two run in turn; the
# plug-in's time is the one it reports for page 1 (the document is open),
# pdftoppm's its wall time from /usr/bin/time (opening the file and
# writing the image included). Prints, per file, both medians and the median of
# the per-pair ratios plug-in/pdftoppm.
#
#   bench/hft_render_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
probe="$build/bin/uiprobe"
plugins="$build/app/hft/test_plugins"
[ -x "$probe" ] && [ -f "$plugins/hfttest.ypi" ] ||
  { echo "build uiprobe and app_hft_test_plugin first" >&2; exit 2; }
command -v pdftoppm > /dev/null || { echo "pdftoppm is missing" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing" >&2; exit 2; }
/usr/bin/python3 -c 'import reportlab' 2> /dev/null || { echo "python3-reportlab is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
# paths.pdf: 20,000 filled and stroked shapes; text.pdf: 400 lines of
# text in three standard fonts; mixed.pdf: shapes, gradients and text.
/usr/bin/python3 - "$scratch" << 'PY'
import random, sys
from reportlab.pdfgen import canvas
random.seed(7)
out = sys.argv[1]
c = canvas.Canvas(out + "/paths.pdf", pagesize=(612, 792))
for i in range(20000):
    c.setFillColorRGB(random.random(), random.random(), random.random())
    x, y = random.uniform(0, 600), random.uniform(0, 780)
    if i % 3:
        c.rect(x, y, random.uniform(2, 30), random.uniform(2, 30), stroke=i % 2, fill=1)
    else:
        c.circle(x, y, random.uniform(1, 15), stroke=1, fill=1)
c.save()
c = canvas.Canvas(out + "/text.pdf", pagesize=(612, 792))
for i in range(400):
    c.setFont(("Helvetica", "Times-Roman", "Courier")[i % 3], 6 + i % 5)
    c.drawString(10 + (i % 4) * 150, 780 - (i // 4) * 7.8, "The quick brown fox %d jumps" % i)
c.save()
c = canvas.Canvas(out + "/mixed.pdf", pagesize=(612, 792))
for i in range(40):
    c.linearGradient(0, i * 19, 612, i * 19 + 19, ((i / 40, 0, 1 - i / 40), (0, 1, 0)), extend=False)
for i in range(3000):
    c.setStrokeColorRGB(random.random(), 0, random.random())
    c.line(random.uniform(0, 612), random.uniform(0, 792), random.uniform(0, 612), random.uniform(0, 792))
c.setFont("Helvetica", 9)
for i in range(80):
    c.drawString(20, 780 - i * 9.5, "Mixed content line %d with some words to draw" % i)
c.save()
PY

for file in paths text mixed; do
  : > "$scratch/pairs"
  i=0
  while [ "$i" -le "$runs" ]; do
    ours=$("$probe" --plugins "$plugins" hft render "$scratch/$file.pdf" "$scratch/ours-%d.ppm" quit |
           awk '$1 == "page" && $2 == 1 { print $7 / 1000 }')
    /usr/bin/time -f %e -o "$scratch/t" pdftoppm -r 100 -f 1 -l 1 "$scratch/$file.pdf" "$scratch/peer" \
      > /dev/null 2>&1
    peer=$(cat "$scratch/t")
    # The first pair warms the caches and is not counted.
    [ "$i" -gt 0 ] && echo "$ours $peer" >> "$scratch/pairs"
    i=$((i + 1))
  done
  awk -v file="$file" '{ o[NR] = $1; p[NR] = $2; r[NR] = ($2 > 0 ? $1 / $2 : 0) }
    function median(a, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END { printf "%s: plug-in median %.3f s, pdftoppm median %.3f s, ratio median %.2f (%d pairs)\n",
          file, median(o, NR), median(p, NR), median(r, NR), NR }' "$scratch/pairs"
done
