// The caret and the scroll bar over the test host.
#include <gtest/gtest.h>

#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "widgets/cpwl_caret.h"
#include "widgets/cpwl_scrollbar.h"
#include "widgets/tests/pwl_test_host.h"

namespace {

// Records the positions the scroll bar asks its owner to scroll to.
class Owner : public CPWL_Wnd {
 public:
  void OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) override {
    CPWL_Wnd::OnNotify(child, message, w, l);
    if (message == PWL_NOTIFY_SCROLLWINDOW) scrolled.push_back(*reinterpret_cast<KL_FLOAT*>(l));
  }
  std::vector<KL_FLOAT> scrolled;
};

class WidgetTest : public ::testing::Test {
 protected:
  CPWL_CreateParam Param(const CKL_FloatRect& rect, KL_DWORD style) {
    CPWL_CreateParam param;
    param.rect = rect;
    param.system_handle = &host_;
    param.attached_window = &window_;
    param.style = style;
    return param;
  }
  void StartEngine() {
    started_ = !KL_GetGraphicsModule();
    if (started_) {
      ASSERT_TRUE(KL_InitGraphicsEngine());
    }
  }
  void TearDown() override {
    if (started_) KL_DestroyGraphicsEngine();
  }
  pwl_test::TestHost host_;
  int window_ = 0;
  bool started_ = false;
};

TEST_F(WidgetTest, CaretShowsMovesBlinksAndHides) {
  CPWL_Caret caret;
  caret.Create(Param(CKL_FloatRect(0, 100, 0, 100), 0));
  caret.SetClipRect(CKL_FloatRect());
  caret.SetCaret(true, {10, 20}, {10, 10});
  EXPECT_TRUE(caret.IsVisible());
  EXPECT_TRUE(caret.IsFlashing());
  EXPECT_EQ(host_.RunningTimers(), 1u);
  const size_t repaints = host_.invalidated.size();
  caret.SetCaret(true, {10, 20}, {10, 10});
  EXPECT_EQ(host_.invalidated.size(), repaints) << "the same points repaint nothing";
  host_.Tick(host_.LastTimerId());
  EXPECT_FALSE(caret.IsFlashing());
  host_.Tick(host_.LastTimerId());
  EXPECT_TRUE(caret.IsFlashing());
  EXPECT_FLOAT_EQ(caret.GetCaretRect().right, 10.4f);
  caret.SetCaret(false, {10, 20}, {10, 10});
  EXPECT_FALSE(caret.IsVisible());
  EXPECT_EQ(host_.RunningTimers(), 0u);
  caret.SetVisible(true);
  EXPECT_FALSE(caret.IsVisible()) << "only SetCaret shows the caret";
  caret.Destroy();
}

TEST_F(WidgetTest, CaretDrawsAtFootXAndNotOutsideItsClip) {
  StartEngine();
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Create(40, 40, KL_DIB_Rgb32, 0, nullptr));
  device.FillRect(KL_RECT{0, 0, 40, 40}, 0xFFFFFFFF);
  const CKL_Matrix flip(1, 0, 0, -1, 0, 40);
  CPWL_Caret caret;
  caret.Create(Param(CKL_FloatRect(0, 40, 0, 40), 0));
  caret.SetCaret(true, {25, 30}, {20, 10});  // slanted: drawn upright at foot x
  caret.SetClipRect(CKL_FloatRect());
  caret.DrawAppearance(&device, &flip);
  auto dark = [&](int x, int y) { return (device.GetBitmap()->GetPixel(x, y) & 0xFF) < 128; };
  EXPECT_TRUE(dark(20, 20));
  EXPECT_FALSE(dark(24, 20));
  device.FillRect(KL_RECT{0, 0, 40, 40}, 0xFFFFFFFF);
  caret.SetClipRect(CKL_FloatRect(30, 40, 0, 40));
  caret.DrawAppearance(&device, &flip);
  bool any = false;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) any = any || dark(x, y);
  EXPECT_FALSE(any);
  caret.Destroy();
}

TEST_F(WidgetTest, ScrollBarLayout) {
  CPWL_ScrollBar bar;
  bar.Create(Param(CKL_FloatRect(0, 12, 0, 20), PWL_STYLE_VISIBLE));
  const CKL_FloatRect up = bar.GetButton(PWL_SBBUTTON_UP)->GetWindowRect();
  EXPECT_FLOAT_EQ(up.top - up.bottom, 8);
  EXPECT_FLOAT_EQ(up.top, 20);
  bar.Move(CKL_FloatRect(0, 12, 0, 100), true, false);
  EXPECT_FLOAT_EQ(bar.GetButton(PWL_SBBUTTON_DOWN)->GetWindowRect().top, 9);
  bar.Move(CKL_FloatRect(0, 12, 0, 4), true, false);
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_EQ(bar.GetScrollBarWidth(), 0);
  bar.Destroy();
}

TEST_F(WidgetTest, ScrollBarModelAndMessages) {
  Owner owner;
  owner.Create(Param(CKL_FloatRect(0, 100, 0, 100), PWL_STYLE_VISIBLE));
  CPWL_ScrollBar* bar = new CPWL_ScrollBar(1);
  CPWL_CreateParam param = Param(CKL_FloatRect(88, 100, 0, 100), PWL_STYLE_VISIBLE);
  param.parent = &owner;
  param.input_route = owner.GetCreateParam().input_route;
  bar->Create(param);
  const CKL_FloatRect area = bar->GetThumbArea();
  CPWL_ScrollInfo info{0, 100, 100, 10, 1};
  bar->OnNotify(&owner, PWL_NOTIFY_SETSCROLLINFO, 1, reinterpret_cast<KL_INTPTR>(&info));
  EXPECT_EQ(bar->GetScrollData().range_max, 0);
  CKL_FloatRect thumb = bar->GetButton(PWL_SBBUTTON_THUMB)->GetWindowRect();
  EXPECT_FLOAT_EQ(thumb.top - thumb.bottom, area.top - area.bottom) << "a full thumb";
  info = {0, 200, 100, 10, 1};
  bar->OnNotify(&owner, PWL_NOTIFY_SETSCROLLINFO, 1, reinterpret_cast<KL_INTPTR>(&info));
  EXPECT_EQ(bar->GetScrollData().range_max, 100);
  thumb = bar->GetButton(PWL_SBBUTTON_THUMB)->GetWindowRect();
  EXPECT_NEAR(thumb.top - thumb.bottom, (area.top - area.bottom) / 2, 1e-4);
  const size_t repaints = host_.invalidated.size();
  bar->OnNotify(&owner, PWL_NOTIFY_SETSCROLLINFO, 1, reinterpret_cast<KL_INTPTR>(&info));
  EXPECT_EQ(host_.invalidated.size(), repaints) << "the same record changes nothing";

  KL_FLOAT position = 150;  // content coordinates: 50 below the top
  bar->OnNotify(&owner, PWL_NOTIFY_SETSCROLLPOS, 1, reinterpret_cast<KL_INTPTR>(&position));
  EXPECT_FLOAT_EQ(bar->GetScrollData().position, 50);
  position = 200;
  bar->OnNotify(&owner, PWL_NOTIFY_SETSCROLLPOS, 1, reinterpret_cast<KL_INTPTR>(&position));
  EXPECT_FLOAT_EQ(bar->GetButton(PWL_SBBUTTON_THUMB)->GetWindowRect().top, area.top);
  EXPECT_TRUE(owner.scrolled.empty()) << "message 3 is not echoed";

  // The up button at position 0 still notifies once; its repeats nothing.
  CPWL_SBButton* up = bar->GetButton(PWL_SBBUTTON_UP);
  const CKL_PointF in_up{94, 95};
  bar->OnNotify(up, PWL_NOTIFY_LBUTTONDOWN, 0, reinterpret_cast<KL_INTPTR>(&in_up));
  EXPECT_EQ(owner.scrolled.size(), 1u);
  host_.Tick(host_.LastTimerId());
  EXPECT_EQ(owner.scrolled.size(), 1u);
  bar->OnLButtonUp(in_up);
  EXPECT_EQ(host_.RunningTimers(), 0u);

  // A click between the up button and the thumb after scrolling down.
  position = 100;  // the bottom of the content
  bar->OnNotify(&owner, PWL_NOTIFY_SETSCROLLPOS, 1, reinterpret_cast<KL_INTPTR>(&position));
  ASSERT_FLOAT_EQ(bar->GetScrollData().position, 100);
  owner.scrolled.clear();
  bar->OnLButtonDown({94, 88});
  EXPECT_FLOAT_EQ(bar->GetScrollData().position, 90) << "one big step up";
  ASSERT_EQ(owner.scrolled.size(), 1u);
  EXPECT_FLOAT_EQ(owner.scrolled[0], 110);
  EXPECT_EQ(bar->GetTransparency(), 255);
  bar->OnLButtonUp({94, 88});

  // Dragging the thumb: under 1 unit nothing, beyond the track the bound.
  CPWL_SBButton* thumb_button = bar->GetButton(PWL_SBBUTTON_THUMB);
  const CKL_FloatRect t = thumb_button->GetWindowRect();
  const CKL_PointF press{94, (t.top + t.bottom) / 2};
  bar->OnNotify(thumb_button, PWL_NOTIFY_LBUTTONDOWN, 0, reinterpret_cast<KL_INTPTR>(&press));
  owner.scrolled.clear();
  const CKL_PointF tiny{94, press.y + 0.5f};
  bar->OnNotify(thumb_button, PWL_NOTIFY_MOUSEMOVE, 0, reinterpret_cast<KL_INTPTR>(&tiny));
  EXPECT_TRUE(owner.scrolled.empty());
  const CKL_PointF far{94, press.y - 500};
  bar->OnNotify(thumb_button, PWL_NOTIFY_MOUSEMOVE, 0, reinterpret_cast<KL_INTPTR>(&far));
  EXPECT_FLOAT_EQ(bar->GetScrollData().position, 100);
  bar->OnNotify(thumb_button, PWL_NOTIFY_LBUTTONUP, 0, reinterpret_cast<KL_INTPTR>(&far));
  owner.Destroy();
}

}  // namespace

namespace {

TEST_F(WidgetTest, ThumbLinesCarryTheirGreyLevels) {
  StartEngine();
  CPWL_ScrollBar bar;
  CPWL_CreateParam param = Param(CKL_FloatRect(0, 12, 0, 100), PWL_STYLE_VISIBLE);
  param.background_color = CPWL_Color(PWL_COLORTYPE_GRAY, 1);
  bar.Create(param);
  CPWL_ScrollInfo info{0, 200, 100, 10, 1};
  bar.OnNotify(nullptr, PWL_NOTIFY_SETSCROLLINFO, 1, reinterpret_cast<KL_INTPTR>(&info));
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Create(12, 100, KL_DIB_Rgb32, 0, nullptr));
  device.FillRect(KL_RECT{0, 0, 12, 100}, 0xFFFFFFFF);
  const CKL_Matrix flip(1, 0, 0, -1, 0, 100);
  bar.DrawAppearance(&device, &flip);
  const CKL_FloatRect thumb = bar.GetButton(PWL_SBBUTTON_THUMB)->GetWindowRect();
  // A row of the thumb away from its grip and outline.
  const int row = 100 - static_cast<int>(thumb.top - 3);
  const int levels[10] = {210, 220, 240, 240, 210, 180, 150, 150, 180, 210};
  for (int i = 0; i < 10; ++i) {
    const KL_UINT32 pixel = device.GetBitmap()->GetPixel(static_cast<int>(thumb.left) + 1 + i, row);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), levels[i], 2) << i;
  }
  // The up button's gradient runs from dark at the bottom to light at the top.
  const CKL_FloatRect up = bar.GetButton(PWL_SBBUTTON_UP)->GetWindowRect();
  const KL_UINT32 low = device.GetBitmap()->GetPixel(1, 100 - static_cast<int>(up.bottom) - 2);
  const KL_UINT32 high = device.GetBitmap()->GetPixel(1, 100 - static_cast<int>(up.top) + 2);
  EXPECT_LT(low & 0xFF, high & 0xFF);
  bar.Destroy();
}

}  // namespace

namespace {

TEST_F(WidgetTest, ButtonArrowsFillTheirPolygons) {
  StartEngine();
  CPWL_ScrollBar bar;
  CPWL_CreateParam param = Param(CKL_FloatRect(0, 12, 0, 100), PWL_STYLE_VISIBLE);
  param.background_color = CPWL_Color(PWL_COLORTYPE_GRAY, 1);
  bar.Create(param);
  const CKL_FloatRect up = bar.GetButton(PWL_SBBUTTON_UP)->GetWindowRect();
  // The chevron's apex column is x0 + 4.5 = left + 6, where it spans
  // bottom + 5 .. bottom + 6.
  const CKL_PointF inside{up.left + 6, up.bottom + 5.5f};
  const CKL_PointF outside{up.left + 6, up.bottom + 4};
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    bar.EnableWindow(enabled);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Create(48, 400, KL_DIB_Rgb32, 0, nullptr));
    device.FillRect(KL_RECT{0, 0, 48, 400}, 0xFFFFFFFF);
    const CKL_Matrix scale(4, 0, 0, -4, 0, 400);
    bar.DrawAppearance(&device, &scale);
    auto gray = [&](const CKL_PointF& p) {
      return static_cast<int>(
          device.GetBitmap()->GetPixel(static_cast<int>(p.x * 4), static_cast<int>(400 - p.y * 4)) &
          0xFF);
    };
    if (enabled) {
      EXPECT_GT(gray(inside), 250) << "a white arrow";
      EXPECT_LT(gray(outside), 240) << "over the grey gradient";
    } else {
      EXPECT_NEAR(gray(inside), 127, 3) << "a grey arrow";
      EXPECT_GT(gray(outside), 250) << "over white";
    }
  }
  bar.Destroy();
}

}  // namespace
