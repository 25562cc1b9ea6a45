// libFuzzer target over the pack reader. Input: one byte n, then n directory
// entries of 16 bytes, then the payload block (pack_fuzz_input.h: with bit 7
// of n set, stored payloads keep valid checksums). Every entry is unpacked,
// strings and enumerations are walked; nothing may read outside the input.
// The test suite replays the compiled test pack and damaged variants of it
// through PlatPackFuzzOne.
// Seeds: platform/resources/tests/data/pack_seeds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/resources/fuzz/pack_fuzz_input.h"
#include "platform/resources/resource_pack.h"

int PlatPackFuzzOne(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const pack_fuzz::Input input = pack_fuzz::ReadInput(data, size, 1);
  const std::vector<uint32_t>& directory = input.directory;
  const std::vector<uint8_t>& payloads = input.block;
  plat::ResourcePack pack(directory.data(), directory.size(), payloads.data(), payloads.size());
  size_t total = 0;
  for (size_t i = 0; i < pack.EntryCount(); ++i) {
    if (const auto* p = pack.Payload(static_cast<uint32_t>(i + 1))) total += p->size();
    plat::ResourcePack::Entry e;
    pack.ReadEntry(i, &e);
    if (e.type == 6 && e.id > 0) {
      for (uint32_t k = 0; k < 16; ++k) total += pack.String((e.id - 1) * 16 + k).size();
    }
  }
  pack.EnumTypes(
      [&](uint32_t type) { return pack.EnumNames(type, [](uint32_t) { return true; }); });
  return total > 0 ? 0 : 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatPackFuzzOne(data, size);
}
#endif
