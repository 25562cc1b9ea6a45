// The header fuzz target's seeds, every cut of each, as an ordinary test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int Net_WinHttpHeadersFuzzOne(const uint8_t* data, size_t size);

namespace winhttp_fuzz_seeds_test {
namespace {

TEST(WinHttpFuzz, HeaderSeedCorpus) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PAGORY_NET_TEST_DATA) +
                                                               "/winhttp_headers_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string seed = bytes.str();
    for (size_t size = 0; size <= seed.size(); ++size)
      Net_WinHttpHeadersFuzzOne(reinterpret_cast<const uint8_t*>(seed.data()), size);
    ++seeds;
  }
  EXPECT_GE(seeds, 4);
}

}  // namespace
}  // namespace winhttp_fuzz_seeds_test
