#!/bin/sh
# Crowded comments in the reader as whole processes: opening a page of
# 1,000, 5,000 and 20,000 notes (uiprobe open FILE), and the Comments panel
# of one note with 500, 1,000 and 2,000 replies (uiprobe open FILE panel
# ShowHideAnnotManager commentlist) and of a thread that deep (each reply
# answering the one before) and of 1,000, 2,000 and 4,000 notes one a
# page (a group each; "pages none" is one page of one note), and Select All
# then Delete of 1,000, 2,000 and 4,000 notes under the annotation tool.
# Prints the median of each and its growth against the one before, per doubling of the count: of the whole
# time, of the time per item, and of the time per item beyond the start-up
# (the same run on a file of none: the program, the page and the panel).
# Work that is linear in the count gives x2.0, x1.0 and x1.0, quadratic work
# x4.0, x2.0 and x2.0; the start-up that every run pays brings the first two
# below that, the third shows the walks' own growth.
#
#   bench/many_comments_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
probe="$build/bin/uiprobe"
[ -x "$probe" ] || { echo "no $probe: build the uiprobe target first" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2

/usr/bin/python3 - "$scratch" << 'PY'
import sys

def write_objects(path, objs):
    out, offsets = b"%PDF-1.7\n", []
    for i, o in enumerate(objs):
        offsets.append(len(out))
        out += f"{i + 1} 0 obj\n{o}\nendobj\n".encode()
    xref = len(out)
    out += f"xref\n0 {len(objs) + 1}\n0000000000 65535 f \n".encode()
    out += b"".join(f"{o:010d} 00000 n \n".encode() for o in offsets)
    out += f"trailer\n<< /Size {len(objs) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    open(path, "wb").write(out)

def write(path, annots):
    objs = ["<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", None]
    first = len(objs) + 1
    objs += annots
    refs = " ".join(f"{first + i} 0 R" for i in range(len(annots)))
    objs[2] = f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [{refs}] >>"
    write_objects(path, objs)

note = "<< /Type /Annot /Subtype /Text /Rect [{0} {1} {2} {3}] /T (me) /Contents (note {4}) >>"
for n in (0, 1000, 2000, 4000, 5000, 20000):
    write(f"{sys.argv[1]}/notes{n}.pdf",
          [note.format(i * 7 % 580, i * 13 % 760, i * 7 % 580 + 20, i * 13 % 760 + 20, i)
           for i in range(n)])
# One note on each page, with its own author and day: one group a page in
# the Comments panel.
def write_pages(path, n):
    first = 3 + n
    objs = ["<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(f"{3 + i} 0 R" for i in range(n)), n)]
    objs += [f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [{first + i} 0 R] >>"
             for i in range(n)]
    objs += [f"<< /Type /Annot /Subtype /Text /Rect [100 100 120 120] /T (author {i}) "
             f"/M (D:{2000 + i // 365:04d}{1 + i // 28 % 12:02d}{1 + i % 28:02d}120000+00'00') "
             f"/Contents (note {i}) >>" for i in range(n)]
    write_objects(path, objs)

for n in (0, 1000, 2000, 4000):
    write_pages(f"{sys.argv[1]}/pages{n}.pdf", max(n, 1))
reply = "<< /Type /Annot /Subtype /Text /Rect [100 100 120 120] /IRT {1} 0 R /T (me) /Contents (reply {0}) >>"
for n in (0, 500, 1000, 2000):
    write(f"{sys.argv[1]}/replies{n}.pdf",
          [note.format(100, 100, 120, 120, "root")] + [reply.format(i, 4) for i in range(n)])
    # Each reply answering the one before: a thread n deep.
    write(f"{sys.argv[1]}/chain{n}.pdf",
          [note.format(100, 100, 120, 120, "root")] + [reply.format(i, 4 + i) for i in range(n)])
PY

median() {
  # The median wall time in seconds of RUNS runs of the command.
  for _ in $(seq "$runs"); do
    start=$(date +%s.%N)
    "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    echo "$(date +%s.%N) - $start" | bc
  done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

growth() {
  # name, counts...: the median of each count and the growth per doubling.
  kind=$1
  shift
  previous_count=
  previous_time=
  for count in "$@"; do
    if [ "$kind" = notes ]; then
      time=$(median "$probe" open "$scratch/notes$count.pdf" quit)
    elif [ "$kind" = delete ]; then
      time=$(median "$probe" open "$scratch/notes$count.pdf" tool Annot click 300 300 key ctrl+a \
        key delete answer 'Kelst Reader' 7 quit)
    else
      time=$(median "$probe" open "$scratch/$kind$count.pdf" panel ShowHideAnnotManager \
        commentlist quit)
    fi
    if [ "$count" = 0 ]; then
      echo "$kind none: ${time}s (the start-up)"
      base=$time
      continue
    fi
    if [ -n "$previous_time" ]; then
      per=$(awk -v t="$time" -v p="$previous_time" -v c="$count" -v q="$previous_count" \
        -v b="$base" 'BEGIN {
          d = log(c / q) / log(2); g = exp(log(t / p) / d)
          printf "x%.2f, per item x%.2f", g, g / 2
          if (t > b && p > b) printf ", beyond the start-up x%.2f", exp(log(((t - b) / c) / ((p - b) / q)) / d)
          printf " per doubling; %.1f us an item beyond the start-up", (t - b) / c * 1e6 }')
      echo "$kind $count: ${time}s, $per"
    else
      per=$(awk -v t="$time" -v c="$count" -v b="$base" 'BEGIN { printf "%.1f", (t - b) / c * 1e6 }')
      echo "$kind $count: ${time}s, $per us an item beyond the start-up"
    fi
    previous_count=$count
    previous_time=$time
  done
}

growth notes 0 1000 5000 20000
growth replies 0 500 1000 2000
growth chain 0 500 1000 2000
growth pages 0 1000 2000 4000
growth delete 0 1000 2000 4000
