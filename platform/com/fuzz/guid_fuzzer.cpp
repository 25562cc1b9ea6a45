// libFuzzer target over identifier text: CLSIDFromString, IIDFromString and
// CLSIDFromProgID on any UTF-16 text, and the text of what they read.
// Seeds: platform/com/tests/data/guid_seeds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/com/ole_api.h"

namespace plat_guid_fuzz {

// Whatever text an identifier was read from, writing it out and reading
// that back gives the same identifier.
bool RoundTrips(const GUID& g) {
  OLECHAR back[39];
  GUID again;
  return StringFromGUID2(g, back, 39) == 39 && SUCCEEDED(IIDFromString(back, &again)) && again == g;
}

}  // namespace plat_guid_fuzz

// 0 when every identifier read from the text round-trips, else 1.
int PlatComGuidFuzzOne(const uint8_t* data, size_t size) {
  std::vector<char16_t> text(size / 2 + 1, 0);
  if (size >= 2) std::memcpy(text.data(), data, (size / 2) * 2);
  GUID g;
  int failures = 0;
  if (SUCCEEDED(CLSIDFromString(text.data(), &g)) && !plat_guid_fuzz::RoundTrips(g)) ++failures;
  if (SUCCEEDED(IIDFromString(text.data(), &g)) && !plat_guid_fuzz::RoundTrips(g)) ++failures;
  CLSIDFromProgID(text.data(), &g);
  return failures ? 1 : 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (PlatComGuidFuzzOne(data, size) != 0) __builtin_trap();
  return 0;
}
#endif
