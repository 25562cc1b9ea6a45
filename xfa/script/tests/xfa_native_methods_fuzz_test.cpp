// The native-methods fuzz target's seeds replayed as a test: each row of
// native_methods.seeds.txt is the input in hexadecimal, then " # " and the
// native it calls.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

int KL_XFANativeMethodsFuzzOne(const uint8_t* data, size_t size);

namespace xfa_native_methods_fuzz_test {

TEST(XFANativeMethodsFuzzTest, SeedsReplay) {
  std::ifstream rows(std::string(PAGORY_TEST_DATA) + "/native_methods.seeds.txt");
  ASSERT_TRUE(rows);
  std::string line;
  int seeds = 0;
  while (std::getline(rows, line)) {
    const std::string hex = line.substr(0, line.find(' '));
    ASSERT_EQ(hex.size() % 2, 0u) << line;
    std::string input;
    for (size_t i = 0; i < hex.size(); i += 2)
      input.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    SCOPED_TRACE(line);
    KL_XFANativeMethodsFuzzOne(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 46);
  // Inputs that end early, or pick out-of-range values, read zeros.
  for (const std::string& odd :
       {std::string(), std::string("\xff"), std::string("\x2d\x03\x11\x0a"),
        std::string("\x1f\x01\x0b\x01\x01\x00\x00\x00\x80")}) {
    KL_XFANativeMethodsFuzzOne(reinterpret_cast<const uint8_t*>(odd.data()), odd.size());
  }
}

}  // namespace xfa_native_methods_fuzz_test
