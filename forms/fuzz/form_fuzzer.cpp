// libFuzzer target over interactive forms: the input is a PDF file, parsed
// once. The reader's form filler opens it and fills its widgets as a user
// would (Reader_FormFillerFuzzDocument), then the core's form runs over the
// document the filler left (every field read, reset, edited and given
// appearances: PDF_FormFuzzDocument), as the reader's own form and filler
// share one document: a damaged file's cross-reference table is recovered
// once, not once per part (about a tenth of the target's time). The seed
// corpus is pdf/interactive/tests/data/form_seeds; the core and the forms
// suites replay it on every build, each part alone and both in the target's
// order (Reader_FormFuzzOne).
#include <cstddef>
#include <cstdint>

#include "base/fuzz/fuzz_flags.h"
#include "forms/fuzz/form_filler_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kl_fuzz::AddDefaultFlags(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Reader_FormFuzzOne(data, size);
}
