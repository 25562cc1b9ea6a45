// The script-node fuzz target's seeds (the fixtures) replayed as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int KL_XFAScriptNodeFuzzOne(const uint8_t* data, size_t size);

namespace xfa_scriptnode_fuzz_test {

TEST(XFAScriptNodeFuzzTest, SeedsReplay) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PAGORY_TEST_DATA)) {
    if (entry.path().extension() != ".xdp") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    KL_XFAScriptNodeFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 5);
}

}  // namespace xfa_scriptnode_fuzz_test
