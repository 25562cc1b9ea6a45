// The ink erase fuzz target's seeds, replayed as a test, and the largest
// input its layout allows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int Reader_InkEraseFuzzOne(const uint8_t* data, size_t size);

namespace ink_erase_fuzz_seeds_test {
namespace {

std::string ReadSeed(const std::string& name) {
  std::ifstream in(std::string(PAGORY_TEST_DATA) + "/ink_erase_seeds/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Replay(const std::string& bytes) {
  return Reader_InkEraseFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(InkEraseFuzzSeeds, EverySeedRuns) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/ink_erase_seeds")) {
    Replay(ReadSeed(entry.path().filename().string()));
    ++seeds;
  }
  EXPECT_GE(seeds, 4);
  // The stroke cut in its middle leaves two paths.
  EXPECT_EQ(Replay(ReadSeed("split")), 2);
  EXPECT_EQ(Replay(ReadSeed("empty")), 0);
  EXPECT_EQ(Replay(std::string()), 0);
}

TEST(InkEraseFuzzSeeds, TheLargestInputRuns) {
  // Eight paths of 64 points and a trail of 64 points, all on one line.
  std::string input(1, static_cast<char>(8));
  auto add = [&input](int count, float y) {
    input.push_back(static_cast<char>(count));
    for (int i = 0; i < count; ++i) {
      const float xy[2] = {100.0f + 3 * i, y};
      input.append(reinterpret_cast<const char*>(xy), sizeof xy);
    }
  };
  for (int p = 0; p < 8; ++p) add(64, 400 + p);
  add(64, 403);
  EXPECT_GE(Replay(input), 0);
}

}  // namespace
}  // namespace ink_erase_fuzz_seeds_test
