// libFuzzer target: the input is the file the Text form-data import reads
// into the fixed form of formdata_fuzz_form.h.
// Seeds: forms/tests/data/formdatafuzz (the suite replays them).
#include <cstddef>
#include <cstdint>

#include "forms/fuzz/formdata_fuzz_form.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader_FormDataFuzzOne(Reader_FormDataFuzzKind::kText, data, size);
  return 0;
}
