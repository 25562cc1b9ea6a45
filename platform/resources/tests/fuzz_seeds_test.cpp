// The fuzz targets' seeds, replayed on every build: the compiled test pack
// and its templates, then truncated, bit-flipped and oversized variants.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/resources/fuzz/pack_fuzz_input.h"
#include "platform/resources/resource_pack.h"
#include "restest_ids.h"

int PlatPackFuzzOne(const uint8_t* data, size_t size);
int PlatTemplatesFuzzOne(const uint8_t* data, size_t size);

namespace {

// The test pack in the pack fuzzer's input layout.
std::vector<uint8_t> PackSeed() {
  const plat::ResourcePack& pack = restest_pack();
  std::vector<uint8_t> seed{static_cast<uint8_t>(pack.EntryCount())};
  std::vector<uint8_t> block;
  for (size_t i = 0; i < pack.EntryCount(); ++i) {
    plat::ResourcePack::Entry e;
    pack.ReadEntry(i, &e);
    const std::span<const uint8_t> bytes = pack.PackedBytes(i);
    const uint32_t words[4] = {e.id, e.type, static_cast<uint32_t>(block.size()), e.size};
    const auto* p = reinterpret_cast<const uint8_t*>(words);
    seed.insert(seed.end(), p, p + 16);
    block.insert(block.end(), bytes.begin(), bytes.end());
  }
  seed.insert(seed.end(), block.begin(), block.end());
  return seed;
}

// Truncations, single bit flips and stretched sizes of a seed.
std::vector<std::vector<uint8_t>> Variants(const std::vector<uint8_t>& seed, size_t first_byte) {
  std::vector<std::vector<uint8_t>> out{seed};
  std::mt19937 random(1234);
  for (size_t cut = first_byte; cut < seed.size(); cut += 1 + seed.size() / 64) {
    out.emplace_back(seed.begin(), seed.begin() + cut);
  }
  for (int i = 0; i < 200; ++i) {
    std::vector<uint8_t> flipped = seed;
    const size_t at = first_byte + random() % (seed.size() - first_byte);
    flipped[at] ^= static_cast<uint8_t>(1u << (random() % 8));
    out.push_back(std::move(flipped));
  }
  std::vector<uint8_t> grown = seed;
  grown.insert(grown.end(), 4096, 0xFF);
  out.push_back(std::move(grown));
  return out;
}

TEST(ResourceFuzzSeeds, PackVariants) {
  const std::vector<uint8_t> seed = PackSeed();
  ASSERT_GT(seed.size(), 100u);
  for (const auto& v : Variants(seed, 1)) PlatPackFuzzOne(v.data(), v.size());
  // Sizes stretched to the largest values, and a directory count beyond the input.
  std::vector<uint8_t> stretched = seed;
  for (size_t i = 0; i < stretched[0]; ++i) std::memset(&stretched[1 + i * 16 + 12], 0xFF, 4);
  PlatPackFuzzOne(stretched.data(), stretched.size());
  std::vector<uint8_t> many = seed;
  many[0] = 255;
  PlatPackFuzzOne(many.data(), many.size());
}

TEST(ResourceFuzzSeeds, TemplateVariants) {
  struct Seed {
    uint8_t parser;
    uint32_t id, type;
  } seeds[] = {{0, IDD_PLAIN, 5}, {0, IDD_EXTENDED, 5},
               {1, IDM_MAIN, 4},  {1, IDM_CONTEXT, 4},
               {2, IDR_ACCEL, 9}, {3, IDR_TOOLBAR, 241},
               {4, 600, 14},      {5, 1001, 12},
               {6, 20, 1},        {7, 1, 16},
               {8, 1, 6},         {9, IDD_PLAIN, 240}};
  for (const Seed& s : seeds) {
    const std::span<const uint8_t>* payload = restest_pack().Unpack(s.id, s.type);
    ASSERT_NE(payload, nullptr) << s.id;
    std::vector<uint8_t> seed{s.parser};
    seed.insert(seed.end(), payload->begin(), payload->end());
    for (const auto& v : Variants(seed, 1)) PlatTemplatesFuzzOne(v.data(), v.size());
  }
}

// With bit 7 of the entry count, a stored payload whose contents a mutation
// changed keeps a valid stream and unpacks with the change; without it the
// checksum refuses the payload, as the pack itself must.
TEST(ResourceFuzzSeeds, RepairFlagKeepsChangedStoredPayloadsWhole) {
  std::vector<uint8_t> seed = PackSeed();
  const plat::ResourcePack& pack = restest_pack();
  size_t index = 0;
  for (; index < pack.EntryCount(); ++index) {
    plat::ResourcePack::Entry e;
    pack.ReadEntry(index, &e);
    if (e.type == 6 && pack.PackedBytes(index)[2] == 1) break;  // one stored block
  }
  ASSERT_LT(index, pack.EntryCount());
  uint32_t offset;
  std::memcpy(&offset, &seed[1 + index * 16 + 8], 4);
  const size_t changed = 1 + seed[0] * 16u + offset + 2 + 5 + 3;
  seed[changed] ^= 0x40;
  for (const bool repair : {false, true}) {
    SCOPED_TRACE(repair ? "repaired" : "as changed");
    std::vector<uint8_t> input = seed;
    if (repair) input[0] |= 0x80;
    const pack_fuzz::Input read = pack_fuzz::ReadInput(input.data(), input.size(), 1);
    ASSERT_EQ(read.directory.size(), pack.EntryCount() * 4);
    const plat::ResourcePack changed_pack(read.directory.data(), read.directory.size(),
                                          read.block.data(), read.block.size());
    const std::span<const uint8_t>* payload =
        changed_pack.Payload(static_cast<uint32_t>(index + 1));
    if (!repair) {
      EXPECT_EQ(payload, nullptr);
      continue;
    }
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ((*payload)[3], seed[changed]);
  }
}

std::vector<std::vector<uint8_t>> SeedFolder(const char* folder) {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA "/") + folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

// The committed seeds the fuzzers start from (tests/data/make_pack_seeds.py):
// the pack seed, read as the target reads it, is a whole pack whose every
// entry unpacks, and every template seed is a payload after a parser byte.
TEST(ResourceFuzzSeeds, CommittedSeeds) {
  const auto packs = SeedFolder("pack_seeds");
  ASSERT_EQ(packs.size(), 1u);
  const std::vector<uint8_t>& seed = packs[0];
  ASSERT_FALSE(seed.empty());
  EXPECT_TRUE(seed[0] & 0x80) << "the seed keeps its payloads' checksums valid";
  const pack_fuzz::Input read = pack_fuzz::ReadInput(seed.data(), seed.size(), 1);
  EXPECT_EQ(read.directory.size(), (seed[0] & 0x7Fu) * 4);
  const plat::ResourcePack pack(read.directory.data(), read.directory.size(), read.block.data(),
                                read.block.size());
  EXPECT_EQ(pack.EntryCount(), seed[0] & 0x7Fu);
  for (size_t i = 0; i < pack.EntryCount(); ++i)
    EXPECT_NE(pack.Payload(static_cast<uint32_t>(i + 1)), nullptr) << "entry " << i;
  PlatPackFuzzOne(seed.data(), seed.size());
  const auto templates = SeedFolder("templates_seeds");
  EXPECT_EQ(templates.size(), 10u);
  for (const auto& seed : templates) PlatTemplatesFuzzOne(seed.data(), seed.size());
}

}  // namespace
