// The built-in icons: their table, scaling and drawing.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "widgets/pwl_icons.h"

namespace icons_test {

namespace {

std::string S(const CKL_ByteString& text) {
  return std::string(static_cast<const char*>(text), text.GetLength());
}

TEST(IconsTest, PointCountsOfTheTable) {
  const KL_INT32 expected[PWL_ICON_COUNT] = {16, 26, 30, 13, 59, 4,  28, 28, 17, 12, 10,
                                             5,  11, 8,  8,  20, 33, 24, 12, 35, 31, 25};
  KL_INT32 total = 0;
  for (KL_INT32 icon = 0; icon < PWL_ICON_COUNT; ++icon) {
    KL_INT32 count = -1;
    const PWL_PathPoint* points = PWL_GetIconPoints(icon, count);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(count, expected[icon]) << icon;
    EXPECT_EQ(points[0].kind, PWL_PATH_MOVETO) << icon;
    total += count;
  }
  EXPECT_EQ(total, 455);
  for (KL_INT32 icon : {-1, 22, 1000}) {
    KL_INT32 count = 5;
    EXPECT_EQ(PWL_GetIconPoints(icon, count), nullptr);
    EXPECT_EQ(count, 0);
  }
}

// The committed table is the generator's output for the committed paths.
TEST(IconsTest, TableIsGeneratedFromThePaths) {
  const std::string tools = PAGORY_TEST_DATA "/../../tools";
  const std::string out = ::testing::TempDir() + std::to_string(::getpid()) + "_pwl_icontable.cpp";
  const std::string command =
      "python3 " + tools + "/make_icon_table.py " + tools + "/icon_paths.txt " + out + " 2>&1";
  if (system("command -v python3 >/dev/null") != 0) GTEST_SKIP() << "python3 is missing";
  ASSERT_EQ(system(command.c_str()), 0);
  std::ifstream generated(out), committed(PAGORY_TEST_DATA "/../../pwl_icontable.cpp");
  const std::string a((std::istreambuf_iterator<char>(generated)), {});
  const std::string b((std::istreambuf_iterator<char>(committed)), {});
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST(IconsTest, InsertCaretInATwentyBox) {
  PWL_PathPoint points[4];
  KL_INT32 count = 0;
  ASSERT_TRUE(PWL_GetIconPath(PWL_ICON_INSERT, CKL_FloatRect(0, 20, 0, 20), points, 4, count));
  ASSERT_EQ(count, 4);
  const float expected[4][2] = {{2, 2}, {10, 17.3333f}, {18, 2}, {2, 2}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(points[i].x, expected[i][0], 1e-3) << i;
    EXPECT_NEAR(points[i].y, expected[i][1], 1e-3) << i;
  }
  EXPECT_EQ(S(PWL_GetPathAppStream(points, 4)), "2 2 m\n10 17.334 l\n18 2 l\n2 2 l\n");
}

TEST(IconsTest, ShapesOfTheTable) {
  // The cross is symmetric about both diagonals of a square box.
  KL_INT32 count = 0;
  const PWL_PathPoint* cross = PWL_GetIconPoints(PWL_ICON_CROSS, count);
  for (KL_INT32 i = 0; i < count; ++i) {
    bool mirrored = false, flipped = false;
    for (KL_INT32 j = 0; j < count; ++j) {
      mirrored = mirrored || (std::abs(cross[j].x - cross[i].y) < 1e-4f &&
                              std::abs(cross[j].y - cross[i].x) < 1e-4f);
      flipped = flipped || (std::abs(cross[j].x - (1 - cross[i].y)) < 1e-4f &&
                            std::abs(cross[j].y - (1 - cross[i].x)) < 1e-4f);
    }
    EXPECT_TRUE(mirrored && flipped) << i;
  }
  // The tick starts and ends at (0.28, 0.52) after eight curves.
  const PWL_PathPoint* tick = PWL_GetIconPoints(PWL_ICON_TICK, count);
  EXPECT_FLOAT_EQ(tick[0].x, 0.28f);
  EXPECT_FLOAT_EQ(tick[count - 1].y, 0.52f);
  for (KL_INT32 i = 1; i < count; ++i) EXPECT_EQ(tick[i].kind, PWL_PATH_BEZIERTO);
  // A box that is not square stretches each axis by its own size.
  PWL_PathPoint points[4];
  ASSERT_TRUE(PWL_GetIconPath(PWL_ICON_INSERT, CKL_FloatRect(0, 40, 0, 20), points, 4, count));
  EXPECT_NEAR(points[1].x, 20, 1e-4);
  EXPECT_NEAR(points[1].y, 17.3334, 1e-3);
  EXPECT_FALSE(PWL_GetIconPath(PWL_ICON_INSERT, CKL_FloatRect(0, 40, 0, 20), points, 3, count));
}

TEST(IconsTest, BuildPathDataAndDraw) {
  const PWL_PathPoint points[] = {
      {0, 0, PWL_PATH_MOVETO}, {1, 1, PWL_PATH_LINETO}, {2, 2, 9}, {3, 3, PWL_PATH_BEZIERTO}};
  CKL_PathData path;
  PWL_BuildPathData(path, points, 4);
  ASSERT_EQ(path.GetPointCount(), 4);
  EXPECT_EQ(path.GetFlag(0) & KL_PT_TYPE, KL_PT_MOVETO);
  EXPECT_EQ(path.GetFlag(1) & KL_PT_TYPE, KL_PT_LINETO);
  EXPECT_EQ(path.GetFlag(3) & KL_PT_TYPE, KL_PT_BEZIERTO);

  const bool started = !KL_GetGraphicsModule();
  if (started) {
    ASSERT_TRUE(KL_InitGraphicsEngine());
  }
  {
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Create(20, 20, KL_DIB_Argb, 0, nullptr));
    device.FillRect(KL_RECT{0, 0, 20, 20}, 0xFFFFFFFF);
    const CKL_Matrix flip(1, 0, 0, -1, 0, 20);
    const CPWL_Color blue(PWL_COLORTYPE_RGB, 0, 0, 1);
    PWL_DrawIcon(&device, &flip, 22, CKL_FloatRect(0, 20, 0, 20), blue, CPWL_Color(), 255);
    EXPECT_EQ(device.GetBitmap()->GetPixel(10, 12), 0xFFFFFFFFu) << "unknown icons draw nothing";
    PWL_DrawIcon(&device, &flip, PWL_ICON_INSERT, CKL_FloatRect(0, 20, 0, 20), blue, CPWL_Color(),
                 255);
    EXPECT_EQ(device.GetBitmap()->GetPixel(10, 12), 0xFF0000FFu) << "inside the caret";
    EXPECT_EQ(device.GetBitmap()->GetPixel(2, 5), 0xFFFFFFFFu) << "outside the caret";
  }
  if (started) KL_DestroyGraphicsEngine();
}

}  // namespace

}  // namespace icons_test
