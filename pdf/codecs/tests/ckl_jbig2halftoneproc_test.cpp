// Pattern dictionaries and halftone regions, coded by the test encoder, in
// whole files decoded by this decoder and by jbig2dec.
#include "pdf/codecs/ckl_jbig2halftoneproc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/codecs/tests/jbig2_test_allocator.h"
#include "pdf/codecs/tests/jbig2_test_check.h"
#include "pdf/codecs/tests/jbig2_test_encoder.h"

namespace {

using jbig2_test::Bitmap;
using jbig2_test::Bytes;
using jbig2_test::HalftoneParams;
using jbig2_test::MakeSegment;
using jbig2_test::Segment;

// Patterns of increasing darkness.
std::vector<Bitmap> Patterns(int count, int width, int height) {
  std::vector<Bitmap> patterns;
  for (int g = 0; g < count; ++g) {
    Bitmap pattern(width, height);
    for (int i = 0; i < width * height; ++i) {
      if ((i * 7) % (count == 1 ? 1 : count) < g) pattern.pixels[i] = 1;
    }
    patterns.push_back(pattern);
  }
  return patterns;
}

struct HalftoneCase {
  const char* name;
  bool mmr;
  int htemplate;
  bool skip;
  int patterns;
  int combop;
  int defpixel;
  int32_t hgx, hgy;
  uint16_t hrx, hry;
  uint32_t grid_width, grid_height;
};

class JBig2HalftoneFileTest : public testing::TestWithParam<HalftoneCase> {};

TEST_P(JBig2HalftoneFileTest, RendersTheGrid) {
  const HalftoneCase& c = GetParam();
  const std::vector<Bitmap> patterns = Patterns(c.patterns, 4, 4);
  HalftoneParams params;
  params.mmr = c.mmr;
  params.htemplate = c.htemplate;
  params.enable_skip = c.skip;
  params.combop = c.combop;
  params.defpixel = c.defpixel;
  params.grid_width = c.grid_width;
  params.grid_height = c.grid_height;
  params.hgx = c.hgx;
  params.hgy = c.hgy;
  params.hrx = c.hrx;
  params.hry = c.hry;
  std::vector<uint32_t> grays(static_cast<size_t>(c.grid_width) * c.grid_height);
  for (size_t i = 0; i < grays.size(); ++i)
    grays[i] = static_cast<uint32_t>((i * 5 + i / 7) % c.patterns);
  const uint32_t width = 60, height = 44;
  Bytes file = jbig2_test::MakeFile(
      {jbig2_test::PageInfoSegment(width, height),
       MakeSegment(1, 16, jbig2_test::PatternDictData(patterns, c.mmr, c.htemplate)),
       MakeSegment(2, 22,
                   jbig2_test::HalftoneRegionData(width, height, 0, 0, 0, params, patterns, grays),
                   {1})});
  // Cells whose pattern lies wholly outside are coded as gray 0 when
  // skipping; they draw nothing either way. jbig2dec does not start the
  // region from a default pixel of 1 (T.88 6.6.5.1), which only REPLACE
  // over a fully covered region hides.
  const bool black_start = c.defpixel == 1 && c.combop != 4;
  jbig2_test::ExpectFileDecodesTo(
      file, jbig2_test::RenderHalftoneRegion(width, height, params, patterns, grays),
      black_start ? "halftone default pixel 1" : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, JBig2HalftoneFileTest,
    testing::Values(
        HalftoneCase{"t0_square", false, 0, false, 16, 0, 0, 0, 0, 1024, 0, 15, 11},
        HalftoneCase{"t1_two_patterns", false, 1, false, 2, 0, 0, 0, 0, 1024, 0, 15, 11},
        HalftoneCase{"t2_three_patterns", false, 2, false, 3, 2, 1, 0, 0, 1024, 0, 15, 11},
        HalftoneCase{"t3_rotated", false, 3, false, 9, 0, 0, 2000, -1000, 900, 400, 18, 18},
        HalftoneCase{"negative_origin", false, 0, false, 5, 0, 0, -512, -700, 1024, 0, 17, 13},
        HalftoneCase{"skip_outside_cells", false, 0, true, 7, 0, 0, -3000, 1000, 1100, 300, 22, 20},
        HalftoneCase{"replace_on_black", false, 1, false, 4, 4, 1, 0, 0, 1024, 0, 15, 11},
        HalftoneCase{"mmr", true, 0, false, 12, 0, 0, 256, 256, 1024, 0, 14, 10},
        HalftoneCase{"mmr_one_pattern", true, 0, false, 1, 0, 0, 0, 0, 1024, 0, 15, 11}),
    [](const testing::TestParamInfo<HalftoneCase>& info) { return std::string(info.param.name); });

TEST(JBig2HalftoneProcTest, GridsFarLargerThanTheRegionAreRefused) {
  // Grid against region: more cells than the region has pixels (beyond a
  // 65536-cell slack) cannot be a real halftone. The first case came from
  // the fuzzer: 139 million cells over a region with no width.
  struct Case {
    KL_INT32 width, height;
    KL_UINT32 grid_width, grid_height;
    bool refused;
  };
  const Case cases[] = {
      {0, 16777264, 524296, 265, true},
      {100, 100, 10000 + 65536, 1, false},
      {100, 100, 10000 + 65537, 1, true},
      {1, 1, 256, 256, false},
      // An empty grid whose other side is 2^32 - 1: nothing to decode.
      {20, 16, 0, 0xFFFFFFFF, false},
  };
  for (const Case& c : cases) {
    jbig2_test::TestAllocator allocator;
    // White patterns and no data: a grid that is accepted decodes to white.
    KL_JBig2Ptr<CKL_JBig2Image> pattern = CKL_JBig2Image::CreateNew(&allocator, 1, 1);
    pattern->Fill(0);
    CKL_JBig2Image* patterns[] = {pattern.get()};
    CKL_JBig2BitStream stream(&allocator, nullptr, 0);
    CKL_JBig2HalftoneProc proc(&allocator);
    proc.HBW = c.width;
    proc.HBH = c.height;
    proc.HMMR = 1;
    proc.HNUMPATS = 1;
    proc.HPATS = patterns;
    proc.HGW = c.grid_width;
    proc.HGH = c.grid_height;
    proc.HRX = 256;
    proc.HPW = proc.HPH = 1;
    KL_JBig2Ptr<CKL_JBig2Image> region = proc.DecodeMMR(&stream);
    EXPECT_EQ(region == nullptr, c.refused) << c.grid_width << " x " << c.grid_height;
    if (c.refused) {
      ASSERT_EQ(allocator.errors.size(), 1u);
      EXPECT_EQ(allocator.errors[0], "halftone region decoding procedure: grid too large.");
    }
  }
}

}  // namespace
