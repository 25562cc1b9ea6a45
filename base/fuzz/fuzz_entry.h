// libFuzzer's entry points for a target whose step over one input is one
// function, one_input(data, size). A replay build (the seed tests, which
// call the step themselves) gets none.
#ifndef BASE_FUZZ_FUZZ_ENTRY_H_
#define BASE_FUZZ_FUZZ_ENTRY_H_

#include <cstddef>
#include <cstdint>

#include "base/fuzz/fuzz_flags.h"

#ifdef PAGORY_FUZZ_REPLAY
#define KL_FUZZ_TEST_ONE_INPUT(one_input)
#define KL_FUZZ_ENTRY_POINTS(one_input)
#else
// The step alone, with libFuzzer's own default flags.
#define KL_FUZZ_TEST_ONE_INPUT(one_input)                                   \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    return one_input(data, size);                                           \
  }
// The step, started with kl_fuzz::AddDefaultFlags.
#define KL_FUZZ_ENTRY_POINTS(one_input)                          \
  extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { \
    kl_fuzz::AddDefaultFlags(argc, argv);                        \
    return 0;                                                    \
  }                                                              \
  KL_FUZZ_TEST_ONE_INPUT(one_input)
#endif

#endif  // BASE_FUZZ_FUZZ_ENTRY_H_
