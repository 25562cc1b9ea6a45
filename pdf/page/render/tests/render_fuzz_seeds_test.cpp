// The render fuzz target's seed corpus, run as an ordinary test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/render/tests/render_test_util.h"

int PDF_RenderFuzzOne(const uint8_t* data, size_t size);
// The same, with the bitmap drawn given back.
bool PDF_RenderFuzzInto(const uint8_t* data, size_t size, CKL_Bitmap& bitmap);

namespace {

class RenderFuzzTest : public render_test::RenderSuite {};

TEST_F(RenderFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PAGORY_TEST_DATA "/render_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    const auto start = std::chrono::steady_clock::now();
    PDF_RenderFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // A guard against seeds that never end, not a speed check: loaded CI
    // machines run a slow seed several times slower than a quiet one.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

// The target starts the graphics engine itself (it used to draw no glyph
// at all): the font seeds' "Fuzz" at 24 points from (20, 100) on a 200 x
// 200 page is drawn at 36 dpi, leaving dark pixels where the glyphs are and
// none elsewhere.
TEST_F(RenderFuzzTest, FontSeedsDrawTheirGlyphs) {
  ASSERT_EQ(KL_GetGraphicsModule(), nullptr);
  for (const char* name : {"font_type1", "font_truetype", "font_cff", "font_standard14"}) {
    std::ifstream in(std::string(PAGORY_TEST_DATA "/render_seeds/") + name + ".pdf",
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << name;
    CKL_Bitmap bitmap;
    ASSERT_TRUE(
        PDF_RenderFuzzInto(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), bitmap))
        << name;
    int inside = 0, outside = 0;
    for (KL_INT32 y = 0; y < bitmap.GetHeight(); ++y) {
      const KL_BYTE* row = bitmap.GetScanline(y);
      for (KL_INT32 x = 0; x < bitmap.GetWidth(); ++x) {
        if (row[x * 3] > 128) continue;
        const bool text = x >= 8 && x < 48 && y >= 36 && y < 54;
        ++(text ? inside : outside);
      }
    }
    EXPECT_GT(inside, 20) << name;
    if (std::string(name) != "font_standard14") {
      EXPECT_EQ(outside, 0) << name;
    }
  }
  EXPECT_EQ(KL_GetGraphicsModule(), nullptr);
}

}  // namespace
