#!/bin/sh
# Text mode as a whole process: a 200-page text-heavy file opened in the
# reader, the Text Viewer command switching to text mode and Next Page
# walking every page (each page's text extracted and laid out in the
# viewer), next to a peer that extracts the text of the same 200 pages
# (pdftotext). Prints the two command lines and times them with
# /usr/bin/time; a benchmark harness that pairs runs can take the two
# lines as they are (run them in the scratch folder printed).
#
#   bench/text_view_bench.sh [BUILD_DIR] [--keep]     (default: build)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
probe="$build/bin/uiprobe"
[ -x "$probe" ] || { echo "no $probe: build the uiprobe target first" >&2; exit 2; }
for tool in pdftotext python3; do
  command -v "$tool" > /dev/null || { echo "$tool is missing" >&2; exit 2; }
done
scratch=$(mktemp -d)
[ "${2:-}" = "--keep" ] || trap 'rm -rf "$scratch"' EXIT

# 200 pages of 60 lines each in Helvetica, every line different.
python3 - "$scratch/text200.pdf" <<'PY'
import sys
words = ("reader page text layout column margin shadow frame extract line word "
         "viewer zoom font bold italic colour scroll find whole next previous").split()
objects = ["<< /Type /Catalog /Pages 2 0 R >>", "",
           "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
kids = []
for p in range(200):
    lines = []
    for l in range(60):
        text = " ".join(words[(p * 7 + l * 3 + k) % len(words)] for k in range(12))
        lines.append("(%d.%d %s) Tj T*" % (p + 1, l + 1, text))
    content = "BT /F1 9 Tf 11 TL 40 760 Td " + " ".join(lines) + " ET"
    n = len(objects) + 1
    kids.append("%d 0 R" % n)
    objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents %d 0 R "
                   "/Resources << /Font << /F1 3 0 R >> >> >>" % (n + 1))
    objects.append("<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content))
objects[1] = "<< /Type /Pages /Kids [%s] /Count 200 >>" % " ".join(kids)
out = bytearray(b"%PDF-1.7\n")
offsets = []
for i, o in enumerate(objects):
    offsets.append(len(out))
    out += ("%d 0 obj\n%s\nendobj\n" % (i + 1, o)).encode()
xref = len(out)
out += ("xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)).encode()
for o in offsets:
    out += ("%010d 00000 n \n" % o).encode()
out += ("trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n"
        % (len(objects) + 1, xref)).encode()
open(sys.argv[1], "wb").write(out)
PY

cd "$scratch"
set -- start text200.pdf -- command 2229 settle
n=2
while [ "$n" -le 200 ]; do
  set -- "$@" command 2215
  n=$((n + 1))
done
set -- "$@" settle state
"$probe" "$@" > state.txt 2>&1 || { echo "uiprobe cannot walk the pages" >&2; exit 1; }
grep -q "^view: text" state.txt && grep -q "^page: 200" state.txt ||
  { echo "uiprobe did not reach page 200 in text mode" >&2; cat state.txt >&2; exit 1; }

echo "folder: $scratch"
echo "reader: $probe $*"
echo "peer: pdftotext -layout text200.pdf out.txt"
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f "reader %e s %M KiB" "$probe" "$@" > /dev/null
  /usr/bin/time -f "peer %e s %M KiB" pdftotext -layout text200.pdf out.txt
fi
