#!/bin/sh
# A 64 MiB book from the fake store through the bookstore plug-in's
# transfer (store_download_run), next to curl -o fetching the same answer,
# in the same run; prints both times and the ratio ours/curl (expected
# below 2). Everything stays on 127.0.0.1.
#
#   bench/store_download_bench.sh [BUILD_DIR]     (default: build)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
run="$build/bin/store_download_run"
[ -x "$run" ] || { echo "no $run: build the store_download_run target first" >&2; exit 2; }
command -v curl > /dev/null || { echo "curl is missing" >&2; exit 2; }
scratch=$(mktemp -d)
. "$here/private_home.sh" && private_home "$scratch" || exit 2
server=
trap '[ -n "$server" ] && kill "$server" 2> /dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CONFIG_HOME="$scratch/home/config"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY no_proxy NO_PROXY
mkdir -p "$HOME" "$scratch/out"
head -c 67108864 /dev/urandom > "$scratch/book.bin"
printf '{"books": {"1": "%s"}}' "$scratch/book.bin" > "$scratch/catalogue.json"
/usr/bin/python3 "$here/../plugins/tanvikstore/tests/fake_store.py" --log "$scratch/requests.log" \
  --catalogue "$scratch/catalogue.json" > "$scratch/port" &
server=$!
for _ in $(seq 100); do grep -q PORT "$scratch/port" 2> /dev/null && break; sleep 0.1; done
port=$(sed -n 's/^PORT //p' "$scratch/port")
[ -n "$port" ] || { echo "the fake store did not start" >&2; exit 1; }
endpoint="http://127.0.0.1:$port/mobile/api.do"
ours=$("$run" "$endpoint" "$scratch/out/1" 1) || exit 1
cmp -s "$scratch/book.bin" "$scratch/out/1.tvf" || { echo "the downloaded book differs" >&2; exit 1; }
start=$(date +%s.%N)
curl -s -o "$scratch/out/curl.bin" "$endpoint?action=getBookFile&returnType=json&productId=1" || exit 1
end=$(date +%s.%N)
awk -v ours="$ours" -v start="$start" -v end="$end" 'BEGIN {
  theirs = end - start
  printf "transfer %.3f s, curl %.3f s, ratio %.2f\n", ours, theirs, ours / theirs
}'
