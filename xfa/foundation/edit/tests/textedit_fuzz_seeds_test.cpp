// The edit fuzz target's seed corpus, run as an ordinary test.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

int KL_TextEditFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(TextEditFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(XFA_FOUNDATION_DIR "/fuzz/edit_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    KL_TextEditFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

}  // namespace
