// The seeds of the media helpers' fuzz target, replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int MediaCoreFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(MediaCoreFuzzSeeds, ReplayCleanly) {
  int replayed = 0;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/core_seeds")) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    SCOPED_TRACE(e.path().filename().string());
    MediaCoreFuzzOne(bytes.data(), bytes.size());
    ++replayed;
  }
  EXPECT_GE(replayed, 5);
}

}  // namespace
