// The parser and compiler fuzz targets over the seed corpus and mutated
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

int KL_JSParserFuzzOne(const uint8_t* data, size_t size);
int KL_JSCompileFuzzOne(const uint8_t* data, size_t size);

namespace js_parser_fuzz_replay_test {

std::vector<std::string> Seeds() {
  return js_fuzz_test::ReadSeeds(PAGORY_TEST_DATA "/parser_seeds");
}

TEST(ParserFuzzReplay, SeedCorpus) {
  std::vector<std::string> seeds = Seeds();
  ASSERT_GT(seeds.size(), 10u);
  for (const std::string& seed : seeds) {
    KL_JSParserFuzzOne(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
    KL_JSCompileFuzzOne(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
  }
}

TEST(ParserFuzzReplay, MutatedSeeds) {
  // Bytes of the seeds flipped, dropped and duplicated, with a zero byte
  // somewhere so that the Function-constructor split runs too.
  std::vector<std::string> seeds = Seeds();
  std::mt19937 random(1234);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = js_fuzz_test::Mutant(
        seeds, random, [](std::mt19937& r) { return static_cast<char>(r()); },
        [](std::mt19937&) { return '\0'; });
    KL_JSParserFuzzOne(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    KL_JSCompileFuzzOne(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
}

TEST(ParserFuzzReplay, LargeInputsRunWhole) {
  // The targets take inputs of any size: a long program, deep nesting past
  // the parser's limit and a long string literal all go through in full.
  const std::vector<std::string> inputs = {
      [] {
        std::string text;
        for (int i = 0; i < 20000; ++i)
          text += "var a" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
        return text;
      }(),
      std::string(300000, '(') + "1" + std::string(300000, ')'),
      "x = \"" + std::string(500000, 'y') + "\";",
  };
  for (const std::string& text : inputs) {
    EXPECT_EQ(KL_JSParserFuzzOne(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0);
    EXPECT_EQ(KL_JSCompileFuzzOne(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0);
  }
}

}  // namespace js_parser_fuzz_replay_test
