// The free text appearance fuzz target's seeds, replayed on every build:
// the appearance layouts, callout lines and margins of odd lengths and
// kinds, huge, inverted and negative sizes, pages without a media box or
// turned, and a file made by mutool.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

int Reader_FreeTextAppearanceFuzzOne(const uint8_t* data, size_t size);

namespace freetext_fuzz_seeds_test {
namespace {

TEST(FreeTextFuzzSeeds, SeedCorpus) {
  // Annotations each seed regenerates; the rest keep their old appearance.
  const std::map<std::string, int> expected = {
      {"layouts.pdf", 11}, {"callout_lines.pdf", 6}, {"margins.pdf", 5}, {"mutool.pdf", 1},
      {"pagebox.pdf", 2},  {"rotated_page.pdf", 2},  {"sizes.pdf", 12},
  };
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/freetext_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const int regenerated = Reader_FreeTextAppearanceFuzzOne(
        reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    auto it = expected.find(name);
    if (it != expected.end()) {
      EXPECT_EQ(regenerated, it->second);
    }
    ++seeds;
  }
  EXPECT_GE(seeds, 7);
  EXPECT_EQ(Reader_FreeTextAppearanceFuzzOne(nullptr, 0), 0);
}

}  // namespace
}  // namespace freetext_fuzz_seeds_test
