// The dialog fuzzer's seeds, replayed with cut and bit-flipped variants.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/resources/resource_templates.h"

int PlatControlsDialogFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(DialogFuzzSeeds, TemplatesParseAndEveryVariantRunsClean) {
  std::mt19937 random(193);
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/dialog_seeds")) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 3u);
    // A seed whose template the fuzzer refuses would start it nowhere.
    const size_t length = bytes[1] | (bytes[2] << 8);
    ASSERT_LE(3 + length, bytes.size());
    plat::DialogTemplate parsed;
    EXPECT_TRUE(plat::ParseDialogTemplate(plat::ResourceBytes(bytes.data() + 3, length), &parsed));
    EXPECT_EQ(PlatControlsDialogFuzzOne(bytes.data(), bytes.size()), 0);
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 8)
      PlatControlsDialogFuzzOne(bytes.data(), cut);
    for (int flip = 0; flip < 40; ++flip) {
      std::vector<uint8_t> variant = bytes;
      variant[3 + random() % (variant.size() - 3)] ^= static_cast<uint8_t>(1u << (random() % 8));
      EXPECT_EQ(PlatControlsDialogFuzzOne(variant.data(), variant.size()), 0);
    }
    ++seeds;
  }
  EXPECT_GE(seeds, 4);
}

}  // namespace
