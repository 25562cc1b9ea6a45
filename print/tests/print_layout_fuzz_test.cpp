// The layout fuzz target's seed corpus, and a sweep of generated inputs,
// run as an ordinary test (under the sanitiser in its build).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "print/tests/print_test_util.h"

int Print_LayoutFuzzOne(const uint8_t* data, size_t size);

namespace print_layout_fuzz_test {

TEST(PrintLayoutFuzz, SeedCorpus) {
  print_test::PrintCore core;
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/layout_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    Print_LayoutFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 4);
}

TEST(PrintLayoutFuzz, GeneratedInputs) {
  print_test::PrintCore core;
  std::mt19937 random(214);
  for (int i = 0; i < 300; ++i) {
    std::vector<uint8_t> bytes(static_cast<size_t>(random() % 160));
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    Print_LayoutFuzzOne(bytes.data(), bytes.size());
  }
}

}  // namespace print_layout_fuzz_test
