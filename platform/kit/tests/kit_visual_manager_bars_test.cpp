// The plain look's operations for toolbar controls, push buttons and the
// status bar, drawn into a memory DC: the edit frame of the flat edit
// option against the sunk one, the combo's drop arrow, the slider's thumb
// states, the push-button border and face, and the tooltip fill.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_toolbar_combo_box_button.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win_system.h"

namespace kit_visual_manager_bars_test {
namespace {

// Draws into a 40 x 30 white bitmap and answers the colour at each probe.
class Canvas {
 public:
  Canvas() {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, 40, 30);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, 40, 30};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

TEST(KitPlainLookBars, EditComboSliderPushButtonAndTooltipPixels) {
  plat::test::UiSession ui;
  KitVisualManager* look = KitVisualManager::GetInstance();
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                 highlight = GetSysColor(COLOR_HIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
  const RECT box{5, 5, 35, 25};
  struct Case {
    const char* name;
    std::function<void(HDC)> draw;
    POINT probe;
    COLORREF expected;
  };
  const Case cases[] = {
      {"sunk edit frame, top",
       [&](HDC dc) { look->OnDrawEditBorder(dc, box, FALSE, FALSE, nullptr); },
       {20, 5},
       shadow},
      {"sunk edit frame, bottom",
       [&](HDC dc) { look->OnDrawEditBorder(dc, box, FALSE, FALSE, nullptr); },
       {20, 24},
       light},
      {"flat edit frame, bottom",
       [&](HDC dc) {
         KitToolbarComboBoxButton::SetFlatMode(TRUE);
         look->OnDrawEditBorder(dc, box, FALSE, FALSE, nullptr);
         KitToolbarComboBoxButton::SetFlatMode(FALSE);
       },
       {20, 24},
       shadow},
      {"flat edit frame, hot",
       [&](HDC dc) {
         KitToolbarComboBoxButton::SetFlatMode(TRUE);
         look->OnDrawEditBorder(dc, box, FALSE, TRUE, nullptr);
         KitToolbarComboBoxButton::SetFlatMode(FALSE);
       },
       {5, 15},
       highlight},
      {"drop button arrow",
       [&](HDC dc) { look->OnDrawComboDropButton(dc, box, FALSE, FALSE, FALSE, nullptr); },
       {20, 15},
       GetSysColor(COLOR_BTNTEXT)},
      {"drop button face",
       [&](HDC dc) { look->OnDrawComboDropButton(dc, box, FALSE, FALSE, FALSE, nullptr); },
       {7, 7},
       face},
      {"thumb, plain edge",
       [&](HDC dc) { look->OnDrawRibbonSliderThumb(dc, nullptr, box, FALSE, FALSE, FALSE); },
       {5, 15},
       shadow},
      {"thumb, hot edge",
       [&](HDC dc) { look->OnDrawRibbonSliderThumb(dc, nullptr, box, TRUE, FALSE, FALSE); },
       {5, 15},
       highlight},
      {"push button border, pressed",
       [&](HDC dc) { look->OnDrawPushButtonBorder(dc, box, nullptr, ODS_SELECTED); },
       {5, 5},
       highlight},
      {"push button border, plain",
       [&](HDC dc) { look->OnDrawPushButtonBorder(dc, box, nullptr, 0); },
       {5, 5},
       shadow},
      {"tooltip fill",
       [&](HDC dc) { look->OnFillToolTip(dc, nullptr, box); },
       {20, 15},
       GetSysColor(COLOR_INFOBK)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas;
    c.draw(canvas.dc());
    EXPECT_EQ(canvas.At(c.probe.x, c.probe.y), c.expected);
  }
  // The push-button face answers the text colour it wants.
  Canvas canvas;
  COLORREF text = 0;
  EXPECT_TRUE(look->OnDrawPushButtonBackground(canvas.dc(), box, nullptr, ODS_DISABLED, text));
  EXPECT_EQ(text, GetSysColor(COLOR_GRAYTEXT));
  EXPECT_EQ(canvas.At(20, 15), face);
  KitTooltipParams params;
  EXPECT_FALSE(look->GetToolTipParams(params, 1));
}

}  // namespace
}  // namespace kit_visual_manager_bars_test
