#!/usr/bin/env bash
# What a clean CI run costs: clones the repository (HEAD, or the revision
# given) into a temporary folder, configures and builds it as `make test`
# does with the compiler cache off, runs every test, and prints the
# CPU-minutes (user + system) of the build and of the tests, the test
# counts, the load average before and after (other work on the machine
# shows there), and the ten slowest build steps and tests.
#
#   scripts/ci-cost.sh [REVISION]
#   JOBS=8 KEEP=1 scripts/ci-cost.sh
#
# JOBS sets the parallelism. CPU time grows with it where the processors
# share their cores and caches: on a 15-processor machine one tree cost
# 26.7 CPU-minutes at JOBS=4 and about 45 at 15, so measure at the
# parallelism of the machine the figure is for.
# KEEP=1 keeps the clone (its path is printed). Needs the packages of
# install-deps.sh.
set -euo pipefail

rev=${1:-HEAD}
jobs=${JOBS:-$(nproc)}
script_dir=$(cd "$(dirname "$0")" && pwd)
src_repo=$(git -C "$script_dir/.." rev-parse --show-toplevel)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ci-cost.XXXXXX")
if [[ -z "${KEEP:-}" ]]; then
  trap 'rm -rf "$tmp"' EXIT
fi

export CCACHE_DISABLE=1
timefile=$tmp/time

# Runs a command and appends "LABEL USER SYS" to the time file; GNU time
# counts every process the command waited for (the compilers, the tests).
timed() {
  local label=$1
  shift
  local rc=0
  /usr/bin/time -f "$label %U %S" -a -o "$timefile" "$@" || rc=$?
  return $rc
}

# Resolved here: a branch of the source repository is no branch of the clone.
rev=$(git -C "$src_repo" rev-parse --verify "$rev^{commit}")
git clone --quiet --no-local "$src_repo" "$tmp/src"
git -C "$tmp/src" checkout --quiet --detach "$rev"
commit=$(git -C "$tmp/src" rev-parse --short HEAD)
cd "$tmp/src"

echo "ci-cost: $commit in $tmp/src, -j $jobs, compiler cache off"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
timed configure cmake -S . -B build -G Ninja >"$tmp/configure.log" 2>&1 ||
  { tail -50 "$tmp/configure.log"; exit 1; }
build_rc=0
timed build cmake --build build -j "$jobs" >"$tmp/build.log" 2>&1 || build_rc=$?
if [[ $build_rc -ne 0 ]]; then
  grep -E -A5 'FAILED|error' "$tmp/build.log" | head -80
fi

test_rc=0
(cd build && timed tests \
   ctest --output-on-failure -j "$jobs" >"$tmp/test.log" 2>&1) || test_rc=$?

load_after=$(cut -d' ' -f1-3 /proc/loadavg)

cpu_min() {
  awk -v l="$1" '$1 == l { s += $2 + $3 } END { printf "%.1f", s / 60 }' "$timefile"
}

echo
echo "== cost of $commit"
echo "configure CPU-min: $(cpu_min configure)"
echo "build CPU-min:     $(cpu_min build)   (configure included: $(awk '$1=="configure"||$1=="build"{s+=$2+$3} END{printf "%.1f", s/60}' "$timefile"); $(awk 'NR > 1 && !seen[$5 " " $1]++' build/.ninja_log | wc -l) build steps)"
echo "test CPU-min:      $(cpu_min tests)"
echo "total CPU-min:     $(awk '{ s += $2 + $3 } END { printf "%.1f", s / 60 }' "$timefile")"
echo "load average:      $load_before at the start, $load_after at the end ($(nproc) cores)"

echo
echo "== tests"
grep -E 'tests passed|tests failed out of' "$tmp/test.log" || true
grep -E '^\s+[0-9]+ - .*\((Failed|Timeout|Not Run|SEGFAULT|Subprocess aborted|Exception)' "$tmp/test.log" || true
# GoogleTest cases: each CTest entry's cases as its own command lists them
# (its --gtest_filter kept); a case in two entries would run twice, and one
# in no entry would not run.
python3 "$script_dir/ci-count-tests.py" build

# The first ten lines, reading the rest: `head` would leave sort writing
# into a closed pipe, and pipefail would end the script there.
top10() { awk 'NR <= 10'; }

echo
echo "== slowest 10 build steps (seconds)"
# .ninja_log: start end mtime output hash (ms); a step with several outputs
# has one line each, so keep one per command hash.
awk 'NR > 1 && !seen[$5 " " $1]++ { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' \
  build/.ninja_log | sort -rn | top10

echo
echo "== slowest 10 tests (seconds, wall time at -j $jobs)"
sed -nE 's/^.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/p' "$tmp/test.log" |
  sort -rn | top10 | awk '{ printf "%8.1f  %s\n", $1, $2 }'

[[ $build_rc -eq 0 && $test_rc -eq 0 ]]
