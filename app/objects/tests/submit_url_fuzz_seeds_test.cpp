// The submission address fuzz target's seeds, replayed as a test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/core/testing/app_test_files.h"

int Reader_SubmitUrlFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(SubmitUrlFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/submit_url")) {
    const std::string bytes = app_test::ReadAll(entry.path());
    SCOPED_TRACE(entry.path().filename().string());
    Reader_SubmitUrlFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 16);
  Reader_SubmitUrlFuzzOne(nullptr, 0);
  const std::string invalid = "mailto:\xC3\x28@\xFF?cc=\xED\xA0\x80";
  Reader_SubmitUrlFuzzOne(reinterpret_cast<const uint8_t*>(invalid.data()), invalid.size());
}

}  // namespace
