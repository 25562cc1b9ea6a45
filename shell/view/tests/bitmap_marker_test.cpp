// The middle-button marker: its hit test and the bitmap drawn with white
// showing the window's content through.
#include <gtest/gtest.h>

#include "app/chrome/views/creader_bitmapmarker.h"
#include "app/core/resources/reader_resources.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace bitmap_marker_test {
namespace {

constexpr COLORREF kPage = RGB(30, 160, 90);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class BitmapMarkerTest : public testing::Test {
 protected:
  void SetUp() override { Reader_RegisterProgramResources(); }

  plat::test::UiSession ui;
  plat::test::TestApp app;
};

TEST_F(BitmapMarkerTest, HitsInsideWithTheRightAndBottomEdgesOutside) {
  CReader_BitmapMarker marker;
  EXPECT_FALSE(marker.HitTest(POINT{0, 0})) << "an unset marker hits nothing";
  marker.Set(KL_RECT{100, 100, 130, 130}, 7);
  EXPECT_EQ(marker.GetValue(), 7);
  const struct {
    POINT point;
    bool hit;
  } cases[] = {
      {{100, 100}, true},  {{129, 129}, true},  {{115, 100}, true}, {{130, 130}, false},
      {{130, 115}, false}, {{115, 130}, false}, {{99, 115}, false}, {{115, 99}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(marker.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
  }
  marker.Clear();
  EXPECT_FALSE(marker.HitTest(POINT{115, 115}));
  EXPECT_EQ(marker.GetState(), 0);
}

TEST_F(BitmapMarkerTest, DrawsTheBitmapWithItsWhitePixelsShowingTheContentBeneath) {
  // The bitmap as the resource holds it, for comparison.
  HDC reference = CreateCompatibleDC(nullptr);
  HBITMAP symbol =
      LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(CReader_BitmapMarker::kBitmapId));
  ASSERT_NE(symbol, nullptr);
  BITMAP info{};
  GetObjectW(symbol, sizeof(info), &info);
  EXPECT_EQ(info.bmWidth, CReader_BitmapMarker::kSize);
  EXPECT_EQ(info.bmHeight, CReader_BitmapMarker::kSize);
  HGDIOBJ old_reference = SelectObject(reference, symbol);

  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 80, 80);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old_canvas = SelectObject(target, canvas);
  HBRUSH page = CreateSolidBrush(kPage);
  RECT all{0, 0, 80, 80};
  FillRect(target, &all, page);
  DeleteObject(page);

  CReader_BitmapMarker marker;
  marker.Draw(target);  // empty: nothing
  EXPECT_EQ(GetPixel(target, 20, 20), kPage);
  marker.Set(KL_RECT{20, 25, 50, 55}, 0);
  marker.Draw(target);

  int see_through = 0, drawn = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool inside = x >= 20 && x < 50 && y >= 25 && y < 55;
      const COLORREF source = inside ? GetPixel(reference, x - 20, y - 25) : kWhite;
      const COLORREF expected = source == kWhite ? kPage : source;
      ASSERT_EQ(GetPixel(target, x, y), expected) << x << "," << y;
      if (inside) (source == kWhite ? see_through : drawn)++;
    }
  }
  // The symbol has both kinds of pixels, so the check above means something.
  EXPECT_GT(see_through, 50);
  EXPECT_GT(drawn, 200);

  SelectObject(target, old_canvas);
  DeleteObject(canvas);
  DeleteDC(target);
  SelectObject(reference, old_reference);
  DeleteObject(symbol);
  DeleteDC(reference);
}

}  // namespace
}  // namespace bitmap_marker_test
