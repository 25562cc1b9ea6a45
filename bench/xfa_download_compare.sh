#!/bin/sh
# The XFA host's download next to curl: serves a 64 MiB file on 127.0.0.1,
# fetches it five times with each and prints the median times and their
# ratio. The same commands suit any whole-process timer.
#
#   bench/xfa_download_compare.sh [BUILD_DIR]     (default: build)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
run="$build/bin/xfa_download_run"
[ -x "$run" ] || { echo "no $run: build the xfa_download_run target first" >&2; exit 2; }
command -v curl > /dev/null || { echo "curl is missing" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'kill $server 2> /dev/null; rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2
mkdir "$scratch/site"
head -c 67108864 /dev/urandom > "$scratch/site/big.bin"
"$run" serve "$scratch/site" 600 > "$scratch/url" &
server=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do [ -s "$scratch/url" ] && break; sleep 0.2; done
url="$(cat "$scratch/url")/big.bin"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
median() { sort -n | sed -n 3p; }
fetch_ms() {
  for _ in 1 2 3 4 5; do
    start=$(now_ms)
    "$@" > /dev/null 2>&1
    echo $(( $(now_ms) - start ))
  done | median
}
host_ms=$(fetch_ms "$run" fetch "$url")
curl_ms=$(fetch_ms curl -s -o "$scratch/copy" "$url")
echo "host download: ${host_ms} ms, curl -s -o: ${curl_ms} ms (medians of 5)"
awk -v a="$host_ms" -v b="$curl_ms" 'BEGIN { if (b > 0) printf "ratio host/curl: %.2f\n", a / b }'
