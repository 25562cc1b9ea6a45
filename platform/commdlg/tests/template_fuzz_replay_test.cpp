// The seeds of the file dialog's fuzz target, replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int PlatCommdlgFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(CommdlgTemplateFuzzSeeds, ReplayCleanly) {
  int replayed = 0;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/template_seeds")) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    PlatCommdlgFuzzOne(bytes.data(), bytes.size());
    ++replayed;
  }
  EXPECT_GE(replayed, 8);
}

}  // namespace
