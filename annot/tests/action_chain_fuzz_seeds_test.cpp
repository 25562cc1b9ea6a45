// The action chain fuzz target's seeds, replayed as a test: the chain
// fixtures, the loops and the long chain, and inputs that do not open.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

int Reader_ActionChainFuzzOne(const uint8_t* data, size_t size);

namespace action_chain_fuzz_seeds_test {

namespace {

int Replay(const std::string& bytes) {
  return Reader_ActionChainFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string Seed(const char* name) {
  std::ifstream in(std::string(PAGORY_TEST_DATA) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ActionChainFuzzTest, SeedCorpus) {
  struct Case {
    const char* file;
    int calls;
  } cases[] = {
      // The open action's Next, the will-save action, the page's open
      // action, the link's address and the screen's enter action (no
      // script engine, so the scripts run nothing).
      {"chains.pdf", 5},
      // The open action's loop runs x and y; the outline item's action
      // runs once before its own repeat.
      {"loop.pdf", 3},
      {"long.pdf", 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = Seed(c.file);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(Replay(bytes), c.calls);
  }
  EXPECT_EQ(Replay(""), -1);
  EXPECT_EQ(Replay("%PDF-1.4\n1 0 obj <<"), -1);
}

}  // namespace

}  // namespace action_chain_fuzz_seeds_test
