// Replays the layout fuzz target: the committed seeds and a fixed series of
// generated inputs.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

int KL_LayoutFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(LayoutFuzzReplay, SeedsAndGeneratedInputs) {
  int replayed = 0;
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "fuzz_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    KL_LayoutFuzzOne(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    ++replayed;
  }
  std::mt19937 random(20261217);
  for (int i = 0; i < 300; ++i) {
    std::string data(64 + random() % 400, '\0');
    for (char& byte : data) byte = static_cast<char>(random());
    KL_LayoutFuzzOne(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    ++replayed;
  }
  EXPECT_GE(replayed, 300);
}

}  // namespace
