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

// A test's session with the system controls, where Place puts a parent
// and the slider.
class CustomSlider : public ::testing::Test {
 protected:
  CustomSlider() { plat::RegisterSystemControls(); }

  // Shows parent at (0, 0)-(300, 120) and the slider, ranged 0 to 100, in
  // it at (10, 10)-(210, 40); called through ASSERT_NO_FATAL_FAILURE.
  void Place(FwWnd& parent, CReader_CustomSlider& slider) {
    ASSERT_TRUE(parent.CreateEx(0, FwDefaultWindowClass(), u"Picture", WS_POPUP | WS_VISIBLE,
                                RECT{0, 0, 300, 120}, nullptr, 0));
    ui.RunUntilIdle();
    ASSERT_TRUE(slider.Create(TBS_HORZ | TBS_NOTICKS | WS_CHILD | WS_VISIBLE, RECT{10, 10, 210, 40},
                              &parent, 7));
    slider.SetRange(0, 100, TRUE);
  }

  plat::test::UiSession ui;
  plat::test::TestApp fwapp;
};

TEST_F(CustomSlider, ShowsTheParentsPictureBehindTheChannel) {
  PictureWnd parent;
  CReader_CustomSlider slider;
  ASSERT_NO_FATAL_FAILURE(Place(parent, slider));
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

constexpr COLORREF kGrey = RGB(128, 128, 128);

// A picture parent that gives its trackbars a ground of upright white and
// grey stripes, four pixels each, through WM_CTLCOLORSTATIC.
class StripedGroundWnd : public PictureWnd {
 public:
  ~StripedGroundWnd() override {
    if (brush_) ::DeleteObject(brush_);
    if (pattern_) ::DeleteObject(pattern_);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CTLCOLORSTATIC) {
      if (!brush_) {
        HDC screen = ::GetDC(nullptr);
        pattern_ = ::CreateCompatibleBitmap(screen, 8, 8);
        HDC dc = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(dc, pattern_);
        HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
        HBRUSH grey = ::CreateSolidBrush(kGrey);
        RECT left{0, 0, 4, 8}, right{4, 0, 8, 8};
        ::FillRect(dc, &left, white);
        ::FillRect(dc, &right, grey);
        ::DeleteObject(white);
        ::DeleteObject(grey);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::ReleaseDC(nullptr, screen);
        brush_ = ::CreatePatternBrush(pattern_);
      }
      return reinterpret_cast<LRESULT>(brush_);
    }
    return PictureWnd::WindowProc(message, wParam, lParam);
  }

 private:
  HBITMAP pattern_ = nullptr;
  HBRUSH brush_ = nullptr;
};

TEST_F(CustomSlider, KeepsTheGroundsWhiteAndShowsThePictureWhereItIsGrey) {
  StripedGroundWnd parent;
  CReader_CustomSlider slider;
  ASSERT_NO_FATAL_FAILURE(Place(parent, slider));
  ::InvalidateRect(slider.m_hWnd, nullptr, TRUE);
  ui.RunUntilIdle();
  ASSERT_TRUE(slider.HasBackground());
  auto check_row = [&](int from, int to) {
    int white = 0, picture = 0;
    for (int x = from; x < to; ++x) {
      const COLORREF pixel = ui.Pixel(slider.m_hWnd, POINT{x, 2});
      if (x % 8 < 4) {
        EXPECT_EQ(pixel, RGB(255, 255, 255)) << x;
        ++white;
      } else {
        EXPECT_EQ(pixel, PictureAt(x + 10)) << x;
        ++picture;
      }
    }
    return white > 0 && picture > 0;
  };
  EXPECT_TRUE(check_row(40, 198));
  // The thumb moves away; the same saved picture shows where it was.
  slider.SetPos(80);
  ::InvalidateRect(slider.m_hWnd, nullptr, TRUE);
  ui.RunUntilIdle();
  EXPECT_TRUE(check_row(2, 100));
  parent.DestroyWindow();
  ui.RunUntilIdle();
}

}  // namespace creader_customslider_test
