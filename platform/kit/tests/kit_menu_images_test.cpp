// The menu glyphs: the built-in table from the kit's pack, drawing in the
// colour variants, and replacement by a program's bitmap (malformed ones
// leave the glyphs alone).
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_menu_images.h"
#include "platform/testing/ui_session.h"

namespace kit_menu_images_test {
namespace {

// A strip of `glyphs` cells of 9 x 9: magenta, with a solid square in the
// middle of every cell whose number is odd.
HBITMAP MakeStrip(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0x00FF00FF);
  for (int y = 3; y < 6 && y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x / 9) % 2 == 1 && x % 9 >= 3 && x % 9 < 6) pixels[y * width + x] = 0;
  return CreateBitmap(width, height, 1, 32, pixels.data());
}

// First in the file: the strip must be loaded before anything has read
// the built-in table, as a look does at start.
TEST(KitMenuImages, StripOfEveryGlyphLoadedFirstIsNotOverwrittenByTheBuiltInOnes) {
  plat::test::UiSession ui;
  HBITMAP strip = MakeStrip(KitMenuImages::kCount * 9, 9);
  ASSERT_TRUE(KitMenuImages::Load(strip));
  DeleteObject(strip);
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kCheck, 7, 1), 0) << pass;
    EXPECT_EQ(KitMenuImages::Ink(1, 4, 4), 255) << pass;
    EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kCount - 1, 4, 4), 0) << pass;
  }
  EXPECT_TRUE(KitMenuImages::IsCustom());
  ASSERT_TRUE(KitMenuImages::Reset());
  EXPECT_GT(KitMenuImages::Ink(KitMenuImages::kCheck, 7, 1), 0);
}

TEST(KitMenuImages, BuiltInGlyphsDrawInEachColour) {
  plat::test::UiSession ui;
  ASSERT_TRUE(KitMenuImages::Reset());
  EXPECT_FALSE(KitMenuImages::IsCustom());
  // The arrows the menu buttons draw point down (2) and right (12); the
  // scroll glyphs up (13) and down (24).
  EXPECT_GT(KitMenuImages::Ink(KitMenuImages::kArrowDown, 4, 3 + 2), 0);
  EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kArrowDown, 1, 5), 0);
  EXPECT_GT(KitMenuImages::Ink(KitMenuImages::kSubMenuArrow, 2, 1), 0);
  EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kSubMenuArrow, 6, 1), 0);
  EXPECT_GT(KitMenuImages::Ink(KitMenuImages::kScrollUp, 4, 3), 0);
  EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kScrollUp, 2, 3), 0);
  EXPECT_GT(KitMenuImages::Ink(KitMenuImages::kScrollDown, 2, 3), 0);
  EXPECT_GT(KitMenuImages::Ink(KitMenuImages::kExpanded, 4, 4), 0);
  EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kExpanded, 4, 2), 0);
  EXPECT_GT(KitMenuImages::Ink(KitMenuImages::kCollapsed, 4, 2), 0);
  EXPECT_FALSE(KitMenuImages::Draw(nullptr, 37, RECT{0, 0, 9, 9}));

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 20, 20);
  HGDIOBJ old = SelectObject(dc, target);
  const struct {
    KitMenuImages::Color color;
    COLORREF rgb;
  } kCases[] = {{KitMenuImages::kGray, RGB(128, 128, 128)},
                {KitMenuImages::kDarkGray, RGB(72, 72, 72)},
                {KitMenuImages::kLightGray, RGB(192, 192, 192)},
                {KitMenuImages::kWhite, RGB(255, 255, 255)},
                {KitMenuImages::kBlack, RGB(0, 0, 0)}};
  for (const auto& c : kCases) {
    RECT all{0, 0, 20, 20};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &all, blue);
    DeleteObject(blue);
    // Centred in a 19 x 19 rectangle: the glyph's cell starts at (5, 5).
    ASSERT_TRUE(KitMenuImages::Draw(dc, KitMenuImages::kArrowUp, RECT{0, 0, 19, 19}, c.color));
    EXPECT_EQ(GetPixel(dc, 5 + 4, 5 + 2), c.rgb) << c.color;
    EXPECT_EQ(GetPixel(dc, 5 + 0, 5 + 2), RGB(0, 0, 255)) << c.color;
  }
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

TEST(KitMenuImages, ProgramBitmapReplacesGlyphsAndMalformedOnesAreRefused) {
  plat::test::UiSession ui;
  ASSERT_TRUE(KitMenuImages::Reset());
  const BYTE check_ink = KitMenuImages::Ink(KitMenuImages::kCheck, 7, 1);
  ASSERT_GT(check_ink, 0);
  const struct {
    int width, height;
  } kMalformed[] = {{37 * 9, 8}, {37 * 9 + 4, 9}, {4, 9}, {37 * 9, 10}};
  for (const auto& m : kMalformed) {
    HBITMAP strip = MakeStrip(m.width, m.height);
    EXPECT_FALSE(KitMenuImages::Load(strip)) << m.width << "x" << m.height;
    DeleteObject(strip);
  }
  EXPECT_FALSE(KitMenuImages::Load(nullptr));
  EXPECT_FALSE(KitMenuImages::IsCustom());
  EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kCheck, 7, 1), check_ink);

  // Four glyphs only: 0-3 replaced, the rest keep the built-in pictures.
  HBITMAP strip = MakeStrip(4 * 9, 9);
  ASSERT_TRUE(KitMenuImages::Load(strip));
  DeleteObject(strip);
  EXPECT_TRUE(KitMenuImages::IsCustom());
  EXPECT_EQ(KitMenuImages::Ink(0, 4, 4), 0);
  EXPECT_EQ(KitMenuImages::Ink(0, 7, 1), 0);
  EXPECT_EQ(KitMenuImages::Ink(1, 4, 4), 255);
  EXPECT_EQ(KitMenuImages::Ink(3, 4, 4), 255);
  EXPECT_GT(KitMenuImages::Ink(KitMenuImages::kScrollUp, 4, 3), 0);
  ASSERT_TRUE(KitMenuImages::Reset());
  EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kCheck, 7, 1), check_ink);
}

}  // namespace
}  // namespace kit_menu_images_test
