#!/bin/sh
# Writes the golden images of the widget painters from the current build:
#   xfa/widgets/tests/data/make_goldens.sh [build dir]
# Review every image in tests/data/golden before committing it.
set -e
build=${1:-build}
mkdir -p "$(dirname "$0")/golden"
PAGORY_UPDATE_GOLDENS=1 "$build/bin/xfa_widgets_tests" --gtest_filter='WidgetGoldenTest.*'
