// The page text fuzz target's seed corpus (the fixtures and the seeds
// folder) and the full-size stress pages its small seeds stand for, run as
// an ordinary test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdf/page/tests/font_test_util.h"

int Reader_PageTextFuzzOne(const uint8_t* data, size_t size);

namespace pagetext_fuzz_seeds_test {

class PageTextFuzzTest : public font_test::FontSuite {};

TEST_F(PageTextFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const char* folder : {"", "/pagetext_seeds", "/pagetext_stress"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + folder)) {
      if (entry.path().extension() != ".pdf") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      SCOPED_TRACE(entry.path().filename().string());
      Reader_PageTextFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++seeds;
    }
  }
  EXPECT_GE(seeds, 22);
}

}  // namespace pagetext_fuzz_seeds_test
