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
# file it is writing) in the header's place, and the templates the header
# leaves pending are instantiated there once (-fpch-instantiate-templates)
# instead of again in every batch that reads it: some 45 of the 615 CPU-s
# the test batches and the header take. (Also emitting the header's inline
# functions into an object of their own, -fpch-codegen, saved nothing
# measurable.) CMake passes the first itself only where clang is the
# project's compiler.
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
if [[ -n $header ]]; then
  options+=(-fpch-instantiate-templates)
fi
exec "${command[@]}" "${arguments[@]}" "${options[@]}"
