// Random scripts against the tab control, trackbar, up-down and progress
// bar, and the fuzz target's seed corpus replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

std::string PlatSmallControlsScript(const uint8_t* data, size_t size);

namespace {

TEST(SmallControlsScript, RandomScriptsKeepPositionsInRange) {
  std::mt19937 random(921217);
  for (int script = 0; script < 60; ++script) {
    std::vector<uint8_t> bytes(300);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const std::string violation = PlatSmallControlsScript(bytes.data(), bytes.size());
    ASSERT_TRUE(violation.empty()) << "script " << script << ": " << violation;
  }
}

TEST(SmallControlsScript, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) +
                                                               "/small_controls_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PlatSmallControlsScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              "")
        << entry.path().filename().string();
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
}

}  // namespace
