// The glyph viewer fuzz target's seeds, replayed as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int Reader_GlyphViewFuzzOne(const uint8_t* data, size_t size);

namespace glyphview_fuzz_seeds_test {
namespace {

TEST(GlyphViewFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/glyphview")) {
    if (entry.path().extension() == ".py") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    Reader_GlyphViewFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 6);
  Reader_GlyphViewFuzzOne(nullptr, 0);
}

}  // namespace
}  // namespace glyphview_fuzz_seeds_test
