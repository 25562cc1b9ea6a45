// The edit engine fuzz target's checks, run over fixed pseudo-random call
// sequences on every build.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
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

TEST(EditEngineFuzzTest, FixedProviderSequences) {
  pwl_test::ReplayEditEngineInputs(20261217, 400, 300, nullptr);
}

}  // namespace
