// The see-through slider: the parent's picture shows around the channel,
// where a plain slider paints its face, and moving the thumb paints over
// the same saved picture.
#include "app/chrome/controls/creader_customslider.h"

#include <gtest/gtest.h>

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"

namespace creader_customslider_test {

constexpr COLORREF kPicture = RGB(0, 200, 0);
constexpr COLORREF kStripe = RGB(40, 40, 220);
constexpr int kStripeWidth = 7;

// The parent's picture at a point of its client area: upright stripes.
COLORREF PictureAt(int x) { return (x / kStripeWidth) % 2 ? kStripe : kPicture; }

// A dialog-like parent painted with a striped picture.
class PictureWnd : public FwWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) return TRUE;
    if (message == WM_PAINT) {
      PAINTSTRUCT paint{};
      HDC dc = ::BeginPaint(m_hWnd, &paint);
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      HBRUSH brush = ::CreateSolidBrush(kPicture);
      HBRUSH stripe = ::CreateSolidBrush(kStripe);
      ::FillRect(dc, &client, brush);
      for (int x = kStripeWidth; x < client.right; x += 2 * kStripeWidth) {
        RECT band{x, 0, x + kStripeWidth, client.bottom};
        ::FillRect(dc, &band, stripe);
      }
      ::DeleteObject(stripe);
      ::DeleteObject(brush);
      ::EndPaint(m_hWnd, &paint);
      return 0;
    }
    return FwWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(CustomSlider, ShowsTheParentsPictureBehindTheChannel) {
  plat::test::UiSession ui;
  plat::test::TestApp fwapp;
  plat::RegisterSystemControls();
  PictureWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, FwDefaultWindowClass(), u"Picture", WS_POPUP | WS_VISIBLE,
                              RECT{0, 0, 300, 120}, nullptr, 0));
  ui.RunUntilIdle();
  CReader_CustomSlider slider;
  ASSERT_TRUE(slider.Create(TBS_HORZ | TBS_NOTICKS | WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 40},
                            &parent, 7));
  slider.SetRange(0, 100, TRUE);
  FwSliderCtrl plain;
  ASSERT_TRUE(plain.Create(TBS_HORZ | TBS_NOTICKS | WS_CHILD | WS_VISIBLE, RECT{10, 60, 210, 90},
                           &parent, 8));
  plain.SetRange(0, 100, TRUE);
  ::InvalidateRect(slider.m_hWnd, nullptr, TRUE);
  ::InvalidateRect(plain.m_hWnd, nullptr, TRUE);
  ui.RunUntilIdle();
  EXPECT_TRUE(slider.HasBackground());
  // Along the top row, off the channel line and away from the thumb at
  // the left end, the parent's stripes show where they lie behind the
  // control (at x + 10); the plain slider hides them.
  auto shows_picture = [&](HWND control, int from, int to) {
    for (int x = from; x < to; ++x)
      if (ui.Pixel(control, POINT{x, 2}) != PictureAt(x + 10)) return false;
    return true;
  };
  EXPECT_TRUE(shows_picture(slider.m_hWnd, 40, 198));
  EXPECT_FALSE(shows_picture(plain.m_hWnd, 40, 198));

  RECT thumb{};
  slider.GetThumbRect(&thumb);
  const POINT under_thumb{(thumb.left + thumb.right) / 2, thumb.top + 1};
  const COLORREF thumb_face = ui.Pixel(slider.m_hWnd, under_thumb);
  EXPECT_NE(thumb_face, PictureAt(under_thumb.x + 10));
  slider.SetPos(80);
  ::InvalidateRect(slider.m_hWnd, nullptr, TRUE);
  ui.RunUntilIdle();
  // Where the thumb was, the same picture is back.
  EXPECT_EQ(ui.Pixel(slider.m_hWnd, under_thumb), PictureAt(under_thumb.x + 10));
  EXPECT_TRUE(shows_picture(slider.m_hWnd, 2, 100));
  parent.DestroyWindow();
  ui.RunUntilIdle();
}

}  // namespace creader_customslider_test
