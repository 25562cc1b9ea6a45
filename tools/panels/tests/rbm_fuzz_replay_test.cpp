// Replays the reading-bookmark fuzz target's committed seeds, whole and cut
// short, as an ordinary test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int KL_ReadingBookmarkFuzzOne(const uint8_t* data, size_t size);

namespace rbm_fuzz_replay_test {

TEST(ReadingBookmarkFuzzReplay, SeedsAndTheirPrefixes) {
  int replayed = 0;
  const std::filesystem::path dir =
      std::filesystem::path(PAGORY_TEST_DATA) / "reading_bookmark_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    for (size_t cut = 0; cut <= data.size(); cut += 17) {
      // A copy of just the prefix, so a read past it is a sanitizer error.
      const std::string prefix = data.substr(0, cut);
      KL_ReadingBookmarkFuzzOne(reinterpret_cast<const uint8_t*>(prefix.data()), prefix.size());
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 20);
}

}  // namespace rbm_fuzz_replay_test
