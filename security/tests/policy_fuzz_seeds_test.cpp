// The policy file fuzz target's seed corpus, run as an ordinary test: each
// seed of a policy loads its one policy, and what loads writes and reads
// back (the target checks that itself).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/testing/shell_session.h"

int Security_PolicyFuzzOne(const uint8_t* data, size_t size);

namespace policy_fuzz_seeds_test {
namespace {

TEST(PolicyFuzzTest, SeedCorpus) {
  plat::test::PrivateHome home;  // the protected store's key
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PAGORY_TEST_DATA "/policy_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = entry.path().filename().string();
    const int loaded =
        Security_PolicyFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const int expected = name == "file-empty" ? 0 : name == "file-unescaped" ? 2 : 1;
    EXPECT_EQ(loaded, expected) << name;
    ++seeds;
  }
  EXPECT_GE(seeds, 10);
  // An empty input is an empty file: nothing loads, nothing is skipped.
  EXPECT_EQ(Security_PolicyFuzzOne(nullptr, 0), 0);
}

}  // namespace
}  // namespace policy_fuzz_seeds_test
