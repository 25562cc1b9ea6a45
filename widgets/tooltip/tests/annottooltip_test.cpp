// The annotation tooltip: its texts, its size and place inside the parent,
// the mouse moves that hide it, and its pixels.
#include "widgets/tooltip/creader_annottooltip.h"

#include <cstdlib>
#include <memory>

#include "gtest/gtest.h"
#include "pdf/page/tests/font_test_util.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace annottooltip_test {
namespace {

struct TooltipDestroy {
  void operator()(CReader_AnnotTooltip* tooltip) const { Reader_DestroyAnnotTooltip(tooltip); }
};
using TooltipPtr = std::unique_ptr<CReader_AnnotTooltip, TooltipDestroy>;

// The labels lay their text out in real fonts.
class AnnotTooltip : public font_test::FontSuite {};

struct TooltipSetup {
  TooltipSetup() {
    parent = ui.CreateTopLevel(u"Page", DefWindowProcW, RECT{0, 0, 400, 300});
    tooltip.reset(Reader_CreateAnnotTooltip(nullptr, parent));
  }
  ~TooltipSetup() {
    tooltip.reset();
    DestroyWindow(parent);
  }
  RECT Rect() {
    RECT r{};
    HWND tip = tooltip->GetWindow();
    GetWindowRect(tip, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  plat::test::UiSession ui;
  HWND parent = nullptr;
  TooltipPtr tooltip;
};

TEST_F(AnnotTooltip, TitleIsCutAt30AndContentsLoseTrailingBlanks) {
  TooltipSetup setup;
  setup.tooltip->SetTitle(u"abcdefghijklmnopqrstuvwxyz01234");  // 31 characters
  EXPECT_EQ(setup.tooltip->GetTitle(), u"abcdefghijklmnopqrstuvwxyz0123...");
  setup.tooltip->SetTitle(u"abcdefghijklmnopqrstuvwxyz0123");  // 30 stay whole
  EXPECT_EQ(setup.tooltip->GetTitle(), u"abcdefghijklmnopqrstuvwxyz0123");
  setup.tooltip->SetContents(u"Look here \t\r\n\v\f ");
  EXPECT_EQ(setup.tooltip->GetContents(), u"Look here");
  setup.tooltip->SetContents(u" \n");
  EXPECT_EQ(setup.tooltip->GetContents(), u"");
  ASSERT_TRUE(setup.tooltip->GetWindow());
  EXPECT_EQ(GetParent(setup.tooltip->GetWindow()), setup.parent);
  EXPECT_FALSE(IsWindowVisible(setup.tooltip->GetWindow()));
}

TEST_F(AnnotTooltip, SizeAndPlaceInsideTheParent) {
  TooltipSetup setup;
  // Nothing to show: it stays hidden.
  setup.tooltip->Show(1);
  EXPECT_FALSE(IsWindowVisible(setup.tooltip->GetWindow()));
  setup.tooltip->SetTitle(u"Alice");
  setup.tooltip->SetPosition(POINT{50, 60});
  setup.tooltip->Show(1);
  EXPECT_TRUE(IsWindowVisible(setup.tooltip->GetWindow()));
  RECT r = setup.Rect();
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.bottom - r.top, 26);  // an author alone
  EXPECT_GT(r.right - r.left, 12);
  // With contents it grows by the separator's 14 pixels and the text.
  setup.tooltip->SetContents(u"A longer text of the comment");
  setup.tooltip->Show(1);
  RECT both = setup.Rect();
  EXPECT_GT(both.bottom - both.top, 26 + 14);
  // Asked for at the lower-right corner: moved up and left to stay inside.
  setup.tooltip->SetPosition(POINT{390, 290});
  setup.tooltip->Show(1);
  RECT client{};
  GetClientRect(setup.parent, &client);
  RECT corner = setup.Rect();
  EXPECT_EQ(corner.right, client.right);
  EXPECT_EQ(corner.bottom, client.bottom);
  EXPECT_EQ(corner.right - corner.left, both.right - both.left);
  setup.tooltip->Show(0);
  EXPECT_FALSE(IsWindowVisible(setup.tooltip->GetWindow()));
}

TEST_F(AnnotTooltip, OnePixelMoveKeepsItTwoHideItAndAClickHidesIt) {
  TooltipSetup setup;
  setup.tooltip->SetTitle(u"Alice");
  setup.tooltip->SetContents(u"Hello");
  setup.tooltip->SetPosition(POINT{20, 20});
  setup.tooltip->Show(1);
  HWND tip = setup.tooltip->GetWindow();
  setup.ui.MoveTo(tip, POINT{10, 10});
  setup.ui.MoveTo(tip, POINT{11, 11});
  EXPECT_TRUE(IsWindowVisible(tip));
  RECT shown{};
  GetWindowRect(tip, &shown);
  MapWindowPoints(nullptr, setup.parent, reinterpret_cast<POINT*>(&shown), 2);
  setup.ui.MoveTo(tip, POINT{13, 11});
  EXPECT_FALSE(IsWindowVisible(tip));
  // The page is drawn again where the tip was.
  setup.ui.RunUntilIdle();
  EXPECT_EQ(setup.ui.Pixel(setup.parent, POINT{shown.left + 5, shown.top + 5}), RGB(255, 255, 255));
  setup.tooltip->Show(1);
  setup.ui.Click(tip, POINT{10, 10});
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(AnnotTooltip, PixelsShowTheBoxAndItsShadow) {
  TooltipSetup setup;
  setup.tooltip->SetTitle(u"Alice");
  setup.tooltip->SetContents(u"Hello");
  setup.tooltip->SetPosition(POINT{20, 20});
  setup.tooltip->Show(1);
  setup.ui.RunUntilIdle();
  HWND tip = setup.tooltip->GetWindow();
  RECT client{};
  GetClientRect(tip, &client);
  const int w = client.right;
  const int h = client.bottom;
  auto near = [](COLORREF c, int r, int g, int b) {
    return std::abs(GetRValue(c) - r) <= 2 && std::abs(GetGValue(c) - g) <= 2 &&
           std::abs(GetBValue(c) - b) <= 2;
  };
  // Inside the box, away from the text.
  const COLORREF box = setup.ui.Pixel(tip, POINT{w - 5, h - 5});
  EXPECT_TRUE(near(box, 250, 250, 220)) << std::hex << box;
  // The frame.
  EXPECT_TRUE(near(setup.ui.Pixel(tip, POINT{0, h / 2}), 10, 10, 10));
  // The shadow below the box's lower edge: gray, darker than the white page.
  const COLORREF shadow = setup.ui.Pixel(tip, POINT{w / 2, h - 1});
  EXPECT_EQ(GetRValue(shadow), GetGValue(shadow));
  EXPECT_EQ(GetGValue(shadow), GetBValue(shadow));
  EXPECT_LT(GetRValue(shadow), 250);
  // The corner the shadow leaves free shows what lies beneath (the white
  // page), not the shadow.
  const COLORREF free_corner = setup.ui.Pixel(tip, POINT{1, h - 1});
  EXPECT_NE(free_corner, shadow);
}

}  // namespace
}  // namespace annottooltip_test
