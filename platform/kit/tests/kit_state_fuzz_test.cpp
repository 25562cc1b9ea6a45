// Replays the saved-state fuzzer's seeds (hive texts) and a run of
// generated mutations of them inside a test session.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/framework/fw_control_bar.h"
#include "platform/testing/framework_session.h"

int PlatKitStateFuzzOne(const uint8_t* data, size_t size);

namespace kit_state_fuzz_test {
namespace {

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/state_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return seeds;
}

TEST(KitStateFuzz, SeedsAndMutationsLoadSafely) {
  plat::test::UiSession ui;
  const std::vector<std::string> seeds = Seeds();
  ASSERT_GE(seeds.size(), 4u);
  std::mt19937 random(7);
  for (const std::string& seed : seeds) {
    PlatKitStateFuzzOne(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
    for (int round = 0; round < 50; ++round) {
      std::string text = seed;
      for (int flips = 0; flips < 3 && !text.empty(); ++flips)
        text[random() % text.size()] = "0123456789abcdef,:\"\n-"[random() % 21];
      PlatKitStateFuzzOne(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
  }
  ui.RunUntilIdle();
}

}  // namespace
}  // namespace kit_state_fuzz_test
