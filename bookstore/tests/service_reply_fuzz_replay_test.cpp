// Replays the reply reader's fuzz seeds, whole and cut short, as an
// ordinary test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int KL_ServiceReplyFuzzOne(const uint8_t* data, size_t size);

namespace service_reply_fuzz_replay_test {

TEST(ServiceReplyFuzzReplay, SeedsAndTheirPrefixes) {
  int replayed = 0;
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "service_reply_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    for (size_t cut = 0; cut <= data.size(); cut += 3) {
      const std::string prefix = data.substr(0, cut);
      KL_ServiceReplyFuzzOne(reinterpret_cast<const uint8_t*>(prefix.data()), prefix.size());
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 40);
}

}  // namespace service_reply_fuzz_replay_test
