#!/bin/sh
# The full search of a folder of 100 generated text PDFs (reportlab, ten
# pages each) through the whole program: uiprobe shows the full-search
# pane, chooses the folder through "<Browse...>" and the folder browser,
# presses Search and waits for the search to end (`waitsearch`), next to
# `pdfgrep -r -i -c WORD DIR` over the same folder. Runs both in turn RUNS
# times and prints each one's median and the median of the pair-by-pair
# ratio uiprobe/pdfgrep. The program's start-up is part of its time.
#
#   bench/full_search_bench.sh [BUILD_DIR] [RUNS]   (defaults: build, 7)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd) || exit 2
runs=${2:-7}
probe="$build/bin/uiprobe"
[ -x "$probe" ] || { echo "no $probe: build the uiprobe target first" >&2; exit 2; }
command -v pdfgrep > /dev/null || { echo "pdfgrep is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
mkdir -p "$scratch/docs"
/usr/bin/python3 - "$scratch" <<'PY' || { echo "reportlab is missing" >&2; exit 2; }
import sys
from reportlab.pdfgen import canvas
root = sys.argv[1]
words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do".split()
blank = canvas.Canvas(root + "/open.pdf")
blank.drawString(72, 720, "start")
blank.showPage()
blank.save()
for n in range(100):
    c = canvas.Canvas("%s/docs/d%03d.pdf" % (root, n), pagesize=(612, 792))
    for p in range(10):
        for line in range(40):
            text = " ".join(words[(n + p + line + k) % len(words)] for k in range(12))
            if (n + p + line) % 7 == 0:
                text += " quokka"
            c.drawString(40, 760 - line * 18, text)
        c.showPage()
    c.save()
PY

now_us() { echo $(( $(date +%s%N) / 1000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Where the pane's controls are, from a first run.
cd "$scratch" || exit 2
bar=$("$probe" findbar quit 2>/dev/null | sed -n 's/^findbar: Full Search \([0-9]*\) \([0-9]*\).*/\1 \2/p')
[ -n "$bar" ] || { echo "no find toolbar" >&2; exit 1; }
tree=$("$probe" start open.pdf -- click $bar tree quit 2>/dev/null)
centre() {
  echo "$tree" | sed -n "s/.* id $1 style [0-9a-f]* (\([0-9-]*\),\([0-9-]*\))-(\([0-9-]*\),\([0-9-]*\)).*/\1 \2 \3 \4/p" |
    awk '{ print int(($1 + $3) / 2), int(($2 + $4) / 2) }'
}
edit=$(centre 15551); combo=$(centre 10434); search=$(centre 10437)
[ -n "$edit" ] && [ -n "$combo" ] && [ -n "$search" ] || { echo "no full-search pane" >&2; exit 1; }
run_probe() {
  "$probe" start open.pdf -- click $bar click $edit type quokka file "$scratch/docs" \
    click $combo type '<' key return click $search waitsearch results quit
}

# Warm-up of both, not counted; the counts must agree.
ours=$(run_probe 2>/dev/null | sed -n 's/^results-static: 10446 //p')
theirs=$(pdfgrep -r -i -c quokka "$scratch/docs" | awk -F: '{ s += $NF } END { print s }')
[ "$ours" = "$theirs" ] || echo "note: instances $ours, pdfgrep counts $theirs lines" >&2
: > "$scratch/model"; : > "$scratch/peer"; : > "$scratch/ratio"
i=0
while [ "$i" -lt "$runs" ]; do
  a=$(now_us); run_probe > /dev/null 2>&1 || { echo "uiprobe failed" >&2; exit 1; }
  b=$(now_us); pdfgrep -r -i -c quokka "$scratch/docs" > /dev/null 2>&1
  c=$(now_us)
  echo $((b - a)) >> "$scratch/model"
  echo $((c - b)) >> "$scratch/peer"
  awk -v r=$((b - a)) -v p=$((c - b)) 'BEGIN { printf "%.3f\n", r / p }' >> "$scratch/ratio"
  i=$((i + 1))
done
printf 'uiprobe full search  median %8.1f ms\n' "$(median < "$scratch/model" | awk '{ print $1 / 1000 }')"
printf 'pdfgrep -r -i -c     median %8.1f ms\n' "$(median < "$scratch/peer" | awk '{ print $1 / 1000 }')"
printf 'ratio ours/peer      median %8s\n' "$(median < "$scratch/ratio")"
