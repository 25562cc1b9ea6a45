// The edit widget fuzz target's checks over its seeds and fixed
// pseudo-random inputs, run on every build.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "pdf/page/tests/font_test_util.h"
#include "widgets/tests/pwl_test_host.h"

int PWL_EditWidgetFuzzOne(const uint8_t* data, size_t size, pwl_test::TestHost* host,
                          CPWL_FontProvider* fonts);

namespace {

class EditWidgetFuzzTest : public font_test::FontSuite {
 protected:
  void SetUp() override { ASSERT_TRUE(fonts_.Init(&host_)); }
  void Run(const std::string& bytes) {
    PWL_EditWidgetFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &host_,
                          fonts_.resolver.get());
  }
  pwl_test::TestHost host_;
  pwl_test::WidgetFonts fonts_;
};

TEST_F(EditWidgetFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(PAGORY_TEST_DATA "/edit_widget_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    SCOPED_TRACE(entry.path().filename().string());
    Run(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

TEST_F(EditWidgetFuzzTest, ShortAndRandomInputs) {
  // Inputs shorter than the widget's header read zeros for the rest.
  for (const std::string& bytes : {std::string(), std::string(1, '\x06'), std::string("\x07\x01")})
    Run(bytes);
  std::mt19937 random(156);
  for (int i = 0; i < 300; ++i) {
    std::string input(1 + random() % 400, '\0');
    for (char& byte : input) byte = static_cast<char>(random());
    SCOPED_TRACE(i);
    Run(input);
  }
}

}  // namespace
