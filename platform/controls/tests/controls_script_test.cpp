// Random scripts against the model of the controls' state, and the fuzz
// target's seed corpus replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

std::string PlatControlsScript(const uint8_t* data, size_t size);

namespace {

TEST(ControlsScript, RandomScriptsMatchTheModel) {
  std::mt19937 random(20261217);
  for (int script = 0; script < 120; ++script) {
    std::vector<uint8_t> bytes(200);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const std::string violation = PlatControlsScript(bytes.data(), bytes.size());
    ASSERT_TRUE(violation.empty()) << "script " << script << ": " << violation;
  }
}

TEST(ControlsScript, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/controls_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PlatControlsScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename().string();
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
}

}  // namespace
