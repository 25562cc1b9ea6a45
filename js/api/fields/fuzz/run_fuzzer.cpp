// libFuzzer target over the script object layer (js_api_run_fuzzer): the
// input (an event header, then a script: js/api/fuzz/run_fuzzer.cpp) runs in
// a runtime of its own without a document, then in the runtime of a real
// document with fields (the fixture form tests/data/fields.pdf), so that
// the events name that document and the script reaches its Doc and Field
// objects. The seeds are js/api/tests/data/fuzz_seeds; both suites replay
// them.
#include <cstddef>
#include <cstdint>

#include "js/api/fields/cjs_field.h"
#include "js/api/fields/tests/field_setup.h"
#include "js/api/fuzz/run_fuzz.h"

int KL_JSApiRunDocumentFuzzOne(const uint8_t* data, size_t size) {
  KL_JSApiRunFuzzOne(data, size);
  JSApi_InstallFieldClasses();
  field_setup::FieldSetup setup("fields.pdf");
  if (!setup.document) return 0;
  setup.LoadPages();
  return KL_JSApiRunFuzzInRuntime(setup.document->GetScriptRuntime(), setup.document.get(), data,
                                  size);
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" const char* __asan_default_options() { return "detect_stack_use_after_return=0"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_JSApiRunDocumentFuzzOne(data, size);
}
#endif
