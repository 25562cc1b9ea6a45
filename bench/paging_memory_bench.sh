#!/bin/sh
# The reader's memory while paging: a generated 1,000-page file
# (bench/paging_pages.py) opened from the command line and pages 1 to N
# shown one by one (uiprobe page 1 page 2 ... page N). Prints the peak
# resident set of whole runs that stop after 10, 100 and 400 pages (the
# median of RUNS runs each, from /usr/bin/time) and the ratio of the 400-page
# peak to the 10-page peak; paging must not make the reader grow, so the
# ratio stays near 1 (at most 1.5).
#
# With "fonts" the file is 400 pages with a TrueType font of its own
# embedded on every page (bench/paging_fonts_pages.py, fontTools): fonts,
# their faces, glyph caches and programs must not pile up either (at most
# 1.3).
#
#   bench/paging_memory_bench.sh [BUILD_DIR] [RUNS] [fonts]
#                                              (defaults: build, 3, plain)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-"$here/../build"}" && pwd)
runs=${2:-3}
kind=${3:-plain}
probe="$build/bin/uiprobe"
[ -x "$probe" ] || { echo "no $probe: build the uiprobe target first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time (package time) is missing" >&2; exit 2; }
command -v python3 > /dev/null || { echo "python3 is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
if [ "$kind" = fonts ]; then
  /usr/bin/python3 "$here/paging_fonts_pages.py" "$scratch/thousand.pdf" 400 ||
    { echo "python3-fonttools is missing" >&2; exit 2; }
else
  python3 "$here/paging_pages.py" "$scratch/thousand.pdf" 1000 || exit 1
fi
cd "$scratch"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The peak resident set in KiB of one run showing pages 1 to $1.
peak_after() {
  set -- "$1" start thousand.pdf --
  n=1
  while [ "$n" -le "$1" ]; do
    set -- "$@" page "$n"
    n=$((n + 1))
  done
  shift
  /usr/bin/time -f '%M' -o "$scratch/peak" "$probe" "$@" quit > /dev/null 2>&1 || return 1
  tail -n 1 "$scratch/peak"
}

for pages in 10 100 400; do
  : > "$scratch/peaks.$pages"
done
i=0
while [ "$i" -lt "$runs" ]; do
  for pages in 10 100 400; do
    peak_after "$pages" >> "$scratch/peaks.$pages" ||
      { echo "uiprobe cannot show $pages pages" >&2; exit 1; }
  done
  i=$((i + 1))
done
for pages in 10 100 400; do
  printf 'peak after %3d pages  median %8.1f MiB\n' "$pages" \
    "$(median < "$scratch/peaks.$pages" | awk '{ print $1 / 1024 }')"
done
printf 'ratio 400 / 10        %8s\n' "$(awk -v a="$(median < "$scratch/peaks.400")" \
  -v b="$(median < "$scratch/peaks.10")" 'BEGIN { printf "%.3f", a / b }')"

