// The image fuzz target's seed corpus, run as an ordinary test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdf/page/render/tests/render_test_util.h"

int PDF_ImageFuzzOne(const uint8_t* data, size_t size);

namespace {

class ImageFuzzTest : public render_test::RenderSuite {};

TEST_F(ImageFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PAGORY_TEST_DATA "/image_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    const auto start = std::chrono::steady_clock::now();
    PDF_ImageFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // A guard against seeds that never end, not a speed check: loaded CI
    // machines run a slow seed several times slower than a quiet one.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    ++seeds;
  }
  EXPECT_GT(seeds, 10);
}

}  // namespace
