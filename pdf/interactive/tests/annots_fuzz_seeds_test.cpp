// The annotation fuzz target's seed corpus, run as an ordinary test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int PDF_AnnotsFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(AnnotsFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PAGORY_TEST_DATA "/annots_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    PDF_AnnotsFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

}  // namespace
