// Replays the data-exchange fuzzer's seeds and a run of generated texts
// through its checks (each compares a conversion with the reference).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

int PlatFwDdxFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(DdxFuzz, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/ddx_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    PlatFwDdxFuzzOne(bytes.data(), bytes.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 10);
}

TEST(DdxFuzz, GeneratedNumberLikeTexts) {
  // Texts from the characters numbers are made of, where the conversions
  // and the reference are most likely to part.
  static const char16_t kUnits[] = u"0123456789 \t+-.eExXpPinfa,\u0663\u00A0";
  std::mt19937 random(97);
  for (int round = 0; round < 20000; ++round) {
    const size_t length = random() % 24;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < length; ++i) {
      const char16_t c = kUnits[random() % (std::size(kUnits) - 1)];
      bytes.push_back(static_cast<uint8_t>(c & 0xFF));
      bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    PlatFwDdxFuzzOne(bytes.data(), bytes.size());
  }
}

TEST(DdxFuzz, GeneratedDateFormats) {
  // Formats of conversions known and unknown, text around them, unpaired
  // surrogates and zero units.
  static const char16_t kUnits[] = u"%%%%aAbBcCdeFgGHIjmMnpSTuUVwxXyYzZQE#- :\u00e9\xd800";
  std::mt19937 random(151);
  for (int round = 0; round < 5000; ++round) {
    const size_t length = random() % 16;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < length; ++i) {
      const char16_t c = random() % 64 == 0 ? u'\0' : kUnits[random() % (std::size(kUnits) - 1)];
      bytes.push_back(static_cast<uint8_t>(c & 0xFF));
      bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    PlatFwDdxFuzzOne(bytes.data(), bytes.size());
  }
}

}  // namespace
