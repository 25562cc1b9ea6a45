// Pattern fills through whole pages: aligned cells snapped to whole pixels,
// uncoloured cells in the colour of their paint, one-pixel cells, cells
// larger than the clip, Background for shading patterns only, and patterns
// that cannot or must not tile.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pdf/page/render/tests/render_test_util.h"

namespace pattern_render_test {

namespace {

using render_test::LoadedPage;
using render_test::OnePage;
using render_test::Rgb;
using render_test::Stream;

class PatternRenderTest : public render_test::RenderSuite {};

std::string Tiling(const std::string& content, const std::string& bbox, const std::string& step,
                   int paint = 1, const std::string& matrix = "1 0 0 1 0 0",
                   const std::string& resources = "") {
  return Stream("/PatternType 1 /PaintType " + std::to_string(paint) + " /TilingType 1 /BBox [" +
                    bbox + "] /XStep " + step + " /YStep " + step + " /Matrix [" + matrix + "]" +
                    (resources.empty() ? "" : " /Resources " + resources),
                content);
}

// The page rendered at 72 dpi (device y = 200 - page y).
std::unique_ptr<CKL_Bitmap> Render(const std::string& content,
                                   const std::vector<std::string>& patterns,
                                   const std::string& more_resources = "") {
  std::string names;
  for (size_t i = 0; i < patterns.size(); ++i)
    names += "/P" + std::to_string(i) + " " + std::to_string(5 + i) + " 0 R ";
  LoadedPage page(OnePage(content,
                          "<< /Pattern << " + names +
                              ">> /ColorSpace << /UC [/Pattern "
                              "/DeviceRGB] >> " +
                              more_resources + " >>",
                          patterns));
  return render_test::RenderPage(page.page());
}

TEST_F(PatternRenderTest, AlignedCellsStartAtTheRoundedOrigin) {
  // M.e = 10.6: cells start at x = 11, red in their left half.
  auto bitmap = Render("/Pattern cs /P0 scn 0 0 200 200 re f",
                       {Tiling("1 0 0 rg 0 0 5 10 re f", "0 0 10 10", "10", 1, "1 0 0 1 10.6 0")});
  ASSERT_TRUE(bitmap);
  struct Case {
    int x;
    KL_UINT32 rgb;
  } cases[] = {{10, 0xFFFFFF}, {11, 0xFF0000}, {15, 0xFF0000}, {16, 0xFFFFFF}, {21, 0xFF0000}};
  for (const Case& c : cases) EXPECT_EQ(Rgb(*bitmap, c.x, 100), c.rgb) << c.x;
}

// Stamped cells (10 x 10 in a 20-wide stroke) and cells drawn one by one
// (40 x 40, larger than the stroke) alike: a stroke paints in the stroke
// colour, though the fill colour at that time is red.
TEST_F(PatternRenderTest, UncolouredCellsTakeTheColourOfTheirPaint) {
  for (const char* size : {"10", "40"}) {
    SCOPED_TRACE(size);
    auto bitmap = Render(
        "/UC cs 0 0 1 /P0 scn 10 10 80 80 re f /UC CS 0 1 0 /P0 SCN 1 0 0 rg 20 w 110 150 m 190 "
        "150 l S",
        {Tiling(std::string("0 0 ") + size + " " + size + " re f",
                std::string("0 0 ") + size + " " + size, size, 2)});
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(Rgb(*bitmap, 50, 150), 0x0000FFu);
    EXPECT_EQ(Rgb(*bitmap, 150, 50), 0x00FF00u);
  }
}

// An image with its own soft mask in an uncoloured cell covers what the
// soft mask lets through, not its whole square.
TEST_F(PatternRenderTest, UncolouredCellsKeepAnImagesSoftMask) {
  auto bitmap =
      Render("/UC cs 1 0 0 /P0 scn 0 0 200 200 re f",
             {Tiling("q 10 0 0 10 0 0 cm /Im Do Q", "0 0 10 10", "10", 2, "1 0 0 1 0 0",
                     "<< /XObject << /Im 6 0 R >> >>"),
              Stream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
                     "/BitsPerComponent 8 /SMask 7 0 R",
                     std::string("\x00\x00", 2)),
              Stream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
                     "/BitsPerComponent 8",
                     "\x40\xC0")});
  ASSERT_TRUE(bitmap);
  // Red over white at alpha 0x40 on each cell's left half, 0xC0 on its right.
  const KL_UINT32 left = Rgb(*bitmap, 102, 100);
  const KL_UINT32 right = Rgb(*bitmap, 107, 100);
  EXPECT_EQ(left >> 16, 0xFFu);
  EXPECT_NEAR(static_cast<int>(left & 0xFF), 0xFF - 0x40, 2);
  EXPECT_NEAR(static_cast<int>(right & 0xFF), 0xFF - 0xC0, 2);
}

// A cell painted at half alpha covers half: the cell's paths keep their
// fill alpha, while a text clip in the same colour mode still covers fully.
TEST_F(PatternRenderTest, UncolouredCellsKeepTheirFillAlpha) {
  auto bitmap = Render(
      "/UC cs 1 0 0 /P0 scn 0 0 200 200 re f",
      {Tiling("/Half gs 0 0 5 10 re f 1 0 0 1 5 0 cm /Full gs 0 0 5 10 re f", "0 0 10 10", "10", 2,
              "1 0 0 1 0 0", "<< /ExtGState << /Half << /ca 0.5 >> /Full << /ca 1 >> >> >>")});
  ASSERT_TRUE(bitmap);
  const KL_UINT32 half = Rgb(*bitmap, 102, 100);
  EXPECT_EQ(half >> 16, 0xFFu);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 0x80, 2);
  EXPECT_EQ(Rgb(*bitmap, 107, 100), 0xFF0000u);
}

// The paint's constant alpha (ca for the fill, CA for the stroke) covers
// half with cells of one device pixel as with larger stamped cells.
TEST_F(PatternRenderTest, UncolouredCellsTakeTheAlphaOfTheirPaint) {
  for (const char* size : {"1", "2"}) {
    SCOPED_TRACE(size);
    auto bitmap = Render(
        "/A gs /UC cs 0 0 1 /P0 scn 10 10 80 80 re f /UC CS 1 0 0 /P0 SCN 20 w 110 150 m 190 150 "
        "l S",
        {Tiling(std::string("0 0 ") + size + " " + size + " re f",
                std::string("0 0 ") + size + " " + size, size, 2)},
        "/ExtGState << /A << /ca 0.5 /CA 0.5 >> >>");
    ASSERT_TRUE(bitmap);
    const KL_UINT32 fill = Rgb(*bitmap, 50, 150);
    EXPECT_NEAR(static_cast<int>(fill >> 16), 0x80, 2);
    EXPECT_EQ(fill & 0xFF, 0xFFu);
    const KL_UINT32 stroke = Rgb(*bitmap, 150, 50);
    EXPECT_EQ(stroke >> 16, 0xFFu);
    EXPECT_NEAR(static_cast<int>(stroke & 0xFF), 0x80, 2);
  }
}

TEST_F(PatternRenderTest, OnePixelCellsAndCellsLargerThanTheClip) {
  auto bitmap = Render(
      "/Pattern cs /P0 scn 10 10 80 80 re f /P1 scn 120 120 60 60 re f",
      {Tiling("0 1 0 rg 0 0 1 1 re f", "0 0 1 1", "1"),
       Tiling("1 0 0 rg 0 0 150 150 re f 0 0 1 rg 150 150 150 150 re f", "0 0 300 300", "300")});
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(Rgb(*bitmap, 50, 150), 0x00FF00u);
  EXPECT_EQ(Rgb(*bitmap, 130, 70), 0xFF0000u);
  EXPECT_EQ(Rgb(*bitmap, 170, 30), 0x0000FFu);
  EXPECT_EQ(Rgb(*bitmap, 170, 70), 0xFFFFFFu);
}

TEST_F(PatternRenderTest, BackgroundIsPaintedForShadingPatternsOnly) {
  const std::string shading =
      "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 50 0] /Background [0 1 0] "
      "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>";
  LoadedPage page(OnePage("/Pattern cs /S scn 0 0 200 100 re f q 0 100 200 100 re W n /Sh sh Q",
                          "<< /Pattern << /S 5 0 R >> /Shading << /Sh 6 0 R >> >>",
                          {"<< /PatternType 2 /Shading 6 0 R >>", shading}));
  auto bitmap = render_test::RenderPage(page.page());
  ASSERT_TRUE(bitmap);
  // Beyond the axis the pattern shows its Background, "sh" nothing.
  EXPECT_EQ(Rgb(*bitmap, 150, 150), 0x00FF00u);
  EXPECT_EQ(Rgb(*bitmap, 150, 50), 0xFFFFFFu);
  // On the axis both paint the shading: red at its start.
  EXPECT_EQ(Rgb(*bitmap, 0, 150) & 0xFF0000, 0xFF0000u);
  EXPECT_EQ(Rgb(*bitmap, 0, 50) & 0xFF0000, 0xFF0000u);
}

TEST_F(PatternRenderTest, PatternsThatCannotTileDrawNothing) {
  // XStep 0, and a cell that fills with its own pattern: the inner fill
  // draws nothing while the outer one draws the rest of the cell.
  auto bitmap =
      Render("/Pattern cs /P0 scn 0 0 100 200 re f /P1 scn 100 0 100 200 re f",
             {Tiling("1 0 0 rg 0 0 5 5 re f", "0 0 10 10", "0"),
              Tiling("/Pattern cs /P1 scn 0 0 20 20 re f 0 0 1 rg 0 0 20 10 re f", "0 0 20 20",
                     "20", 1, "1 0 0 1 0 0", "<< /Pattern << /P1 6 0 R >> >>")});
  ASSERT_TRUE(bitmap);
  for (int x = 0; x < 100; x += 7) EXPECT_EQ(Rgb(*bitmap, x, 100), 0xFFFFFFu) << x;
  EXPECT_EQ(Rgb(*bitmap, 105, 195), 0x0000FFu);
  EXPECT_EQ(Rgb(*bitmap, 105, 185), 0xFFFFFFu);
}

}  // namespace

}  // namespace pattern_render_test
