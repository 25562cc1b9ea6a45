#!/bin/sh
# Playing a movie in a hidden host window (decoding, converting to BGRx and
# painting each frame into the window, mediaplayrun) next to GStreamer's
# own decoding of the same file (gst-launch-1.0 filesrc ! decodebin !
# videoconvert ! fakesink). Both decode as fast as they can. The clip is a
# generated 10 s 640 x 360 H.264 MP4. Reports the median CPU time (user +
# system) of each side and the ratio.
#
#   bench/media_play_bench.sh [BUILD_DIR]     (default: build)
#
# ROUNDS=N runs each side N times, taking turns (default 5).
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
run="$build/bin/mediaplayrun"
[ -x "$run" ] || { echo "no $run: build the mediaplayrun target first" >&2; exit 2; }
for tool in ffmpeg gst-launch-1.0; do
  command -v "$tool" > /dev/null || { echo "$tool is missing" >&2; exit 2; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
clip="$scratch/clip.mp4"
ffmpeg -v error -f lavfi -i testsrc2=size=640x360:rate=25:duration=10 \
  -c:v libx264 -pix_fmt yuv420p -preset veryfast "$clip" || exit 2

rounds=${ROUNDS:-5}
# The CPU seconds of "$@" (its children included), appended to file $1.
cpu() {
  out=$1
  shift
  /usr/bin/env python3 - "$out" "$@" <<'PY'
import resource, subprocess, sys
out, cmd = sys.argv[1], sys.argv[2:]
done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
if done.returncode != 0:
    sys.stderr.write(done.stderr.decode(errors="replace"))
    sys.exit(done.returncode)
r = resource.getrusage(resource.RUSAGE_CHILDREN)
with open(out, "a") as f:
    f.write("%.3f\n" % (r.ru_utime + r.ru_stime))
PY
}
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One untimed run of each warms the plugin registry and the file cache.
"$run" "$clip" > /dev/null || exit 1
gst-launch-1.0 -q filesrc location="$clip" ! decodebin ! videoconvert ! fakesink > /dev/null || exit 1
: > "$scratch/ours"; : > "$scratch/gst"
i=0
while [ "$i" -lt "$rounds" ]; do
  i=$((i + 1))
  cpu "$scratch/ours" "$run" "$clip" || exit 1
  cpu "$scratch/gst" gst-launch-1.0 -q filesrc location="$clip" ! decodebin ! videoconvert \
    ! fakesink || exit 1
done
ours=$(median "$scratch/ours")
gst=$(median "$scratch/gst")
printf 'host window (mediaplayrun) %8.3f s CPU\n' "$ours"
printf 'gst-launch-1.0 fakesink    %8.3f s CPU\n' "$gst"
awk -v a="$ours" -v b="$gst" 'BEGIN { printf "ratio                      %8.2f\n", a / b }'
