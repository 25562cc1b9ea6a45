#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "js/engine/tests/js_fuzz_seeds.h"

int KL_JSDateFuzzOne(const uint8_t* data, size_t size);

namespace js_date_fuzz_replay_test {

std::vector<std::string> Seeds() { return js_fuzz_test::ReadSeeds(PAGORY_TEST_DATA "/date_seeds"); }

void RunInput(const std::string& input) {
  KL_JSDateFuzzOne(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

TEST(DateFuzzReplay, SeedsAndMutations) {
  std::vector<std::string> seeds = Seeds();
  ASSERT_GE(seeds.size(), 15u);
  std::mt19937 random(5);
  for (const std::string& seed : seeds) {
    RunInput(seed);
    for (int i = 0; i < 200; ++i) {
      std::string mutated = seed;
      size_t at = random() % (mutated.size() + 1);
      switch (random() % 3) {
        case 0:
          if (at < mutated.size()) mutated[at] = static_cast<char>(random() % 128);
          break;
        case 1:
          if (at < mutated.size()) mutated.erase(at, 1);
          break;
        default:
          mutated.insert(at, 1, "0123456789:/-+(). apmGMT"[random() % 24]);
          break;
      }
      RunInput(mutated);
    }
  }
}

}  // namespace js_date_fuzz_replay_test
