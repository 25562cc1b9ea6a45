// xfa_js_binding_fuzzer's seeds replayed through its entry, with the fake
// XFA scripting side logging what the scripts reached.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "forms/fuzz/xfajs_binding_fuzz.h"
#include "js/engine/js_engine.h"

namespace xfa_js_binding_fuzz_seeds_test {

class XFAJSBindingFuzzSeeds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(JSEngine_Initialize()); }
  static void TearDownTestSuite() { JSEngine_Terminate(); }
};

TEST_F(XFAJSBindingFuzzSeeds, EverySeedRuns) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) +
                                                               "/xfa_js_binding_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(KL_XFAJSBindingFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              0);
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
  // Inputs too short for the header, and a script that never ends.
  EXPECT_EQ(KL_XFAJSBindingFuzzOne(nullptr, 0), 0);
  const std::string endless = "  while (true) { Thing.size = Thing.size + 1; }";
  EXPECT_EQ(
      KL_XFAJSBindingFuzzOne(reinterpret_cast<const uint8_t*>(endless.data()), endless.size()), 0);
}

}  // namespace xfa_js_binding_fuzz_seeds_test
