#!/usr/bin/env bash
# Compiles a test source with clang instead of the project's compiler (see
# PAGORY_TEST_CLANG in cmake/PagoryHelpers.cmake). The build runs it as the
# compiler launcher of the test programs:
#
#   test_cxx.sh [LAUNCHER] CLANG -- CLANG OPTIONS -- C++ COMPILER ARGUMENTS...
#
# The words before the first "--" are the command that compiles; the
# project's compiler after the second is dropped, and so are the options
# only GCC knows. The clang options come last, so that they hold over the
# build's own (-Wno-... after -Wall).
# When it makes the precompiled header, the header is included past clang's
# driver, which would otherwise read the header precompiled before (the
# file it is writing) in the header's place.
set -euo pipefail
command=()
while [[ $# -gt 0 && $1 != -- ]]; do
  command+=("$1")
  shift
done
shift
options=()
while [[ $# -gt 0 && $1 != -- ]]; do
  options+=("$1")
  shift
done
shift 2
header=
previous=
for argument in "$@"; do
  if [[ $previous == -x && $argument == c++-header ]]; then
    header=1
  fi
  previous=$argument
done
arguments=()
for argument in "$@"; do
  case $argument in
    --param=ggc-min-heapsize=*) ;;
    -include)
      if [[ -n $header ]]; then
        arguments+=(-Xclang -include -Xclang)  # the header's name follows
      else
        arguments+=("$argument")
      fi
      ;;
    *) arguments+=("$argument") ;;
  esac
done
exec "${command[@]}" "${arguments[@]}" "${options[@]}"
