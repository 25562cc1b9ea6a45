// Random scripts of the scroll fuzz target's interpreter, run as a property
// test: the invariants of scroll information hold after every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

std::string PlatWinScrollScript(const uint8_t* data, size_t size);

namespace {

TEST(ScrollScript, RandomScriptsKeepTheInvariants) {
  std::mt19937 random(20261217);
  for (int script = 0; script < 200; ++script) {
    std::vector<uint8_t> bytes(600);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const std::string violation = PlatWinScrollScript(bytes.data(), bytes.size());
    ASSERT_TRUE(violation.empty()) << "script " << script << ": " << violation;
  }
}

// The fuzz target's committed seeds (tests/data/make_scroll_seeds.py) keep
// the invariants too.
TEST(ScrollScript, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/scroll_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PlatWinScrollScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename().string();
    ++seeds;
  }
  EXPECT_EQ(seeds, 3);
}

}  // namespace
