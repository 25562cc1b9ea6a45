// The SOM fuzz target's seeds replayed as a test: each row of
// som.seeds.txt is "FLAGS|START|EXPRESSION" (flags in hexadecimal, the
// start node's index), turned into the target's input bytes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

int KL_XFASomFuzzOne(const uint8_t* data, size_t size);

namespace xfa_som_fuzz_test {

TEST(XFASomFuzzTest, SeedsReplay) {
  std::ifstream rows(std::string(PAGORY_TEST_DATA) + "/som.seeds.txt");
  ASSERT_TRUE(rows);
  std::string line;
  int seeds = 0;
  while (std::getline(rows, line)) {
    const size_t first = line.find('|');
    const size_t second = line.find('|', first + 1);
    ASSERT_NE(second, std::string::npos) << line;
    const uint32_t flags =
        static_cast<uint32_t>(std::strtoul(line.substr(0, first).c_str(), nullptr, 16));
    const int start = std::atoi(line.substr(first + 1, second - first - 1).c_str());
    std::string input;
    for (int i = 0; i < 4; ++i) input.push_back(static_cast<char>((flags >> (8 * i)) & 0xFF));
    input.push_back(static_cast<char>(start));
    input += line.substr(second + 1);
    SCOPED_TRACE(line);
    KL_XFASomFuzzOne(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 80);
}

}  // namespace xfa_som_fuzz_test
