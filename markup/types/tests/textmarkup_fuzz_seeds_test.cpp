// The text markup appearance fuzz target's seeds, replayed on every build:
// long squiggles (10^8 and 10^30 units), NaN and infinite coordinates,
// 7 and 12 quad numbers, carets with and without "Sy", and a state
// dictionary under "N".
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

int Reader_TextMarkupAppearanceFuzzOne(const uint8_t* data, size_t size);

namespace textmarkup_fuzz_seeds_test {
namespace {

TEST(TextMarkupFuzzSeeds, SeedCorpus) {
  // Whether "N" ends up a stream; the state dictionary keeps its states.
  const std::map<std::string, int> expected = {
      {"underline.bin", 1},     {"highlight_state.bin", 0}, {"highlight_stream.bin", 1},
      {"squiggly_long.bin", 1}, {"squiggly_1e30.bin", 1},   {"squiggly_nan.bin", 1},
      {"strikeout_7.bin", 1},   {"strikeout_12.bin", 1},    {"caret.bin", 1},
      {"caret_nan.bin", 1},     {"caret_sy.bin", 1},
  };
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/textmarkup_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const int linked = Reader_TextMarkupAppearanceFuzzOne(
        reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    auto it = expected.find(name);
    if (it != expected.end()) {
      EXPECT_EQ(linked, it->second);
    }
    ++seeds;
  }
  EXPECT_GE(seeds, 11);
  // A short input reads zeros for the bytes it lacks: it runs as four zeros.
  const uint8_t zeros[4] = {};
  EXPECT_EQ(Reader_TextMarkupAppearanceFuzzOne(nullptr, 0),
            Reader_TextMarkupAppearanceFuzzOne(zeros, sizeof(zeros)));
}

}  // namespace
}  // namespace textmarkup_fuzz_seeds_test
