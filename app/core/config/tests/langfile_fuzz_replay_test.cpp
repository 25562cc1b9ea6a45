// Replays the language file fuzz target's committed seeds, whole and cut
// short, as an ordinary test.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

int KL_LangFileFuzzOne(const uint8_t* data, size_t size);

namespace langfile_fuzz_replay_test {

TEST(LangFileFuzzReplay, SeedsAndTheirPrefixes) {
  int replayed = 0;
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "langfile_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    for (size_t cut = 0; cut <= data.size(); cut += 11) {
      const std::string prefix = data.substr(0, cut);
      KL_LangFileFuzzOne(reinterpret_cast<const uint8_t*>(prefix.data()), prefix.size());
      ++replayed;
    }
    KL_LangFileFuzzOne(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  }
  EXPECT_GE(replayed, 20);
}

}  // namespace langfile_fuzz_replay_test
