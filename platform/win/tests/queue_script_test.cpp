// Random queue scripts against the reference model, and the fuzz target's
// seed corpus replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

std::string PlatWinQueueScript(const uint8_t* data, size_t size);

namespace {

TEST(QueueScript, RandomScriptsMatchTheModel) {
  std::mt19937 random(20250115);
  for (int script = 0; script < 300; ++script) {
    std::vector<uint8_t> bytes(400);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const std::string mismatch = PlatWinQueueScript(bytes.data(), bytes.size());
    ASSERT_TRUE(mismatch.empty()) << "script " << script << ": " << mismatch;
  }
}

TEST(QueueScript, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/queue_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PlatWinQueueScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename().string();
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
}

}  // namespace
