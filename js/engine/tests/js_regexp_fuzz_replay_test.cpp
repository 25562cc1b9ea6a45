// The regular-expression fuzz target over its seed corpus and mutated
// seeds, run as an ordinary test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "js/engine/tests/js_fuzz_seeds.h"

int KL_JSRegExpFuzzOne(const uint8_t* data, size_t size);

namespace js_regexp_fuzz_replay_test {

// The seeds; without the one that exhausts the step budget when asked.
std::vector<std::string> Seeds(bool with_budget_seed = true) {
  return js_fuzz_test::ReadSeeds(PAGORY_TEST_DATA "/regexp_seeds",
                                 with_budget_seed ? nullptr : "pathological");
}

void RunOne(const std::string& input) {
  KL_JSRegExpFuzzOne(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

TEST(RegExpFuzzReplay, SeedCorpus) {
  std::vector<std::string> seeds = Seeds();
  ASSERT_GE(seeds.size(), 10u);
  for (const std::string& seed : seeds) RunOne(seed);
}

TEST(RegExpFuzzReplay, MutatedSeeds) {
  // Bytes of the seeds replaced with pattern characters, dropped and
  // duplicated. The seed that gives up is left out: each of its mutants
  // would spend a whole step budget.
  static const char kSpecial[] = "()[]{}|*+?.^$\\-,0123456789bBdDwWsScxu";
  std::vector<std::string> seeds = Seeds(false);
  std::mt19937 random(20261217);
  for (int round = 0; round < 1500; ++round) {
    const std::string text = js_fuzz_test::Mutant(
        seeds, random, [](std::mt19937& r) { return kSpecial[r() % (sizeof kSpecial - 1)]; },
        [](std::mt19937& r) { return static_cast<char>(r()); });
    RunOne(text);
  }
}

}  // namespace js_regexp_fuzz_replay_test
