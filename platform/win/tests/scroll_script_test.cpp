// Random scripts of the scroll fuzz target's interpreter, run as a property
// test: the invariants of scroll information hold after every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

std::string PlatWinScrollScript(const uint8_t* data, size_t size);

namespace {

TEST(ScrollScript, RandomScriptsKeepTheInvariants) {
  std::mt19937 random(20261217);
  for (int script = 0; script < 200; ++script) {
    std::vector<uint8_t> bytes(600);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const std::string violation = PlatWinScrollScript(bytes.data(), bytes.size());
    ASSERT_TRUE(violation.empty()) << "script " << script << ": " << violation;
  }
}

}  // namespace
