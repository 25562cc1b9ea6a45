// libFuzzer target over the pack reader. Input: one byte n, then n directory
// entries of 16 bytes, then the payload block. Every entry is unpacked,
// strings and enumerations are walked; nothing may read outside the input.
// The test suite replays the compiled test pack and damaged variants of it
// through PlatPackFuzzOne.
// Seeds: platform/resources/tests/data/pack_seeds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/resources/resource_pack.h"

int PlatPackFuzzOne(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t entries = data[0];
  const size_t directory_bytes = entries * 16 < size - 1 ? entries * 16 : (size - 1) / 4 * 4;
  std::vector<uint32_t> directory(directory_bytes / 4);
  if (!directory.empty()) std::memcpy(directory.data(), data + 1, directory.size() * 4);
  const uint8_t* block = data + 1 + directory_bytes;
  const size_t block_size = size - 1 - directory_bytes;
  // Copy the block so that a read past it is a heap overflow the sanitizers see.
  std::vector<uint8_t> payloads(block, block + block_size);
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
