#!/bin/sh
# Silent printing of a 20-page mixed document (text, filled and stroked
# paths, a transparency page every fifth page) to a fake printer at 300 dpi
# (uiprobe --fake-printer ... start /p FILE), next to Poppler's pdftoppm
# rendering the same pages at 300 dpi; the two run interleaved RUNS times.
# Prints each one's median time and the median of the pair-by-pair ratio
# printing/pdftoppm, and, with /usr/bin/time, the printing's median CPU
# time (its page images are deflated on a few threads).
#
#   bench/print_silent_bench.sh [BUILD_DIR] [RUNS]   (defaults: build, 7)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-"$here/../build"}" && pwd)
runs=${2:-7}
probe="$build/bin/uiprobe"
[ -x "$probe" ] || { echo "no $probe: build the uiprobe target" >&2; exit 2; }
command -v pdftoppm > /dev/null || { echo "pdftoppm is missing (package poppler-utils)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
/usr/bin/python3 - "$scratch/doc.pdf" <<'PY'
import sys
pages = []
for i in range(20):
    ops = ["BT /F1 11 Tf 72 760 Td 14 TL"]
    for line in range(40):
        ops.append("(Page %d line %d: the quick brown fox jumps over the lazy dog) '" % (i + 1, line))
    ops.append("ET")
    for k in range(30):
        ops.append("%.2f %.2f %.2f rg %d %d 40 40 re f" % (k / 30.0, 0.5, 1 - k / 30.0, 60 + 15 * k, 80 + 5 * k))
    ops.append("0 0 1 RG 3 w 100 100 m 500 300 l 300 500 l s")
    group = " /Group << /S /Transparency >>" if i % 5 == 4 else ""
    pages.append(("/MediaBox [0 0 595 842]" + group, "\n".join(ops)))
bodies = ["<< /Type /Catalog /Pages 2 0 R >>", None,
          "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
kids = []
for entries, content in pages:
    n = len(bodies) + 1
    kids.append("%d 0 R" % n)
    bodies.append("<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> >> %s /Contents %d 0 R >>" % (entries, n + 1))
    bodies.append("<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content))
bodies[1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(kids), len(kids))
out = b"%PDF-1.4\n"
offsets = []
for i, body in enumerate(bodies):
    offsets.append(len(out))
    out += ("%d 0 obj\n%s\nendobj\n" % (i + 1, body)).encode()
xref = len(out)
out += ("xref\n0 %d\n0000000000 65535 f \n" % (len(bodies) + 1)).encode()
for o in offsets:
    out += ("%010d 00000 n \n" % o).encode()
out += ("trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(bodies) + 1, xref)).encode()
open(sys.argv[1], "wb").write(out)
PY
now() { date +%s.%N; }
: > "$scratch/times"
i=0
while [ "$i" -lt "$runs" ]; do
  t0=$(now)
  if [ -x /usr/bin/time ]; then
    HOME="$scratch" XDG_CONFIG_HOME="$scratch/cfg" /usr/bin/time -a -o "$scratch/cpu" \
      -f "%U %S" "$probe" --fake-printer "Bench:default,dpi=300" start /p "$scratch/doc.pdf" -- \
      > /dev/null 2>&1
  else
    HOME="$scratch" XDG_CONFIG_HOME="$scratch/cfg" "$probe" \
      --fake-printer "Bench:default,dpi=300" start /p "$scratch/doc.pdf" -- > /dev/null 2>&1
  fi
  t1=$(now)
  pdftoppm -r 300 "$scratch/doc.pdf" "$scratch/page" > /dev/null 2>&1
  t2=$(now)
  rm -f "$scratch"/page*
  echo "$t0 $t1 $t2" | awk '{ printf "%.4f %.4f %.4f\n", $2 - $1, $3 - $2, ($2 - $1) / ($3 - $2) }' >> "$scratch/times"
  i=$((i + 1))
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "printing median: $(cut -d' ' -f1 "$scratch/times" | median) s"
echo "pdftoppm median: $(cut -d' ' -f2 "$scratch/times" | median) s"
echo "ratio median:    $(cut -d' ' -f3 "$scratch/times" | median)"
if [ -s "$scratch/cpu" ]; then
  echo "printing CPU median: $(awk '{ printf "%.2f\n", $1 + $2 }' "$scratch/cpu" | median) s"
fi
