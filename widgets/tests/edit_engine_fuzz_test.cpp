// The edit engine fuzz target's checks, run over fixed pseudo-random call
// sequences on every build.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "widgets/cpwl_fontprovider.h"

int PWL_EditEngineFuzzOne(const uint8_t* data, size_t size, CPWL_FontProvider* resolver);

namespace pwl_test {

// Runs `count` inputs of up to `length` bytes made from a fixed seed.
void ReplayEditEngineInputs(unsigned seed, int count, size_t length, CPWL_FontProvider* resolver) {
  std::mt19937 random(seed);
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> input(1 + random() % length);
    for (uint8_t& byte : input) byte = static_cast<uint8_t>(random());
    SCOPED_TRACE(i);
    PWL_EditEngineFuzzOne(input.data(), input.size(), resolver);
  }
}

}  // namespace pwl_test

namespace {

// Inputs the fuzzer found faults with, kept as regression cases.
TEST(EditEngineFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(PAGORY_TEST_DATA "/edit_engine_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    PWL_EditEngineFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr);
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

TEST(EditEngineFuzzTest, FixedProviderSequences) {
  pwl_test::ReplayEditEngineInputs(20261217, 400, 300, nullptr);
}

}  // namespace
