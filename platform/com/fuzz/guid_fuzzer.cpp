// libFuzzer target over identifier text: CLSIDFromString, IIDFromString and
// CLSIDFromProgID on any UTF-16 text, and the text of what they read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/com/ole_api.h"

int PlatComGuidFuzzOne(const uint8_t* data, size_t size) {
  std::vector<char16_t> text(size / 2 + 1, 0);
  if (size >= 2) std::memcpy(text.data(), data, (size / 2) * 2);
  GUID g;
  OLECHAR back[39];
  if (SUCCEEDED(CLSIDFromString(text.data(), &g))) StringFromGUID2(g, back, 39);
  if (SUCCEEDED(IIDFromString(text.data(), &g))) StringFromGUID2(g, back, 39);
  CLSIDFromProgID(text.data(), &g);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatComGuidFuzzOne(data, size);
}
#endif
