// Pattern dictionaries and halftone regions, coded by the test encoder, in
// whole files decoded by this decoder and by jbig2dec.
#include "pdf/codecs/ckl_jbig2halftoneproc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
  // 65536-cell slack) cannot be a real halftone, unless the grid is turned
  // and its sides stay within what covering the region at that angle
  // takes. The first case came from the fuzzer: 139 million cells over a
  // region with no width.
  struct Case {
    KL_INT32 width, height;
    KL_UINT32 grid_width, grid_height;
    bool refused;
    KL_UINT16 hrx = 256, hry = 0;
  };
  const Case cases[] = {
      {0, 16777264, 524296, 265, true},
      {100, 100, 10000 + 65536, 1, false},
      {100, 100, 10000 + 65537, 1, true},
      {1, 1, 256, 256, false},
      // An empty grid whose other side is 2^32 - 1: nothing to decode.
      {20, 16, 0, 0xFFFFFFFF, false},
      // A stripe 2400 x 16 under a grid turned by 45 degrees with steps of
      // 4 pixels: 431 x 431 cells cover it; sides beyond (2400 + 16 + 2) / 4
      // + 2 = 606 cells do not belong to it.
      {2400, 16, 431, 431, false, 724, 724},
      {2400, 16, 606, 606, false, 724, 724},
      {2400, 16, 607, 607, true, 724, 724},
      {2400, 16, 10, 60000, true, 724, 724},
      {0, 16, 431, 431, true, 724, 724},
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
    proc.HRX = c.hrx;
    proc.HRY = c.hry;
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

namespace striped_halftone_test {

// A grid turned by the vector (hrx, hry) whose cells cover a width x height
// region with patterns of side `pattern` pixels: the origin and the cell
// counts, found by projecting the region's corners on the grid's axes.
HalftoneParams CoveringGrid(uint32_t width, uint32_t height, int pattern, uint16_t hrx,
                            uint16_t hry) {
  HalftoneParams params;
  params.enable_skip = true;
  params.hrx = hrx;
  params.hry = hry;
  const double cx = hrx / 256.0, cy = -hry / 256.0;  // one column on
  const double rx = hry / 256.0, ry = hrx / 256.0;   // one row on
  const double norm = cx * cx + cy * cy;
  double min_col = 1e18, max_col = -1e18, min_row = 1e18, max_row = -1e18;
  for (double px : {-static_cast<double>(pattern), static_cast<double>(width)}) {
    for (double py : {-static_cast<double>(pattern), static_cast<double>(height)}) {
      const double col = (px * cx + py * cy) / norm, row = (px * rx + py * ry) / norm;
      min_col = std::min(min_col, col);
      max_col = std::max(max_col, col);
      min_row = std::min(min_row, row);
      max_row = std::max(max_row, row);
    }
  }
  const int col0 = static_cast<int>(std::floor(min_col));
  const int row0 = static_cast<int>(std::floor(min_row));
  params.grid_width = static_cast<uint32_t>(std::ceil(max_col) - col0 + 1);
  params.grid_height = static_cast<uint32_t>(std::ceil(max_row) - row0 + 1);
  params.hgx = static_cast<int32_t>(std::lround((col0 * cx + row0 * rx) * 256));
  params.hgy = static_cast<int32_t>(std::lround((col0 * cy + row0 * ry) * 256));
  return params;
}

Bytes EndOfStripe(uint32_t last_row) {
  return {static_cast<uint8_t>(last_row >> 24), static_cast<uint8_t>(last_row >> 16),
          static_cast<uint8_t>(last_row >> 8), static_cast<uint8_t>(last_row)};
}

struct StripedCase {
  const char* name;
  uint32_t width;
  uint32_t stripe;
  uint16_t hrx, hry;
};

class JBig2StripedHalftoneTest : public testing::TestWithParam<StripedCase> {};

// A striped page (height 0xFFFFFFFF, set by its end-of-stripe segments)
// of wide, short stripes, each one immediate halftone region whose grid is
// turned: most of its cells fall outside the region and are skipped. Such
// grids have far more cells than the stripe has pixels and were once
// refused as too large.
TEST_P(JBig2StripedHalftoneTest, TurnedGridsDecodeStripeByStripe) {
  const StripedCase& c = GetParam();
  const std::vector<Bitmap> patterns = Patterns(8, 4, 4);
  std::vector<Segment> segments = {
      jbig2_test::PageInfoSegment(c.width, 0xFFFFFFFF, 0, true, static_cast<int>(c.stripe)),
      MakeSegment(1, 16, jbig2_test::PatternDictData(patterns, false, 0))};
  constexpr int kStripes = 2;
  Bitmap expected(static_cast<int>(c.width), static_cast<int>(c.stripe) * kStripes);
  for (int stripe = 0; stripe < kStripes; ++stripe) {
    const HalftoneParams params = CoveringGrid(c.width, c.stripe, 4, c.hrx, c.hry);
    std::vector<uint32_t> grays(static_cast<size_t>(params.grid_width) * params.grid_height);
    for (size_t i = 0; i < grays.size(); ++i)
      grays[i] = static_cast<uint32_t>((i * 5 + i / 7 + stripe) % patterns.size());
    const uint32_t top = c.stripe * static_cast<uint32_t>(stripe);
    const uint32_t number = 2 + 2 * static_cast<uint32_t>(stripe);
    segments.push_back(MakeSegment(
        number, 22,
        jbig2_test::HalftoneRegionData(c.width, c.stripe, 0, top, 0, params, patterns, grays),
        {1}));
    segments.push_back(MakeSegment(number + 1, 50, EndOfStripe(top + c.stripe - 1)));
    const Bitmap region =
        jbig2_test::RenderHalftoneRegion(c.width, c.stripe, params, patterns, grays);
    for (int y = 0; y < static_cast<int>(c.stripe); ++y) {
      for (int x = 0; x < static_cast<int>(c.width); ++x)
        expected.Set(x, y + static_cast<int>(top), region.Get(x, y));
    }
  }
  jbig2_test::ExpectFileDecodesTo(jbig2_test::MakeFile(segments), expected);
}

INSTANTIATE_TEST_SUITE_P(Stripes, JBig2StripedHalftoneTest,
                         testing::Values(StripedCase{"narrow_45_degrees", 300, 16, 724, 724},
                                         StripedCase{"wide_45_degrees", 2400, 16, 724, 724},
                                         StripedCase{"wide_30_degrees", 3000, 24, 887, 512},
                                         StripedCase{"wide_fine_45_degrees", 2000, 8, 362, 362}),
                         [](const testing::TestParamInfo<StripedCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace striped_halftone_test
