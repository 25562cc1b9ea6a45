#!/bin/sh
# Writes the golden picture of the three-dimensional box kinds from the
# current build:
#   xfa/model/tests/data/make_box_goldens.sh [build dir]
# Review the image in tests/data/golden before committing it.
set -e
build=${1:-build}
mkdir -p "$(dirname "$0")/golden"
PAGORY_UPDATE_GOLDENS=1 "$build/bin/xfa_model_tests" --gtest_filter='BoxGoldenTest.*'
