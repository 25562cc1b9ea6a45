// KL_NO_FUZZ_COVERAGE keeps a function out of the fuzz build's coverage
// instrumentation. For code whose branches follow memory layout rather than
// input, such as a garbage collector's marking loop: each of its
// comparisons would call into the fuzzer (most of a script target's time
// went there), and the edges it reports say nothing about the input.
// Other builds are unchanged.
#ifndef BASE_FUZZ_NO_COVERAGE_H_
#define BASE_FUZZ_NO_COVERAGE_H_

#if defined(__clang__) && __clang_major__ >= 13
#define KL_NO_FUZZ_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define KL_NO_FUZZ_COVERAGE
#endif

#endif  // BASE_FUZZ_NO_COVERAGE_H_
