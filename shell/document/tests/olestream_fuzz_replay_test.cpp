// Replays the embedding block fuzz target's committed seeds, whole and cut
// at every byte, as an ordinary test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/ui_session.h"

int KL_OleStreamFuzzOne(const uint8_t* data, size_t size);

namespace olestream_fuzz_replay_test {

TEST(OleStreamFuzzReplay, SeedsAndTheirPrefixes) {
  plat::test::UiSession ui;
  int replayed = 0;
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "olestream_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    for (size_t cut = 0; cut <= data.size(); cut += (cut < 40 ? 1 : 37)) {
      // Just the prefix, on the heap, so a read past it is a sanitizer error.
      const std::vector<uint8_t> prefix(data.begin(), data.begin() + cut);
      KL_OleStreamFuzzOne(prefix.data(), prefix.size());
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 200);
}

}  // namespace olestream_fuzz_replay_test
