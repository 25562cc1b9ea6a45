// The seeds of the id-list fuzz target, replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int PlatShellPidlFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(PidlFuzzSeeds, ReplayCleanly) {
  int replayed = 0;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/pidl_seeds")) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    PlatShellPidlFuzzOne(bytes.data(), bytes.size());
    ++replayed;
  }
  EXPECT_GE(replayed, 12);
}

}  // namespace
