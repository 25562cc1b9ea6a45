// Pixels of the plain base look for the kit windows the other pixel tests
// leave out: a tab window, a split window, a scroll bar, a hint label, a
// dialog with the look's frame, a tooltip, toolbar edit and combo boxes
// and an auto-hide strip. References are written on the first run and
// committed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/controls/dialog_template_writer.h"
#include "platform/kit/kit_auto_hide_bar.h"
#include "platform/kit/kit_dialog.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_scroll_bar.h"
#include "platform/kit/kit_splitter_wnd.h"
#include "platform/kit/kit_static.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_combo_box_button.h"
#include "platform/kit/kit_toolbar_edit_box_button.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_tooltip.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace kit_look_pixels_test {
namespace {

using plat::test::UiSession;

std::string Reference(const char* name) { return std::string(PAGORY_TEST_DATA) + "/" + name; }

class KitLookPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    ASSERT_TRUE(FwRegisterControlBarClass());
    KitVisualManager::SetDefaultManager(nullptr);
    KitDockManager::SetDockingMode(kKitDockModeStandard);
    KitToolbar::SetSizes(SIZE{23, 23}, SIZE{16, 16});
    ui.InjectPointer(POINT{900, 700}, 0);
  }
  void TearDown() override {
    if (frame && frame->m_hWnd) frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ui.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }
  KitMDIFrameWnd* Frame() {
    frame = new KitMDIFrameWnd;
    EXPECT_TRUE(frame->Create(FwDefaultWindowClass(), u"Pixels", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 500, 360}));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    app.m_pMainWnd = frame;
    return frame;
  }
  void Expect(HWND hwnd, const char* reference) {
    ui.RunUntilIdle();
    ui.ExpectImageNear(ui.Capture(hwnd), Reference(reference), 0);
  }

  UiSession ui;
  plat::test::TestApp app;
  KitMDIFrameWnd* frame = nullptr;
};

TEST_F(KitLookPixels, TabWindowWithCloseAndScrollButtons) {
  HWND parent = ui.CreateTopLevel(u"Tabs", DefWindowProcW, RECT{0, 0, 260, 160});
  KitTabWnd tabs;
  ASSERT_TRUE(tabs.Create(kKitTabStyleRoundedScroll, RECT{0, 0, 220, 90}, FwWnd::FromHandle(parent),
                          77, KitTabWnd::LOCATION_TOP, TRUE));
  for (const char16_t* label : {u"Document", u"Second document", u"Third document"}) {
    HWND page = CreateWindowExW(0, FwDefaultWindowClass(), nullptr, WS_CHILD, 0, 0, 10, 10,
                                tabs.m_hWnd, nullptr, nullptr, nullptr);
    tabs.AddTab(FwWnd::FromHandle(page), label, UINT(-1), TRUE);
  }
  tabs.SetActiveTab(0);
  Expect(tabs.m_hWnd, "look_tab_window.png");
  tabs.DestroyWindow();
  DestroyWindow(parent);
}

TEST_F(KitLookPixels, SplitWindowBarAndScrollBars) {
  auto* host = new KitFrameWnd;
  ASSERT_TRUE(host->Create(FwDefaultWindowClass(), u"Split", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           RECT{0, 0, 300, 240}));
  KitSplitterWnd split;
  ASSERT_TRUE(split.CreateStatic(host, 2, 1, WS_CHILD | WS_VISIBLE | WS_VSCROLL));
  SetWindowPos(split.m_hWnd, nullptr, 0, 0, 200, 160, SWP_NOZORDER);
  split.RecalcLayout();
  Expect(split.m_hWnd, "look_split_window.png");

  KitScrollBar bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, RECT{0, 170, 200, 186}, host, 9));
  bar.SetScrollRange(0, 100);
  bar.SetScrollPos(30);
  Expect(bar.m_hWnd, "look_scroll_bar.png");
  bar.DestroyWindow();
  split.DestroyWindow();
  host->DestroyWindow();
}

TEST_F(KitLookPixels, HintLabelAndTooltip) {
  FwWnd host;
  ASSERT_TRUE(host.CreateEx(0, FwDefaultWindowClass(), u"Host", WS_POPUP | WS_VISIBLE,
                            RECT{0, 0, 200, 100}, nullptr, 0));
  KitStatic label;
  ASSERT_TRUE(label.Create(u"Page 3 of 12", WS_CHILD | WS_VISIBLE, RECT{10, 10, 130, 34}, &host));
  Expect(label.m_hWnd, "look_hint_label.png");

  KitToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&host));
  tip.SetDescription(u"Shows the next page");
  tip.SetHoverDelay(100);
  ASSERT_TRUE(tip.AddTool(&host, u"Next Page"));
  tip.Activate(TRUE);
  ui.RunUntilIdle();
  ui.MoveTo(host.m_hWnd, POINT{160, 70});
  ui.Advance(100);
  ui.Advance(400);
  ui.RunUntilIdle();
  ASSERT_TRUE(IsWindowVisible(tip.m_hWnd));
  Expect(tip.m_hWnd, "look_tooltip.png");
  tip.DestroyWindow();
  label.DestroyWindow();
  host.DestroyWindow();
}

TEST_F(KitLookPixels, DialogWithTheLooksFrame) {
  plat::DialogTemplateWriter b(0x90C80880 | DS_SETFONT, 0, 0, 80, 40, u"Message", u"MS Shell Dlg",
                               8);
  b.Item(0x82, u"Saved.", WS_CHILD | WS_VISIBLE, 100, 5, 5, 60, 10);
  b.Item(0x80, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 15, 20, 50, 14);
  struct LookDialog : KitDialog {
    void PreInitDialog() override { EnableVisualManagerStyle(TRUE, TRUE); }
  } dialog;
  ASSERT_TRUE(dialog.InitModalIndirect(b.Get()));
  dialog.SetTemplateSource(GetModuleHandleW(nullptr), 4714);
  ui.OnModal(plat::test::FromTemplate(4714, GetModuleHandleW(nullptr)), [&](UiSession& s, HWND d) {
    s.RunUntilIdle();
    s.ExpectImageNear(s.Capture(d, UiSession::kWindow), Reference("look_dialog.png"), 0);
    EndDialog(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(KitLookPixels, ToolbarEditAndComboBoxes) {
  Frame();
  auto* bar = new KitToolbar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->CreateEx(frame, 0x800, 0x50402800, RECT{1, 1, 1, 1}, 0xE842));
  const UINT ids[] = {0xE400, 0, 0xE401};
  ASSERT_TRUE(bar->SetButtons(ids, 3));
  KitToolbarComboBoxButton combo(0xE400, -1, CBS_DROPDOWNLIST, 100);
  combo.AddItem(u"Fit Width");
  combo.SelectItem(0);
  ASSERT_EQ(bar->ReplaceButton(0xE400, combo), 1);
  KitToolbarEditBoxButton edit(0xE401, -1, ES_AUTOHSCROLL, 60);
  ASSERT_EQ(bar->ReplaceButton(0xE401, edit), 1);
  frame->DockControlBar(bar);
  frame->RecalcLayout();
  Expect(bar->m_hWnd, "look_toolbar_boxes.png");
}

TEST_F(KitLookPixels, AutoHideStrip) {
  Frame();
  auto* pane = new KitDockingPane;
  ASSERT_TRUE(pane->Create(u"Bookmarks", frame, SIZE{160, 150}, TRUE, 0x7102));
  pane->EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  ASSERT_TRUE(pane->SetAutoHideMode(TRUE));
  frame->RecalcLayout();
  ui.RunUntilIdle();
  KitAutoHideBar* strip = frame->GetDockManager()->GetAutoHideBar(CBRS_ALIGN_RIGHT, FALSE);
  ASSERT_NE(strip, nullptr);
  Expect(strip->m_hWnd, "look_auto_hide_strip.png");
}

}  // namespace
}  // namespace kit_look_pixels_test
