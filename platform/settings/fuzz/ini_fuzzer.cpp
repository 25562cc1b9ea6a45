// libFuzzer target over the INI reader: the input is an INI file in any of
// its forms. The lines must give back the input byte for byte, and every
// line is read as a header or an entry.
// The seed corpus is platform/settings/tests/data/ini_seeds; the test suite
// replays it on every build through PlatIniFuzzOne.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/settings/internal/ini_text.h"

int PlatIniFuzzOne(const uint8_t* data, size_t size) {
  if (size > (4 << 20)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const plat::profile_detail::IniFile file = plat::profile_detail::Parse(bytes);
  std::string again;
  for (const auto& line : file.lines) {
    again += line.raw;
    std::u16string a, b;
    plat::profile_detail::SectionOf(line, &a);
    plat::profile_detail::EntryOf(line, &a, &b);
  }
  if (again != bytes) __builtin_trap();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatIniFuzzOne(data, size);
}
#endif
