// The seeds of the RichMedia fuzz target, replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int RichMediaAssetsFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(RichMediaFuzzSeeds, ReplayCleanly) {
  int replayed = 0;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/richmedia_seeds")) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    SCOPED_TRACE(e.path().filename().string());
    RichMediaAssetsFuzzOne(bytes.data(), bytes.size());
    ++replayed;
  }
  EXPECT_GE(replayed, 3);
}

}  // namespace
