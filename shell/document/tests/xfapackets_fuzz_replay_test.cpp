// Replays the XFA packets fuzz target: the committed seeds, and a fixed
// series of their bytes damaged at random.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

int KL_XFAPacketsFuzzOne(const uint8_t* data, size_t size);

namespace xfapackets_fuzz_replay_test {
namespace {

TEST(XFAPacketsFuzzReplay, SeedsAndDamagedSeeds) {
  std::vector<std::string> seeds;
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "xfapackets_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    seeds.push_back(bytes.str());
  }
  ASSERT_GE(seeds.size(), 7u);
  for (const std::string& seed : seeds)
    KL_XFAPacketsFuzzOne(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
  std::mt19937 random(20261218);
  const int count = std::getenv("PAGORY_LONG_TESTS") ? 5000 : 300;
  for (int i = 0; i < count; ++i) {
    std::string data = seeds[random() % seeds.size()];
    for (int k = 1 + random() % 8; k > 0; --k)
      data[random() % data.size()] = static_cast<char>(random());
    KL_XFAPacketsFuzzOne(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  }
}

}  // namespace
}  // namespace xfapackets_fuzz_replay_test
