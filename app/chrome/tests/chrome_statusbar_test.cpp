// The main frame's status bar: its elements in the frame's order, the
// zoom factor's slider position and percentage text both ways, and the
// pending zoom shown on timer 15.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/cribbonstatusbar.h"
#include "app/chrome/tests/chrome_statusbar_fixture.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_ribbon_buttons_group.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"

namespace chrome_statusbar_test {
namespace {

TEST(StatusBarZoom, FactorToSliderPosition) {
  const struct {
    double zoom;
    int pos;
  } kCases[] = {
      {0.0833, 1}, {0.05, 1},  {0.5, 45},  {1.0, 100},  {1.5, 114},
      {2.0, 129},  {4.0, 136}, {8.0, 150}, {16.0, 170}, {32.0, 180},
      {64.0, 200}, {64.01, 1}, {70.0, 1},  {0.0, 1},    {-1e300, 1},
  };
  for (const auto& c : kCases) EXPECT_EQ(Reader_ZoomToSliderPos(c.zoom), c.pos) << c.zoom;
}

TEST(StatusBarZoom, SliderPositionToPercent) {
  const struct {
    int pos;
    double percent;
  } kCases[] = {
      {1, 8.33},   {2, 9.84},   {50, 54},    {100, 100},  {101, 103.4}, {115, 151},
      {130, 202},  {131, 230},  {140, 500},  {150, 800},  {151, 840},   {160, 1200},
      {170, 1600}, {171, 1760}, {180, 3200}, {200, 6400}, {201, 0},
  };
  for (const auto& c : kCases)
    EXPECT_NEAR(Reader_SliderPosToPercent(c.pos), c.percent, 1e-9) << c.pos;
}

TEST(StatusBarZoom, DecimalSeparatorsSwap) {
  std::u16string text = u"1,234.50%";
  Reader_SwapDecimalSeparators(text);
  EXPECT_EQ(text, u"1.234,50%");
}

TEST(StatusBarZoom, PercentText) {
  const struct {
    double zoom;
    const char16_t* text;
  } kCases[] = {{1.0, u"100%"},     {2.0, u"200%"},     {0.5, u"50.00%"},
                {1.25, u"125.00%"}, {0.0833, u"8.33%"}, {1.255, u"125.50%"}};
  for (const auto& c : kCases) EXPECT_EQ(Reader_FormatZoomPercent(c.zoom), c.text) << c.zoom;
}

class StatusBarTest : public chrome_test::StatusBarFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(MakeFrame(900, 400, false)); }
  void TearDown() override { CloseFrame(); }
  std::u16string PaneText() { return bar->FindElement(kStatusZoomPane)->GetText(); }
  int SliderPos() {
    return FwDynamicDowncast<KitRibbonSlider>(bar->FindElement(kStatusZoomSlider))->GetPos();
  }
};

TEST_F(StatusBarTest, MakesTheFramesElementsInOrder) {
  ASSERT_TRUE(bar->CreateForFrame(frame, FALSE));
  EXPECT_EQ(GetDlgCtrlID(bar->m_hWnd), 0xE801);
  EXPECT_EQ(GetWindowLongW(bar->m_hWnd, GWL_STYLE) & (WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP),
            static_cast<LONG>(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP));
  EXPECT_EQ(bar->GetParent(), frame);

  ASSERT_EQ(bar->GetExCount(), 3);
  const struct {
    UINT id;
    const FwRuntimeClass* cls;
    const char16_t* label;
  } kRight[] = {{kStatusPageDisplayGroup, &KitRibbonButtonsGroup::kClass, u"Page Display"},
                {kStatusZoomPane, &CStatusBarPane::kClass, u"Zoom Menu"},
                {kStatusZoomSlider, &CtatusBarSlider::kClass, u"Zoom Slider"}};
  for (int i = 0; i < 3; ++i) {
    KitRibbonElement* element = bar->GetExElement(i);
    EXPECT_EQ(element->GetID(), kRight[i].id);
    EXPECT_EQ(element->GetRuntimeClass(), kRight[i].cls);
    EXPECT_EQ(bar->GetLabel(element), kRight[i].label);
    EXPECT_FALSE(element->IsVisible());  // no document open
  }
  ASSERT_EQ(bar->GetCount(), 1);
  auto* navigation = FwDynamicDowncast<KitRibbonButtonsGroup>(bar->GetElement(0));
  ASSERT_NE(navigation, nullptr);
  EXPECT_EQ(navigation->GetID(), kStatusNavigationGroup);
  EXPECT_EQ(bar->GetLabel(navigation), u"View Navigation");
  std::vector<UINT> ids;
  for (int i = 0; i < navigation->GetCount(); ++i) ids.push_back(navigation->GetButton(i)->GetID());
  EXPECT_EQ(ids, (std::vector<UINT>{2213, 2214, 1213, 2215, 2216, 2300, 2301}));
  auto* display = FwDynamicDowncast<KitRibbonButtonsGroup>(bar->GetExElement(0));
  ids.clear();
  for (int i = 0; i < display->GetCount(); ++i) ids.push_back(display->GetButton(i)->GetID());
  EXPECT_EQ(ids, (std::vector<UINT>{2261, 2262, 2267, 2268}));

  auto* slider = FwDynamicDowncast<KitRibbonSlider>(bar->FindElement(kStatusZoomSlider));
  EXPECT_EQ(slider->GetRangeMin(), 1);
  EXPECT_EQ(slider->GetRangeMax(), 200);
  EXPECT_EQ(slider->GetPos(), 100);
  EXPECT_TRUE(slider->HasZoomButtons());
  auto* pane = FwDynamicDowncast<CStatusBarPane>(bar->FindElement(kStatusZoomPane));
  EXPECT_EQ(pane->GetText(), u"100%");
  EXPECT_EQ(pane->GetAlmostLargeText(), u"1000%");
  EXPECT_EQ(pane->GetRegularSize(nullptr).cx, 85);
  EXPECT_EQ(pane->GetRegularSize(nullptr).cy, 18);
}

// With the program's own pictures installed, the groups' pictures are made
// when first drawn; each then holds the pixels of a decode at creation.
TEST_F(StatusBarTest, GroupPicturesMadeLaterHoldThePixelsOfADecodeAtCreation) {
  Reader_InstallBuiltinPictures();
  ASSERT_TRUE(bar->CreateForFrame(frame, TRUE));
  const struct {
    UINT group;
    std::vector<UINT> pictures;
  } kGroups[] = {{kStatusNavigationGroup, {471, 512, 504, 503, 782, 783}},
                 {kStatusPageDisplayGroup, {941, 943, 942, 944}}};
  for (const auto& g : kGroups) {
    auto* group = FwDynamicDowncast<KitRibbonButtonsGroup>(bar->FindElement(g.group));
    ASSERT_NE(group, nullptr);
    auto* first = FwDynamicDowncast<KitRibbonButton>(group->GetButton(0));
    ASSERT_NE(first, nullptr);
    const std::shared_ptr<KitToolbarImages>& images = first->GetImages();
    ASSERT_TRUE(images);
    ASSERT_EQ(images->GetCount(), static_cast<int>(g.pictures.size()));
    const SIZE size = images->GetImageSize();
    const size_t stride = static_cast<size_t>(size.cx) * 4;
    for (size_t i = 0; i < g.pictures.size(); ++i) {
      std::unique_ptr<CKL_Bitmap> picture = Reader_LoadPackImage(g.pictures[i]);
      ASSERT_TRUE(picture);
      HBITMAP section = Reader_CreateDIBSection(picture.get());
      Reader_PremultiplyAlpha(section, true);
      KitToolbarImages now(SIZE{picture->GetWidth(), picture->GetHeight()});
      ASSERT_EQ(now.AddImage(section), 0);
      DeleteObject(section);
      ASSERT_EQ(now.GetImageSize().cx, size.cx);
      ASSERT_EQ(now.GetImageSize().cy, size.cy);
      std::vector<uint8_t> expected(stride * size.cy), made(stride * size.cy);
      ASSERT_TRUE(plat::CopyImageListPixels(now.GetImageList(), 0, expected.data(), stride));
      ASSERT_TRUE(plat::CopyImageListPixels(images->GetImageList(), static_cast<int>(i),
                                            made.data(), stride));
      EXPECT_EQ(made, expected) << "picture " << g.pictures[i];
    }
  }
  Reader_UninstallBuiltinPictures();
}

TEST_F(StatusBarTest, ShownElementsFollowTheFlag) {
  ASSERT_TRUE(bar->CreateForFrame(frame, TRUE));
  for (UINT id :
       {kStatusPageDisplayGroup, kStatusZoomPane, kStatusZoomSlider, kStatusNavigationGroup})
    EXPECT_TRUE(bar->FindElement(id)->IsVisible()) << id;
}

TEST_F(StatusBarTest, ZoomPaneKeepsACopyOfTheMenusFirstPopup) {
  HMENU menu = CreateMenu();
  HMENU zoom = CreatePopupMenu();
  AppendMenuW(zoom, MF_STRING, 2341, u"6400%");
  AppendMenuW(zoom, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(zoom, MF_STRING, 2226, u"Act&ual Size");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(zoom), u"Zoom");
  ASSERT_TRUE(bar->CreateForFrame(frame, TRUE, menu));
  DestroyMenu(menu);  // the pane's copy stays
  auto* pane = FwDynamicDowncast<CStatusBarPane>(bar->FindElement(kStatusZoomPane));
  ASSERT_NE(pane->GetMenu(), nullptr);
  ASSERT_EQ(GetMenuItemCount(pane->GetMenu()), 3);
  EXPECT_EQ(GetMenuItemID(pane->GetMenu(), 2), 2226u);
}

TEST_F(StatusBarTest, RightClickOpensNoMenu) {
  ASSERT_TRUE(bar->CreateForFrame(frame, TRUE));
  frame->RecalcLayout();
  ui.Settle();
  RECT client{};
  GetClientRect(bar->m_hWnd, &client);
  ui.ClearTrace();
  ui.Click(bar->m_hWnd, POINT{client.right / 2, client.bottom / 2}, VK_RBUTTON);
  ui.Settle();
  for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
    EXPECT_NE(e.message, static_cast<UINT>(WM_INITMENUPOPUP));
  for (const plat::test::TraceEntry& e : ui.Trace(bar->m_hWnd))
    EXPECT_NE(e.message, static_cast<UINT>(WM_INITMENUPOPUP));
}

TEST_F(StatusBarTest, KeepsNoKitBarState) {
  ASSERT_TRUE(bar->CreateForFrame(frame, TRUE));
  const std::string before = ui.Settings().Dump(plat::SettingsRoot::kCurrentUser);
  EXPECT_TRUE(bar->SaveState(u"Workspace"));
  EXPECT_TRUE(bar->LoadState(u"Workspace"));
  EXPECT_EQ(ui.Settings().Dump(plat::SettingsRoot::kCurrentUser), before);
}

TEST_F(StatusBarTest, ReportedZoomShowsOnTimer15Once) {
  ASSERT_TRUE(bar->CreateForFrame(frame, TRUE));
  Reader_ReportZoomToStatusBar(bar, 2.0);
  EXPECT_EQ(bar->GetPendingZoom(), 2.0);
  EXPECT_EQ(SliderPos(), 100);  // nothing until the timer
  ui.Settle();
  EXPECT_EQ(SliderPos(), 129);
  EXPECT_EQ(PaneText(), u"200%");

  // The timer ran once and was killed: a later change stays.
  FwDynamicDowncast<KitRibbonSlider>(bar->FindElement(kStatusZoomSlider))->SetPos(7, FALSE);
  ui.Advance(100);
  ui.Settle();
  EXPECT_EQ(SliderPos(), 7);

  // The latest report wins when several come before the timer.
  Reader_ReportZoomToStatusBar(bar, 0.25);
  Reader_ReportZoomToStatusBar(bar, 0.5);
  ui.Settle();
  EXPECT_EQ(SliderPos(), 45);
  EXPECT_EQ(PaneText(), u"50.00%");

  // With a French or German translation the decimal comma shows.
  bar->SetSwapDecimalSeparators(TRUE);
  Reader_ReportZoomToStatusBar(bar, 1.255);
  ui.Settle();
  EXPECT_EQ(PaneText(), u"125,50%");

  Reader_ReportZoomToStatusBar(nullptr, 3.0);  // no bar: nothing
}

TEST_F(StatusBarTest, APendingZoomShownAtOnceLeavesTheTimerNothingToShow) {
  ASSERT_TRUE(bar->CreateForFrame(frame, TRUE));
  auto* slider = FwDynamicDowncast<KitRibbonSlider>(bar->FindElement(kStatusZoomSlider));
  ASSERT_NE(slider, nullptr);
  // Nothing reported: nothing changes.
  bar->ShowPendingZoom();
  EXPECT_EQ(SliderPos(), 100);

  Reader_ReportZoomToStatusBar(bar, 0.25);
  Reader_ReportZoomToStatusBar(bar, 2.0);
  bar->ShowPendingZoom();
  EXPECT_EQ(SliderPos(), 129);
  EXPECT_EQ(PaneText(), u"200%");

  // The timer was stopped, and a second call has nothing left to show: a
  // change made since stays.
  slider->SetPos(7, FALSE);
  bar->ShowPendingZoom();
  ui.Advance(100);
  ui.Settle();
  EXPECT_EQ(SliderPos(), 7);

  // Once the timer has shown a report, nothing is pending either.
  Reader_ReportZoomToStatusBar(bar, 0.5);
  ui.Settle();
  EXPECT_EQ(SliderPos(), 45);
  slider->SetPos(7, FALSE);
  bar->ShowPendingZoom();
  EXPECT_EQ(SliderPos(), 7);
}

}  // namespace
}  // namespace chrome_statusbar_test
