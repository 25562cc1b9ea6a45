// The form fuzz target's seed corpus, run as an ordinary test.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "pdf/interactive/tests/widget_test_util.h"

int PDF_FormFuzzOne(const uint8_t* data, size_t size);

namespace {

// With fonts, so that the widgets' appearances are built.
class FormFuzzTest : public widget_test::WidgetSuite {};

TEST_F(FormFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PAGORY_TEST_DATA "/form_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    PDF_FormFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

}  // namespace
