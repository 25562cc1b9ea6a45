// The pieces of chrome the main frame builds besides its status bar: the
// empty skin list and the two looks, the caption bar, the toolbar manager
// over its source, the tabbed toolbar, the task pane that is never made,
// the read mode button, the hidden HTML view and the advertisement window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/creader_framewindows.h"
#include "app/chrome/creader_skinlist.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/creader_tabbedtoolbar.h"
#include "app/chrome/creader_toolbarmanager.h"
#include "app/chrome/creadercaptiontitle.h"
#include "app/chrome/tests/chrome_frame_fixture.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace chrome_frame_test {
namespace {

std::u16string Text(HWND hwnd) {
  char16_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

TEST(SkinList, NoSkinsSoThePlainLookIsChosen) {
  // The test program's folder has no "Skins": only the Classic entry.
  const CReader_SkinList skins;
  EXPECT_EQ(skins.GetCount(), 1);
  EXPECT_EQ(skins.GetSelectedIndex(), 0);
  EXPECT_TRUE(skins.IsSingleSkin());
  EXPECT_FALSE(skins.IsSkinMissing());
  EXPECT_FALSE(skins.IsSkinIncomplete());
}

TEST(Styles, MadeTheKitsManagerByName) {
  plat::test::UiSession ui;
  const struct {
    const char* name;
    bool ok;
    const FwRuntimeClass* cls;  // the manager afterwards
    COLORREF color;
  } kCases[] = {
      {"CDefaultStyle", true, &CDefaultStyle::kClass, RGB(192, 192, 192)},
      {"CReaderStyle", true, &CReaderStyle::kClass, kReaderNoColor},
      // Not one of the program's looks: the manager stays as it was.
      {"KitVisualManager", false, &CReaderStyle::kClass, kReaderNoColor},
      {"NoSuchStyle", false, &CReaderStyle::kClass, kReaderNoColor},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Reader_SetDefaultStyle(c.name), c.ok) << c.name;
    EXPECT_EQ(KitVisualManager::GetInstance()->GetRuntimeClass(), c.cls) << c.name;
    EXPECT_EQ(Reader_GetStyleClientAreaColor(), c.color) << c.name;
  }
  EXPECT_EQ(FwDynamicDowncast<CReaderStyle>(KitVisualManager::GetInstance())->GetFrameEdgeWidth(),
            0);
  KitVisualManager::SetDefaultManager(nullptr);
  EXPECT_EQ(Reader_GetStyleClientAreaColor(), kReaderNoColor);  // the kit's own look
}

class FrameChromeTest : public chrome_test::FrameTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    ASSERT_NE(frame->m_hWndMDIClient, nullptr);
  }
  void TearDown() override { DestroyFrame(); }
  std::vector<UINT> Commands() {
    std::vector<UINT> out;
    for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
      if (e.message == WM_COMMAND) out.push_back(LOWORD(e.wParam));
    return out;
  }
};

TEST_F(FrameChromeTest, CaptionBarMovesMaximisesAndRestoresTheFrame) {
  auto* caption = new CReaderCaptionTitle;
  caption->m_bAutoDelete = TRUE;
  ASSERT_TRUE(caption->Create(frame, nullptr, 128));
  EXPECT_EQ(GetDlgCtrlID(caption->m_hWnd), 128);
  const int height = std::max(GetSystemMetrics(SM_CYCAPTION), 27);
  EXPECT_EQ(caption->CalcFixedLayout(TRUE, TRUE).cy, height);
  EXPECT_EQ(caption->LogIn(1, 0), 0);
  frame->RecalcLayout();
  ui.Settle();
  RECT bar{};
  GetClientRect(caption->m_hWnd, &bar);
  ASSERT_GT(bar.right, 100);
  EXPECT_EQ(bar.bottom, height);

  // A press reaches the frame as a press on its caption, so dragging the
  // bar drags the frame through the frame's move loop.
  POINT from{400, 5};
  ClientToScreen(caption->m_hWnd, &from);
  const POINT to{from.x + 60, from.y + 40};
  ui.OnModal({.predicate = [this](HWND hwnd) { return hwnd == frame->m_hWnd; }},
             [to](plat::test::UiSession& session, HWND) {
               session.InjectPointer(to, MK_LBUTTON);
               session.InjectPointer(to, 0);
             });
  RECT before{}, after{};
  GetWindowRect(frame->m_hWnd, &before);
  ui.ClearTrace();
  ui.InjectPointer(from, MK_LBUTTON);
  ui.Settle();
  bool caption_press = false;
  for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
    if (e.message == WM_NCLBUTTONDOWN && e.wParam == HTCAPTION) caption_press = true;
  EXPECT_TRUE(caption_press);
  GetWindowRect(frame->m_hWnd, &after);
  EXPECT_EQ(after.left - before.left, 60);
  EXPECT_EQ(after.top - before.top, 40);
  ui.Advance(1000);  // past the double-click time

  ui.DoubleClick(caption->m_hWnd, POINT{400, 5});
  ui.Settle();
  EXPECT_TRUE(IsZoomed(frame->m_hWnd));
  EXPECT_EQ(caption->CalcFixedLayout(TRUE, TRUE).cy,
            GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME) - 1 > 27
                ? GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME) - 1
                : 27);
  ui.Advance(1000);
  ui.DoubleClick(caption->m_hWnd, POINT{400, 5});
  ui.Settle();
  EXPECT_FALSE(IsZoomed(frame->m_hWnd));
}

TEST_F(FrameChromeTest, CaptionBarNeedsTheKitsMdiFrame) {
  auto* plain = new KitFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(
      plain->Create(FwDefaultWindowClass(), u"Plain", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
  CReaderCaptionTitle caption;
  EXPECT_FALSE(caption.Create(plain, nullptr, 128));
  EXPECT_FALSE(caption.Create(nullptr, nullptr, 128));
  EXPECT_EQ(caption.m_hWnd, nullptr);
  plain->DestroyWindow();
}

TEST_F(FrameChromeTest, TabbedToolbarTabsAndTheirDefaultOrder) {
  auto* tabbed = new CReader_TabbedToolbar;
  tabbed->m_bAutoDelete = TRUE;
  EXPECT_EQ(tabbed->AddToolbarTab(nullptr, TRUE, FALSE, TRUE), 0);  // no tab window yet
  ASSERT_TRUE(tabbed->CreateForFrame(frame));
  EXPECT_EQ(GetDlgCtrlID(tabbed->m_hWnd), 0xE800);
  EXPECT_EQ(tabbed->GetEnabledAlignment(), static_cast<DWORD>(CBRS_ALIGN_TOP));

  std::vector<KitToolbar*> bars;
  UINT id = 0xE840;
  for (const char16_t* name : {u"Probe", u"Edit", u"Comments", u"Basic"}) {
    auto* bar = new KitToolbar;
    bar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar->CreateEx(frame, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER,
                              RECT{0, 0, 0, 0}, id++));
    bar->SetWindowTextW(name);
    bars.push_back(bar);
  }
  // A context toolbar comes in last, made active, then hidden.
  EXPECT_EQ(tabbed->AddToolbarTab(bars[1], TRUE, FALSE, TRUE), 1);
  EXPECT_EQ(tabbed->AddToolbarTab(bars[2], TRUE, FALSE, TRUE), 1);
  EXPECT_EQ(tabbed->AddToolbarTab(bars[3], TRUE, FALSE, TRUE), 1);
  EXPECT_EQ(tabbed->AddToolbarTab(bars[0], TRUE, TRUE, TRUE), 1);
  EXPECT_EQ(bars[0]->m_dwStyle & CBRS_GRIPPER, 0u);
  KitTabWnd* tabs = tabbed->GetTabWnd();
  EXPECT_EQ(tabs->GetActiveTab(), 3);
  EXPECT_TRUE(tabbed->ShowToolbarTab(bars[0]->m_hWnd, FALSE));
  EXPECT_FALSE(tabs->IsTabVisible(3));
  EXPECT_FALSE(tabbed->ShowToolbarTab(frame->m_hWnd, TRUE));
  EXPECT_EQ(tabbed->FindTabByBar(bars[3]->m_hWnd), 2);
  EXPECT_EQ(tabbed->FindTabByBar(frame->m_hWnd), -1);

  // Basic takes slot 0 and Comments slot 3; Edit's slot 5 is beyond the
  // four tabs, so it goes to the end; Probe keeps its place among the rest.
  tabbed->LoadTabOrder();
  std::vector<HWND> order;
  for (int i = 0; i < tabs->GetTabsNum(); ++i) order.push_back(tabs->GetTabHwnd(i));
  EXPECT_EQ(order, (std::vector<HWND>{bars[3]->m_hWnd, bars[0]->m_hWnd, bars[2]->m_hWnd,
                                      bars[1]->m_hWnd}));

  EXPECT_FALSE(tabbed->IsCollapsed());
  tabbed->ToggleCollapsed();
  EXPECT_TRUE(tabbed->IsCollapsed());
  tabbed->ToggleCollapsed();
  EXPECT_FALSE(tabbed->IsCollapsed());
}

TEST_F(FrameChromeTest, HtmlViewOutlivesItsWindowAsTheFramesMember) {
  auto* other = new KitMDIFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(
      other->Create(FwDefaultWindowClass(), u"Other", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}));
  CTVHtmlView html;
  ASSERT_TRUE(html.CreateIn(other));
  other->DestroyWindow();
  ui.RunUntilIdle();
  EXPECT_EQ(html.m_hWnd, nullptr);  // gone with the frame, the object stays
  EXPECT_EQ(html.GetRuntimeClass(), &CTVHtmlView::kClass);
  // Made through its run-time class like the framework's views.
  std::unique_ptr<FwObject> made(CTVHtmlView::kClass.CreateObject());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetRuntimeClass(), &CTVHtmlView::kClass);
}

TEST_F(FrameChromeTest, SmallWindowsOfTheFrame) {
  auto* read_mode = new CReadModeButton;
  EXPECT_FALSE(read_mode->CreateButton(nullptr, kReadModeCommand, u"View file in Read Mode",
                                       kReadModeImage, kReadModeAlternateImage));
  ASSERT_TRUE(read_mode->CreateButton(frame, kReadModeCommand, u"View file in Read Mode",
                                      kReadModeImage, kReadModeAlternateImage));
  EXPECT_EQ(GetDlgCtrlID(read_mode->m_hWnd), 33265);
  EXPECT_EQ(read_mode->GetTooltip(), u"View file in Read Mode");
  EXPECT_EQ(Text(read_mode->m_hWnd), u"");
  EXPECT_FALSE(IsWindowVisible(read_mode->m_hWnd));
  EXPECT_EQ(read_mode->GetNormalImageId(), 1123);
  EXPECT_EQ(read_mode->GetAlternateImageId(), 1116);
  EXPECT_FALSE(read_mode->SetImageById(-1));
  // The frame places it on the dock area, above the MDI client, and shows
  // it; a click is its command to the frame.
  SetWindowPos(read_mode->m_hWnd, HWND_TOP, 700, 0, 80, 24, SWP_SHOWWINDOW);
  ui.Settle();
  ui.ClearTrace();
  ui.Click(read_mode->m_hWnd, POINT{10, 10});
  ui.Settle();
  EXPECT_EQ(Commands(), std::vector<UINT>{33265});

  CTVHtmlView html;
  ASSERT_TRUE(html.CreateIn(frame));
  EXPECT_EQ(GetDlgCtrlID(html.m_hWnd), 10000);
  EXPECT_FALSE(IsWindowVisible(html.m_hWnd));
  EXPECT_EQ(::GetParent(html.m_hWnd), frame->m_hWnd);
  RECT rect{};
  GetClientRect(html.m_hWnd, &rect);
  EXPECT_EQ(rect.right, 10);
  EXPECT_EQ(rect.bottom, 10);
  EXPECT_EQ(Text(html.m_hWnd), u"");

  CReader_AdvertisementWnd ad;
  EXPECT_FALSE(ad.CreateIn(nullptr));
  ASSERT_TRUE(ad.CreateIn(frame->m_hWndMDIClient));
  EXPECT_EQ(::GetParent(ad.m_hWnd), frame->m_hWndMDIClient);
  EXPECT_EQ(GetDlgCtrlID(ad.m_hWnd), 900);
  EXPECT_EQ(Text(ad.m_hWnd), u"Advertisement");
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(ad.m_hWnd, GWL_STYLE)) & 0xFFFFFFFFu,
            kAdvertisementStyle);
  html.DestroyWindow();
  ad.DestroyWindow();
  read_mode->DestroyWindow();
  delete read_mode;
}

}  // namespace
}  // namespace chrome_frame_test
