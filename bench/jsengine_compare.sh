#!/bin/sh
# The script engine next to duk and node --jitless: runs every script of
# bench/js with jsrun and the two peers, checks that the printed checksums
# agree and reports the times and the ratios against duk.
#
#   bench/jsengine_compare.sh [BUILD_DIR]     (default: build)
#
# ROUNDS=N runs each script N times, the three engines taking turns, and
# reports the median time of each (default 1).
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
jsrun="$build/bin/jsrun"
[ -x "$jsrun" ] || { echo "no $jsrun: build the jsrun target first" >&2; exit 2; }
have_duk=$(command -v duk || true)
have_node=$(command -v node || command -v nodejs || true)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Runs "$@" and leaves its output in $scratch/out and its time in $took.
timed() {
  start=$(now_ms)
  "$@" > "$scratch/out" 2> "$scratch/err"
  status=$?
  took=$(( $(now_ms) - start ))
  return $status
}

rounds=${ROUNDS:-1}

# The median of the numbers in the file, one a line.
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

status=0
printf '%-12s %10s %10s %10s %8s %8s\n' script jsrun-ms duk-ms node-ms /duk /node
for script in "$here"/js/*.js; do
  name=$(basename "$script" .js)
  : > "$scratch/t_ours"; : > "$scratch/t_duk"; : > "$scratch/t_node"
  if [ -n "$have_node" ]; then
    { echo 'var print = function () { console.log(Array.prototype.map.call(arguments, String).join(" ")); };'
      cat "$script"; } > "$scratch/node.js"
  fi
  failed=0
  round=0
  while [ "$round" -lt "$rounds" ]; do
    round=$((round + 1))
    if ! timed "$jsrun" "$script"; then
      echo "$name: jsrun failed: $(cat "$scratch/err")" >&2
      failed=1
      break
    fi
    ours=$(cat "$scratch/out"); echo "$took" >> "$scratch/t_ours"
    if [ -n "$have_duk" ]; then
      timed duk "$script"
      if [ "$(cat "$scratch/out")" != "$ours" ]; then
        echo "$name: checksums differ from duk: '$ours' vs '$(cat "$scratch/out")'" >&2
        status=1
      fi
      echo "$took" >> "$scratch/t_duk"
    fi
    if [ -n "$have_node" ]; then
      timed "$have_node" --jitless "$scratch/node.js"
      if [ "$(cat "$scratch/out")" != "$ours" ]; then
        echo "$name: checksums differ from node: '$ours' vs '$(cat "$scratch/out")'" >&2
        status=1
      fi
      echo "$took" >> "$scratch/t_node"
    fi
  done
  if [ "$failed" -ne 0 ]; then
    status=1
    continue
  fi
  ours_ms=$(median "$scratch/t_ours")
  duk_ms=-; node_ms=-; duk_ratio=-; node_ratio=-
  if [ -n "$have_duk" ]; then
    duk_ms=$(median "$scratch/t_duk")
    duk_ratio=$(awk "BEGIN { printf \"%.2f\", $ours_ms / ($duk_ms > 0 ? $duk_ms : 1) }")
  fi
  if [ -n "$have_node" ]; then
    node_ms=$(median "$scratch/t_node")
    node_ratio=$(awk "BEGIN { printf \"%.2f\", $ours_ms / ($node_ms > 0 ? $node_ms : 1) }")
  fi
  printf '%-12s %10s %10s %10s %8s %8s\n' "$name" "$ours_ms" "$duk_ms" "$node_ms" "$duk_ratio" \
    "$node_ratio"
done
exit $status
