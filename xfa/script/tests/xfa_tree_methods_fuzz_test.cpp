// The tree-methods fuzz target's seeds replayed as a test: each row of
// tree_methods.seeds.txt is one input in hexadecimal.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

int KL_XFATreeMethodsFuzzOne(const uint8_t* data, size_t size);

namespace xfa_tree_methods_fuzz_test {

TEST(XFATreeMethodsFuzzTest, SeedsReplay) {
  std::ifstream rows(std::string(PAGORY_TEST_DATA) + "/tree_methods.seeds.txt");
  ASSERT_TRUE(rows);
  std::string line;
  int seeds = 0;
  while (std::getline(rows, line)) {
    ASSERT_EQ(line.size() % 2, 0u) << line;
    std::string input;
    for (size_t i = 0; i < line.size(); i += 2)
      input.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
    SCOPED_TRACE(line);
    KL_XFATreeMethodsFuzzOne(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 6);
}

}  // namespace xfa_tree_methods_fuzz_test
