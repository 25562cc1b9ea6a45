// The file parser fuzz target's seed corpus, run as an ordinary test, every
// cut of each seed included.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/hft/tests/hft_test_support.h"

int HFT_ParserFuzzOne(const uint8_t* data, size_t size);

namespace hftparser_fuzz_seeds_test {

TEST(HFTParserFuzz, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/hftparser_seeds")) {
    const std::string bytes = hft_test::ReadFile(entry.path());
    SCOPED_TRACE(entry.path().filename().string());
    for (size_t size = 0; size <= bytes.size(); ++size)
      HFT_ParserFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), size);
    ++seeds;
  }
  EXPECT_GE(seeds, 4);
}

}  // namespace hftparser_fuzz_seeds_test
