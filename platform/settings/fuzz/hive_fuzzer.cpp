// libFuzzer target over the hive reader: the input is hive text. What was
// read is written out, read again and written again; the two writings must
// be the same bytes.
// The seed corpus is platform/settings/tests/data/hive_seeds; the test suite
// replays it on every build through PlatHiveFuzzOne.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/settings/settings_store.h"

int PlatHiveFuzzOne(const uint8_t* data, size_t size) {
  if (size > (4 << 20)) return 0;
  plat::SettingsHive first("", false);
  int bad = 0;
  first.Parse(std::string(reinterpret_cast<const char*>(data), size), &bad);
  const std::string text = first.Dump();
  plat::SettingsHive second("", false);
  second.Parse(text, &bad);
  if (bad != 0 || second.Dump() != text) __builtin_trap();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatHiveFuzzOne(data, size);
}
#endif
