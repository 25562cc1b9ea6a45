// libFuzzer target over the XFA JavaScript binding: scripts from the input
// against the fake XFA scripting side (xfajs_binding_fuzz.h).
#include <cstddef>
#include <cstdint>

#include "forms/fuzz/xfajs_binding_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFAJSBindingFuzzOne(data, size);
}
