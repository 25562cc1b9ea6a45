#!/bin/sh
# From process start to the first page's settled pixels: the reader
# (kelstreader FILE) next to the mupdf X11 viewer (package mupdf) on the same
# file, each started in turn RUNS times under a private Xvfb with no window
# manager. bench/x11_firstpage polls the root window until the picture has
# stood still for a while with text on it and gives the time it first
# showed. Prints each one's median time and peak resident set, the median
# of the pair-by-pair ratio reader/peer, and the load average before and
# after the rounds (the figures are only as quiet as the machine).
#
#   bench/first_page_bench.sh [BUILD_DIR] [RUNS] [FILE]
#   (defaults: build, 11, a page of text from bench/paging_pages.py)
#   READER=PATH times another reader program with the same harness.
#   BASELINE=PATH also times a second reader program (an older build) in the
#   same rounds, between the reader and the peer, and prints its median and
#   the median of the reader/baseline ratio.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-"$here/../build"}" && pwd)
runs=${2:-11}
reader=${READER:-"$build/bin/kelstreader"}
baseline=${BASELINE:-}
poll="$build/bin/x11_firstpage"
for tool in "$reader" "$poll" ${baseline:+"$baseline"}; do
  [ -x "$tool" ] || { echo "no $tool: build the kelstreader and x11_firstpage targets" >&2; exit 2; }
done
for tool in Xvfb mupdf; do
  command -v "$tool" > /dev/null || { echo "$tool is missing (packages xvfb, mupdf)" >&2; exit 2; }
done
scratch=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2> /dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
if [ $# -ge 3 ]; then
  cp "$3" "$scratch/file.pdf"
else
  python3 "$here/paging_pages.py" "$scratch/file.pdf" 1 || exit 2
fi

# The reader's settings and state stay in the scratch folder, and so does its
# session folder: a reader running elsewhere for this user (another display,
# a test) would otherwise take the file over as the running instance.
. "$here/private_home.sh" && private_home "$scratch" || exit 2
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3> "$scratch/display" 2> /dev/null &
server=$!
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(cat "$scratch/display")"
unset KELST_BACKEND
cd "$scratch"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Runs one start; appends its time and peak to $1.ms and $1.kib.
measure() {
  name=$1
  shift
  line=$("$poll" -- "$@" 2> "$scratch/$name.err") ||
    { echo "$name: no settled picture: $(cat "$scratch/$name.err")" >&2; return 1; }
  echo "$line" | awk '{ print $2 }' >> "$scratch/$name.ms"
  echo "$line" | awk '{ print $6 }' >> "$scratch/$name.kib"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# Warm-up of both, not counted (the reader's first run writes its settings).
measure warm "$reader" file.pdf || exit 1
measure warm mupdf file.pdf || exit 1
[ -n "$baseline" ] && { measure warm "$baseline" file.pdf || exit 1; }
: > reader.ms; : > reader.kib; : > peer.ms; : > peer.kib; : > ratio
: > baseline.ms; : > baseline.kib; : > baseline.ratio
i=0
while [ "$i" -lt "$runs" ]; do
  measure reader "$reader" file.pdf || exit 1
  if [ -n "$baseline" ]; then
    measure baseline "$baseline" file.pdf || exit 1
    awk -v r="$(tail -n 1 reader.ms)" -v b="$(tail -n 1 baseline.ms)" \
      'BEGIN { printf "%.3f\n", r / b }' >> baseline.ratio
  fi
  measure peer mupdf file.pdf || exit 1
  awk -v r="$(tail -n 1 reader.ms)" -v p="$(tail -n 1 peer.ms)" \
    'BEGIN { printf "%.3f\n", r / p }' >> ratio
  i=$((i + 1))
done
printf 'kelstreader first page  median %8.1f ms  peak %7.1f MiB\n' "$(median < reader.ms)" \
  "$(median < reader.kib | awk '{ print $1 / 1024 }')"
printf 'mupdf first page        median %8.1f ms  peak %7.1f MiB\n' "$(median < peer.ms)" \
  "$(median < peer.kib | awk '{ print $1 / 1024 }')"
printf 'ratio reader/mupdf      median %8s\n' "$(median < ratio)"
printf 'load average            before %s, after %s\n' "$load_before" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "$baseline" ]; then
  printf 'baseline first page     median %8.1f ms  peak %7.1f MiB\n' "$(median < baseline.ms)" \
    "$(median < baseline.kib | awk '{ print $1 / 1024 }')"
  printf 'ratio reader/baseline   median %8s\n' "$(median < baseline.ratio)"
fi
