// The seeds of the players' fuzz target, replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int MediaPlayersFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(PlayersFuzzSeeds, ReplayCleanly) {
  int replayed = 0;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/players_seeds")) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    SCOPED_TRACE(e.path().filename().string());
    MediaPlayersFuzzOne(bytes.data(), bytes.size());
    ++replayed;
  }
  EXPECT_GE(replayed, 8);
}

}  // namespace
