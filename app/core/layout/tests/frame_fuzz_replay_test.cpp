// Replays the frame fuzz target: the committed seeds, and the seeds with
// their PDF bodies cut short at a series of lengths.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "pdf/page/render/tests/text_test_util.h"

int KL_FrameFuzzOne(const uint8_t* data, size_t size);

namespace frame_fuzz_replay_test {

class FrameFuzzReplay : public text_test::TextSuite {};

TEST_F(FrameFuzzReplay, SeedsAndTheirPrefixes) {
  int replayed = 0;
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "frame_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    for (size_t cut = 0; cut <= data.size(); cut += cut < 64 ? 7 : 97) {
      KL_FrameFuzzOne(reinterpret_cast<const uint8_t*>(data.data()), cut);
      ++replayed;
    }
    KL_FrameFuzzOne(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  }
  EXPECT_GE(replayed, 4);
}

}  // namespace frame_fuzz_replay_test
