#!/bin/sh
# xfaprobe on a generated 20 MB package (10,000 records of 20 fields): the
# export next to xmllint --noout of the same file, and the merge next to
# xfaprobe's own export. Run from the build directory's parent or give
# XFAPROBE. Prints farm-bench's reports; quote the median ratios.
set -e
here=$(dirname "$0")
probe=${XFAPROBE:-build/bin/xfaprobe}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$here/private_home.sh" && private_home "$work" || exit 2
python3 "$here/xfa_records.py" "$work/records.xdp"
ls -l "$work/records.xdp"
farm-bench -n 5 --timeout 600 --vs "xmllint --noout $work/records.xdp" -- \
  "$probe" export "$work/records.xdp" "$work/out.xml"
farm-bench -n 5 --timeout 600 --vs "$probe export $work/records.xdp $work/out2.xml" -- \
  sh -c "exec $probe merge $work/records.xdp > /dev/null"
