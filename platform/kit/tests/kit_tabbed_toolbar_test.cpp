// The tabbed toolbar: toolbars as tabs of one bar docked at the top (only
// there), the active tab's toolbar shown, finding and hiding tabs, and key
// tips: a letter per tab and row button, a letter activating its tab or
// clicking its button, Escape hiding them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kit/kit_button.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_tabbed_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace kit_tabbed_toolbar_test {
namespace {

class RecordingTabWnd : public KitTabWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) clicked.push_back(LOWORD(wParam));
    return KitTabWnd::OnCommand(wParam, lParam);
  }
  std::vector<UINT> clicked;
};

class Tabbed : public KitTabbedToolbar {
 public:
  KitTabWnd* NewTabWnd() override { return new RecordingTabWnd; }
};

// Toggles the key tips on a release of Alt, as a program's frame does.
class AltFrame : public KitFrameWnd {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    if (tabbed && (msg->message == WM_SYSKEYUP || msg->message == WM_KEYUP) &&
        msg->wParam == VK_MENU) {
      tabbed->ShowKeyTips(!tabbed->AreKeyTipsShown());
      return TRUE;
    }
    return KitFrameWnd::PreTranslateMessage(msg);
  }
  KitTabbedToolbar* tabbed = nullptr;
};

class KitTabbedToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FwRegisterControlBarClass());
    frame = new AltFrame;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Reader", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 700, 500}));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    tabbed = new Tabbed;
    tabbed->m_bAutoDelete = TRUE;
    ASSERT_TRUE(tabbed->Create(frame));
    frame->tabbed = tabbed;
    UINT id = 0xE840;
    for (const char16_t* name : {u"Basic", u"Bookmarks", u"View"}) {
      auto* bar = new KitToolbar;
      bar->m_bAutoDelete = TRUE;
      ASSERT_TRUE(bar->CreateEx(frame, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER,
                                RECT{0, 0, 0, 0}, id++));
      const UINT ids[] = {100, 101, 0, 102};
      bar->SetButtons(ids, 4);
      bar->SetWindowTextW(name);
      bars.push_back(bar);
      ASSERT_TRUE(tabbed->AddTab(bar));
    }
    ASSERT_TRUE(frame->DockControlBar(tabbed));
    frame->RecalcLayout();
    ui.RunUntilIdle();
  }
  void TearDown() override {
    frame->DestroyWindow();
    ui.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }
  KitTabWnd* Tabs() { return tabbed->GetTabWnd(); }
  std::u16string Tips() {
    std::u16string out;
    for (const auto& tip : tabbed->GetKeyTips()) out += tip.letter;
    return out;
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  AltFrame* frame = nullptr;
  Tabbed* tabbed = nullptr;
  std::vector<KitToolbar*> bars;
};

TEST_F(KitTabbedToolbarTest, ToolbarsAreTabsOfOneBarAcrossTheTop) {
  EXPECT_EQ(tabbed->GetEnabledAlignment(), DWORD(CBRS_ALIGN_TOP));
  EXPECT_EQ(GetDlgCtrlID(tabbed->m_hWnd), int(kKitTabbedToolbarId));
  ASSERT_EQ(Tabs()->GetTabsNum(), 3);
  std::u16string label;
  Tabs()->GetTabLabel(1, label);
  EXPECT_EQ(label, u"Bookmarks");
  EXPECT_EQ(bars[0]->m_dwStyle & CBRS_GRIPPER, 0u);
  EXPECT_EQ(GetParent(bars[0]->m_hWnd), Tabs()->m_hWnd);
  EXPECT_TRUE(IsWindowVisible(bars[0]->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(bars[1]->m_hWnd));

  RECT client{}, r{};
  GetClientRect(frame->m_hWnd, &client);
  GetWindowRect(tabbed->m_hWnd, &r);
  MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, client.right);
  EXPECT_EQ(r.bottom - r.top,
            Tabs()->GetTabsHeight() + bars[0]->CalcFixedLayout(FALSE, TRUE).cy + 2);

  EXPECT_EQ(tabbed->FindTab(bars[2]->m_hWnd), 2);
  EXPECT_EQ(tabbed->FindTab(frame->m_hWnd), -1);
  EXPECT_TRUE(tabbed->ShowTab(bars[2]->m_hWnd, FALSE));
  EXPECT_FALSE(Tabs()->IsTabVisible(2));
  EXPECT_FALSE(tabbed->ShowTab(frame->m_hWnd, TRUE));
}

TEST_F(KitTabbedToolbarTest, KeyTipsPutALetterOnEachTabAndButtonAndALetterActivatesIt) {
  KitButton help;
  ASSERT_TRUE(help.Create(u"Help", WS_CHILD | WS_VISIBLE, RECT{0, 0, 20, 20}, Tabs(), 77));
  Tabs()->GetTabRowButtons().push_back(help.m_hWnd);
  Tabs()->RecalcLayout();

  SetActiveWindow(frame->m_hWnd);
  SetFocus(frame->m_hWnd);
  ui.Key(VK_MENU);  // the frame turns them on at Alt's release
  ASSERT_TRUE(tabbed->AreKeyTipsShown());
  EXPECT_EQ(Tips(), u"BOVH");  // "Bookmarks" takes its next free letter
  for (const auto& tip : tabbed->GetKeyTips()) EXPECT_TRUE(IsWindowVisible(tip.window));

  ui.Key('V');
  EXPECT_EQ(Tabs()->GetActiveTab(), 2);
  EXPECT_TRUE(IsWindowVisible(bars[2]->m_hWnd));
  EXPECT_FALSE(tabbed->AreKeyTipsShown());

  tabbed->ShowKeyTips(TRUE);
  ui.Key('H');
  EXPECT_EQ(static_cast<RecordingTabWnd*>(Tabs())->clicked, std::vector<UINT>{77});

  tabbed->ShowKeyTips(TRUE);
  ui.Key('Q');  // no such tip: nothing, the tips stay
  EXPECT_TRUE(tabbed->AreKeyTipsShown());
  EXPECT_EQ(Tabs()->GetActiveTab(), 2);
  ui.Key(VK_ESCAPE);
  EXPECT_FALSE(tabbed->AreKeyTipsShown());
  help.DestroyWindow();
}

}  // namespace
}  // namespace kit_tabbed_toolbar_test
