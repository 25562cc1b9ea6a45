#include "pdf/codecs/ckl_imagerowresampler.h"

#include <gtest/gtest.h>

#include <vector>

#include "pdf/graphics/ckl_bitmap.h"

namespace {

// A resampler drawing a src_width image row one to one (or scaled) into
// the destination rectangle (x, y, width, height).
void Prepare(CKL_ImageRowResampler& r, KL_INT32 src_width, KL_INT32 src_height, KL_INT32 x,
             KL_INT32 y, KL_INT32 width, KL_INT32 height, bool interpolate) {
  r.start_x = x;
  r.start_y = y;
  r.dest_width = width;
  r.dest_height = height;
  r.clip = {0, 0, src_width, src_height};
  r.interpolate = interpolate;
  ASSERT_TRUE(r.weights.Build(width, 0, width, src_width, 0, src_width, interpolate));
  ASSERT_TRUE(r.horz.Build(width, src_width, interpolate));
  ASSERT_TRUE(r.vert.Build(height, src_height));
}

std::vector<KL_BYTE> RowBytes(const CKL_Bitmap& b, KL_INT32 row, KL_INT32 count) {
  const KL_BYTE* p = b.GetScanline(row);
  return std::vector<KL_BYTE>(p, p + count);
}

void Fill(CKL_Bitmap& b, KL_BYTE value) {
  for (KL_INT32 y = 0; y < b.GetHeight(); ++y)
    std::fill_n(b.GetBuffer() + y * b.GetPitch(), b.GetPitch(), value);
}

TEST(ImageRowResampler, MethodsOneToOne) {
  const KL_UINT32 palette[2] = {0xff102030, 0x00405060};
  struct Case {
    KL_INT32 target, source;
    std::vector<KL_BYTE> src;
    bool bmp;
    std::vector<KL_BYTE> expected;  // first destination pixel
  } cases[] = {
      {8, 0x108, {77}, false, {77}},
      {8, 8, {0}, false, {(0x10 * 30 + 0x20 * 59 + 0x30 * 11) / 100}},
      {8, 24, {10, 20, 30}, false, {(30 * 30 + 20 * 59 + 10 * 11) / 100}},
      {24, 0x108, {99}, false, {99, 99, 99}},
      {24, 8, {1}, false, {0x60, 0x50, 0x40}},
      {32, 24, {1, 2, 3}, false, {1, 2, 3, 0xee}},  // fourth byte kept
      {24, 0x220, {1, 2, 3, 0}, false, {1, 2, 3}},
      // A fully transparent pixel contributes nothing under method 11.
      {0x220, 0x220, {9, 9, 9, 0}, false, {0, 0, 0, 0}},
      {0x220, 0x220, {9, 8, 7, 255}, false, {9, 8, 7, 255}},
      // A transparent GIF entry gives alpha 0; a BMP palette is opaque.
      {0x220, 8, {1}, false, {0x60, 0x50, 0x40, 0}},
      {0x220, 8, {1}, true, {0x60, 0x50, 0x40, 255}},
      // An index past the palette takes entry 0.
      {0x220, 8, {7}, false, {0x30, 0x20, 0x10, 0xff}},
      // Inverted CMYK 255, 255, 255, 255 is white paper.
      {24, 0x120, {255, 255, 255, 255}, false, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.target << " " << c.source);
    CKL_Bitmap b;
    ASSERT_TRUE(b.Create(2, 1, c.target));
    Fill(b, 0xee);
    CKL_ImageRowResampler r;
    Prepare(r, 1, 1, 1, 0, 1, 1, true);
    r.palette = palette;
    r.palette_count = 2;
    r.is_bmp = c.bmp;
    r.transform_method = SelectTransformMethod(c.target, c.source);
    r.ResampleRow(&b, 0, c.src.data(), c.source);
    const KL_INT32 bpp = b.GetBPP() / 8;
    std::vector<KL_BYTE> got = RowBytes(b, 0, 2 * bpp);
    EXPECT_EQ(std::vector<KL_BYTE>(got.begin(), got.begin() + bpp),
              std::vector<KL_BYTE>(bpp, 0xee));  // left of the rectangle
    EXPECT_EQ(std::vector<KL_BYTE>(got.begin() + bpp, got.begin() + bpp + c.expected.size()),
              c.expected);
  }
}

TEST(ImageRowResampler, ShrinkingAveragesAndTheClipShiftsTheSource) {
  CKL_Bitmap b;
  ASSERT_TRUE(b.Create(2, 1, 8));
  CKL_ImageRowResampler r;
  Prepare(r, 4, 1, 0, 0, 2, 1, true);
  r.transform_method = 2;
  const KL_BYTE src[6] = {250, 0, 100, 200, 50, 150};
  r.clip = {2, 0, 6, 1};
  r.ResampleRow(&b, 0, src, 0x108);
  // Halves of (100, 200) and (50, 150), each weight 32768.
  EXPECT_EQ(RowBytes(b, 0, 2), (std::vector<KL_BYTE>{150, 100}));
}

TEST(ImageRowResampler, RectanglesOutsideTheBitmapDrawNothing) {
  CKL_Bitmap b;
  ASSERT_TRUE(b.Create(2, 2, 24));
  Fill(b, 1);
  const KL_BYTE src[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
  struct Case {
    KL_INT32 x, width, row;
  } cases[] = {{-1, 2, 0}, {1, 2, 0}, {0, 3, 0}, {0, 2, 2}, {0, 2, -1}};
  for (const Case& c : cases) {
    CKL_ImageRowResampler r;
    Prepare(r, 3, 1, 0, 0, 3, 2, true);
    r.start_x = c.x;
    r.dest_width = c.width;
    r.transform_method = 9;
    r.ResampleRow(&b, c.row, src, 24);
    r.ResamplePngRow(&b, c.row, src, 24);
    r.FillRowsBelow(&b, 2.0, c.row);
  }
  EXPECT_EQ(RowBytes(b, 0, 6), std::vector<KL_BYTE>(6, 1));
  EXPECT_EQ(RowBytes(b, 1, 6), std::vector<KL_BYTE>(6, 1));
}

TEST(ImageRowResampler, PngRowsAndPaletteTargets) {
  CKL_ImageRowResampler r;
  Prepare(r, 2, 1, 0, 0, 3, 1, true);
  const KL_BYTE rgba[8] = {0, 0, 0, 0, 200, 100, 50, 250};
  CKL_Bitmap argb;
  ASSERT_TRUE(argb.Create(3, 1, 0x220));
  r.ResamplePngRow(&argb, 0, rgba, 0x220);
  // Column 1 halfway between the two pixels; column 2 the last pixel.
  EXPECT_EQ(RowBytes(argb, 0, 12),
            (std::vector<KL_BYTE>{0, 0, 0, 0, 100, 50, 25, 125, 200, 100, 50, 250}));

  // A palette target: the PNG path and the blend leave it alone, the
  // general path writes into it.
  CKL_Bitmap pal;
  ASSERT_TRUE(pal.Create(3, 2, 8));
  const KL_UINT32 grays[2] = {0xff000000, 0xffffffff};
  pal.CopyPalette(grays, 2);
  Fill(pal, 7);
  const KL_BYTE gray[2] = {40, 80};
  r.ResamplePngRow(&pal, 0, gray, 0x108);
  EXPECT_EQ(RowBytes(pal, 0, 3), (std::vector<KL_BYTE>(3, 7)));
  r.transform_method = 2;
  r.ResampleRow(&pal, 0, gray, 0x108);
  EXPECT_NE(RowBytes(pal, 0, 3), (std::vector<KL_BYTE>(3, 7)));
}

// A one-column 8-bit target of `rows` rows: the given rows set, the others 7.
struct Column {
  CKL_Bitmap bitmap;
  Column(KL_INT32 rows, bool with_palette, std::vector<std::pair<KL_INT32, KL_BYTE>> set) {
    EXPECT_TRUE(bitmap.Create(1, rows, 8));
    if (with_palette) {
      const KL_UINT32 grays[2] = {0xff000000, 0xffffffff};
      bitmap.CopyPalette(grays, 2);
    }
    Fill(bitmap, 7);
    for (auto [row, v] : set) bitmap.GetBuffer()[row * bitmap.GetPitch()] = v;
  }
  std::vector<KL_BYTE> Values() const {
    std::vector<KL_BYTE> v;
    for (KL_INT32 y = 0; y < bitmap.GetHeight(); ++y) v.push_back(bitmap.GetScanline(y)[0]);
    return v;
  }
};

TEST(ImageRowResampler, VerticalFills) {
  // 2 source rows onto 5 destination rows (sy 2.5): anchors at 0 and 2.
  enum FillKind { kBelow, kBottomUp, kDoubleLine };
  struct Case {
    const char* name;
    FillKind fill;
    bool interpolate, palette;
    KL_INT32 row;
    std::vector<std::pair<KL_INT32, KL_BYTE>> drawn;
    std::vector<KL_BYTE> expected;
  } cases[] = {
      {"nearest copies into the next 2 rows",
       kBelow,
       false,
       false,
       0,
       {{0, 10}},
       {10, 10, 10, 7, 7}},
      {"first anchor with rows to come", kBelow, true, false, 0, {{0, 10}}, {10, 7, 7, 7, 7}},
      {"blend above, copy below",
       kBelow,
       true,
       false,
       2,
       {{0, 0}, {2, 100}},
       {0, 50, 100, 100, 100}},
      {"palette targets get no blend",
       kBelow,
       true,
       true,
       2,
       {{0, 0}, {2, 100}},
       {0, 7, 100, 100, 100}},
      {"bottom-up blends the rows below",
       kBottomUp,
       true,
       false,
       0,
       {{0, 0}, {2, 100}},
       {0, 50, 100, 7, 7}},
      {"bottom-up at the bottom copies",
       kBottomUp,
       true,
       false,
       2,
       {{2, 100}},
       {7, 7, 100, 100, 100}},
      {"double line blends above",
       kDoubleLine,
       true,
       false,
       2,
       {{0, 0}, {2, 100}},
       {0, 50, 100, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Column col(5, c.palette, c.drawn);
    CKL_ImageRowResampler r;
    Prepare(r, 1, 2, 0, 0, 1, 5, c.interpolate);
    if (c.fill == kBelow) r.FillRowsBelow(&col.bitmap, 2.5, c.row);
    if (c.fill == kBottomUp) r.FillRowsBottomUp(&col.bitmap, 2.5, c.row);
    if (c.fill == kDoubleLine) r.FillRowsDoubleLine(&col.bitmap, 2.5, c.row);
    EXPECT_EQ(col.Values(), c.expected);
  }
}

}  // namespace
