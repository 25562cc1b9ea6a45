#!/bin/sh
# Text mode through the whole program: the 200-page text-heavy file of
# bench/text_pages.py opened in the reader (uiprobe), the Text Viewer
# command switching to text mode and Next Page walking every page (each
# page's text extracted, laid out and painted in the viewer), next to a
# peer that extracts the text of the same 200 pages (pdftotext -layout).
# bench/textviewer_bench.sh times the text viewer alone. Prints the two
# command lines and times them with /usr/bin/time; a benchmark harness
# that pairs runs can take the two lines as they are (run them in the
# folder printed, kept with --keep).
#
#   bench/text_view_bench.sh [BUILD_DIR] [--keep]     (default: build)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
probe="$build/bin/uiprobe"
[ -x "$probe" ] || { echo "no $probe: build the uiprobe target first" >&2; exit 2; }
for tool in pdftotext; do
  command -v "$tool" > /dev/null || { echo "$tool is missing" >&2; exit 2; }
done
scratch=$(mktemp -d)
[ "${2:-}" = "--keep" ] || trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2

# The text-heavy document of the text viewer's own benchmark.
/usr/bin/python3 "$here/text_pages.py" "$scratch/text200.pdf" 200 ||
  { echo "reportlab is missing" >&2; exit 2; }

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
