// Replays the configuration data fuzz target's committed seeds, whole and
// cut short, as an ordinary test.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/core/config/tests/config_test_env.h"

int KL_ConfigDataFuzzOne(const uint8_t* data, size_t size);

namespace configdata_fuzz_replay_test {

class ConfigDataFuzzReplay : public config_test::CodecSuite {};

TEST_F(ConfigDataFuzzReplay, SeedsAndTheirPrefixes) {
  int replayed = 0;
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "configdata_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    for (size_t cut = 0; cut <= data.size(); cut += 5) {
      // A copy of just the prefix, so a read past it is a sanitizer error.
      const std::string prefix = data.substr(0, cut);
      KL_ConfigDataFuzzOne(reinterpret_cast<const uint8_t*>(prefix.data()), prefix.size());
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 40);
}

}  // namespace configdata_fuzz_replay_test
