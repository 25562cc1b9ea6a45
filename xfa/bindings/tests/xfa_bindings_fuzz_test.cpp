// The binding fuzz target's seeds replayed as a test: each row of
// bindings.seeds.txt is "START|SCRIPT" (the this node's index, the
// FormCalc script with "\n" for line breaks), turned into the target's
// input bytes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

int KL_XFABindingsFuzzOne(const uint8_t* data, size_t size);

namespace xfa_bindings_fuzz_test {

TEST(XFABindingsFuzzTest, SeedsReplay) {
  std::ifstream rows(std::string(PAGORY_TEST_DATA) + "/bindings.seeds.txt");
  ASSERT_TRUE(rows);
  std::string line;
  int seeds = 0;
  while (std::getline(rows, line)) {
    const size_t bar = line.find('|');
    ASSERT_NE(bar, std::string::npos) << line;
    std::string input(1, static_cast<char>(std::atoi(line.substr(0, bar).c_str())));
    const std::string script = line.substr(bar + 1);
    for (size_t i = 0; i < script.size(); ++i) {
      if (script[i] == '\\' && i + 1 < script.size() && script[i + 1] == 'n') {
        input.push_back('\n');
        ++i;
      } else {
        input.push_back(script[i]);
      }
    }
    SCOPED_TRACE(line);
    KL_XFABindingsFuzzOne(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 20);
  // The target skips libFuzzer's empty first call; the empty input is an
  // empty script on the first fixture, and is run here instead.
  KL_XFABindingsFuzzOne(nullptr, 0);
}

}  // namespace xfa_bindings_fuzz_test
