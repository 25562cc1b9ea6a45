#!/bin/sh
# The tests' java (test-bin/java, first on every test entry's PATH; pdftk's
# script and the epubcheck checks start java by that name): Debian's, with
# the first-tier compiler only and the single-threaded collector. The
# tests' Java runs last a second or less, in which the optimising
# compiler's threads and the parallel collector's cost more processor time
# than they save: a pdftk fill_form takes some 0.55 CPU-s against 0.85.
# The programs' output is the same. Options given to java come after these,
# and win.
exec /usr/bin/java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC "$@"
