// libFuzzer target over interactive forms: the input is a PDF file. The
// core's form runs first (every field read, reset, edited and given
// appearances: PDF_FormFuzzOne), then the reader's form filler opens the
// same file and fills its widgets as a user would (Reader_FormFillerFuzzOne).
// The seed corpus is pdf/interactive/tests/data/form_seeds; the core and the
// forms suites replay it on every build.
#include <cstddef>
#include <cstdint>

#include "base/fuzz/fuzz_flags.h"
#include "forms/fuzz/form_filler_fuzz.h"

int PDF_FormFuzzOne(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kl_fuzz::AddDefaultFlags(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PDF_FormFuzzOne(data, size);
  return Reader_FormFillerFuzzOne(data, size);
}
