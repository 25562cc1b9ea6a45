// The main frame's presentation modes over a started reader with open
// documents: full screen with each of its bar preferences and the exact
// restore of the window tree, the exit button, read mode with its button,
// toolbar and the mix of both modes, the application events in order, the
// Hand tool, the open mode, a document's hidden toolbars, the menu-bar
// toggle, the embedded run and the keys.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/bars/cautohidebar.h"
#include "app/chrome/bars/creader_readmodebar.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_images.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "base/kl_memory.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_pngmodule.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/kit/kit_ribbon_combo_box.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfview.h"
#include "shell/document/tests/pdfview_test_support.h"

namespace frame_modes_test {
namespace {

using pdfview_test::MakePdf;

// Package images as PNG bytes (the read-mode button's pictures).
class TestPackage : public IReader_ImagePackage {
 public:
  void Add(KL_UINT32 id) {
    CKL_Bitmap bitmap;
    if (!bitmap.Create(16, 16, 0x220)) return;
    bitmap.Clear(0xFF000000u + id);
    KL_BYTE* buffer = nullptr;
    KL_UINT32 size = 0;
    if (Reader_GetCodecModules()->GetPngModule()->EncodeToMemory(&bitmap, &buffer, &size, false,
                                                                 nullptr))
      entries[id].assign(reinterpret_cast<const char*>(buffer), size);
    KL_Free(buffer);
  }
  void* FindEntry(KL_UINT32 id, KL_UINT32 type) override {
    const auto found = entries.find(id);
    return type == kImageType && found != entries.end() ? &found->second : nullptr;
  }
  KL_UINT32 GetEntrySize(void* entry) override {
    return static_cast<KL_UINT32>(static_cast<std::string*>(entry)->size());
  }
  const void* LoadEntry(void* entry) override { return static_cast<std::string*>(entry)->data(); }
  void FreeEntry(void*) override {}
  std::map<KL_UINT32, std::string> entries;
};

class EventLog : public CReader_AppEventHandler {
 public:
  void OnEnterFullScreen() override { events.push_back(7); }
  void OnExitFullScreen() override { events.push_back(8); }
  void OnEnterReadMode() override { events.push_back(13); }
  void OnExitReadMode() override { events.push_back(14); }
  std::vector<int> events;
};

CKL_WideString Text(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

bool Shown(const FwWnd* window) {
  return window && window->m_hWnd && ::IsWindowVisible(window->m_hWnd);
}

class FrameModes : public pdfview_test::PDFViewFixture {
 protected:
  void SetUp() override {
    PDFViewFixture::SetUp();
    for (size_t i = 0; i < kSaved.size(); ++i) saved_[i] = Reader_GetPreferences().*kSaved[i];
  }
  void TearDown() override {
    if (app_ && app_->GetReaderApp()) app_->GetReaderApp()->UnregisterAppEventHandler(&log_);
    PDFViewFixture::TearDown();
    Reader_SetPictureResourcePackage(nullptr);
    for (size_t i = 0; i < kSaved.size(); ++i) Reader_GetPreferences().*kSaved[i] = saved_[i];
    Reader_GetRuntimeState().bFullScreen = 0;
  }
  // Starts the reader with two documents of three pages, the second active.
  CPDFView* StartWithDocuments() {
    Start();
    if (!Main()) return nullptr;
    app_->GetReaderApp()->RegisterAppEventHandler(&log_);
    // A status bar in its plain mode, whatever earlier runs stored.
    Reader_GetPreferences().bAutoHideStauts = 0;
    Main()->ShowControlBar(&Main()->GetStatusBarWindow(), TRUE, FALSE);
    Open(Write("one.pdf", MakePdf(3)));
    return Open(Write("two.pdf", MakePdf(3)));
  }
  void Command(UINT id) {
    ::SendMessageW(Main()->m_hWnd, WM_COMMAND, id, 0);
    ui_->Settle();
  }
  // Every window below the frame with its visibility, and the frame's
  // own rectangle and style.
  struct Tree {
    std::map<HWND, bool> shown;
    RECT frame{};
    LONG_PTR style = 0;
    bool operator==(const Tree& other) const {
      return shown == other.shown && EqualRect(&frame, &other.frame) && style == other.style;
    }
  };
  Tree Snapshot() {
    Tree tree;
    Collect(Main()->m_hWnd, tree.shown);
    ::GetWindowRect(Main()->m_hWnd, &tree.frame);
    tree.style = GetWindowLongPtrW(Main()->m_hWnd, GWL_STYLE);
    return tree;
  }
  static void Collect(HWND parent, std::map<HWND, bool>& out) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      out[child] = ::IsWindowVisible(child) != FALSE;
      Collect(child, out);
    }
  }
  bool TabStripShown() {
    KitMDITabWnd* strip = Main()->GetMDIClientArea().GetGroup(0);
    return Shown(strip);
  }
  KitToolbar* ExitBar() { return Main()->GetFullScreenManager().GetToolbar(); }

  // The preferences the tests change, put back for the next test.
  static constexpr std::array<int32_t CReader_Preferences::*, 7> kSaved = {
      &CReader_Preferences::bFulScreenShowMenuBar,   &CReader_Preferences::bFulScreenShowTabBar,
      &CReader_Preferences::bFulScreenShowStatusBar, &CReader_Preferences::bFulScreenShowExitBtn,
      &CReader_Preferences::bAutoHideStauts,         &CReader_Preferences::nOpenFileMode,
      &CReader_Preferences::AllowHideControls};
  std::array<int32_t, 7> saved_{};
  EventLog log_;
};

TEST_F(FrameModes, FullScreenWithNoBarsWantedShowsNoneAndLeavingRestoresTheTree) {
  CPDFView* view = StartWithDocuments();
  ASSERT_NE(view, nullptr);
  CReader_Preferences& prefs = Reader_GetPreferences();
  prefs.bFulScreenShowMenuBar = prefs.bFulScreenShowTabBar = 0;
  prefs.bFulScreenShowStatusBar = prefs.bFulScreenShowExitBtn = 0;
  Main()->ShowMenuBar();
  ui_->Settle();
  ASSERT_TRUE(Shown(Main()->GetKitMenuBar()));
  ASSERT_TRUE(Shown(&Main()->GetStatusBarWindow()));
  ASSERT_TRUE(TabStripShown());
  const Tree before = Snapshot();

  Command(2219);
  ASSERT_TRUE(Main()->IsFullScreen());
  EXPECT_TRUE(view->IsFullScreenActive());
  EXPECT_EQ(Main()->IsFrameFullScreen(), 1);
  EXPECT_EQ(Reader_GetRuntimeState().bFullScreen, 1);
  EXPECT_FALSE(Shown(Main()->GetKitMenuBar()));
  EXPECT_FALSE(Shown(&Main()->GetStatusBarWindow()));
  EXPECT_FALSE(Shown(&Main()->GetCaptionBar()));
  EXPECT_FALSE(TabStripShown());
  EXPECT_FALSE(Shown(ExitBar()));
  EXPECT_FALSE(GetWindowLongPtrW(Main()->m_hWnd, GWL_STYLE) & WS_THICKFRAME);
  EXPECT_EQ(Main()->IsReadModeButtonEnabled(), 0);
  // No window below the frame shows that did not show before.
  for (const auto& [window, shown] : Snapshot().shown)
    if (shown && before.shown.count(window)) {
      EXPECT_TRUE(before.shown.at(window)) << window;
    }

  Command(2219);
  EXPECT_FALSE(Main()->IsFullScreen());
  EXPECT_FALSE(view->IsFullScreenActive());
  EXPECT_EQ(Reader_GetRuntimeState().bFullScreen, 0);
  const Tree after = Snapshot();
  EXPECT_TRUE(after == before);
  for (const auto& [window, shown] : before.shown) {
    char16_t cls[64] = {};
    ::GetClassNameW(window, cls, 64);
    EXPECT_EQ(after.shown.count(window) ? after.shown.at(window) : !shown, shown)
        << static_cast<const char*>(CKL_ByteString::FromUnicode(CKL_WideString(cls))) << " "
        << ::GetDlgCtrlID(window);
  }
  EXPECT_EQ(after.style, before.style);
  EXPECT_EQ(after.frame.right - after.frame.left, before.frame.right - before.frame.left);
  EXPECT_EQ(after.frame.top, before.frame.top);
  EXPECT_EQ(Main()->IsReadModeButtonEnabled(), 1);
}

TEST_F(FrameModes, FullScreenShowsTheBarsItsPreferencesAskFor) {
  ASSERT_NE(StartWithDocuments(), nullptr);
  CReader_Preferences& prefs = Reader_GetPreferences();
  prefs.bFulScreenShowMenuBar = prefs.bFulScreenShowTabBar = 1;
  prefs.bFulScreenShowStatusBar = prefs.bFulScreenShowExitBtn = 1;
  Main()->HideMenuBar();
  ui_->Settle();
  Command(2219);
  ASSERT_TRUE(Main()->IsFullScreen());
  EXPECT_TRUE(Shown(Main()->GetKitMenuBar()));
  EXPECT_TRUE(Shown(&Main()->GetStatusBarWindow()));
  EXPECT_TRUE(TabStripShown());
  EXPECT_FALSE(Shown(&Main()->GetCaptionBar()));
  KitToolbar* bar = ExitBar();
  ASSERT_TRUE(Shown(bar));
  ASSERT_NE(bar->GetButton(0), nullptr);
  EXPECT_EQ(bar->GetButton(0)->m_strText, u"Exit Full Screen");
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(Text(63578))), u"Exit Full Screen");
  char16_t title[64] = {};
  ::GetWindowTextW(bar->m_hWnd, title, 64);
  EXPECT_EQ(std::u16string(title), u"Full Screen");

  // The exit button's command leaves through the view; the menu bar the
  // user had hidden is hidden again.
  ::SendMessageW(Main()->m_hWnd, WM_COMMAND, bar->GetButton(0)->m_nID, 0);
  ui_->Settle();
  EXPECT_FALSE(Main()->IsFullScreen());
  EXPECT_FALSE(Shown(Main()->GetKitMenuBar()));
  EXPECT_TRUE(Shown(&Main()->GetStatusBarWindow()));
  EXPECT_TRUE(Shown(&Main()->GetCaptionBar()));
}

TEST_F(FrameModes, EventsArriveInOrderAndTheHandToolBecomesCurrent) {
  ASSERT_NE(StartWithDocuments(), nullptr);
  CReader_App* app = app_->GetReaderApp();
  Reader_SetCurrentToolPointer(nullptr);
  Command(2219);
  EXPECT_EQ(Reader_GetCurrentToolPointer(), app->GetHandTool());
  Command(2219);
  Command(33265);
  EXPECT_EQ(Main()->IsReadMode(), 1);
  Command(33265);
  EXPECT_EQ(Main()->IsReadMode(), 0);
  EXPECT_EQ(log_.events, (std::vector<int>{7, 8, 13, 14}));
}

TEST_F(FrameModes, ReadModeSurvivesFullScreenWithItsToolbar) {
  CPDFView* view = StartWithDocuments();
  ASSERT_NE(view, nullptr);
  Reader_GetPreferences().bAutoHideStauts = 0;
  auto* child = FwDynamicDowncast<CPDFChildFrame>(Main()->MDIGetActive());
  ASSERT_NE(child, nullptr);

  Command(33265);
  ASSERT_EQ(Main()->IsReadMode(), 1);
  CReader_ReadModeBar* toolbar = Main()->GetReadModeBar();
  ASSERT_NE(toolbar, nullptr);
  CAutoHideBar* bar = toolbar->GetBar();
  ASSERT_TRUE(bar && bar->m_hWnd);
  EXPECT_TRUE(::IsWindowVisible(bar->m_hWnd));
  EXPECT_FALSE(Shown(&Main()->GetStatusBarWindow()));
  EXPECT_FALSE(TabStripShown());
  EXPECT_EQ(child->GetFullScreenLayoutState(), 2);
  // The bar is centred 70 pixels above the client area's bottom.
  RECT client{}, window{};
  ::GetClientRect(Main()->m_hWnd, &client);
  POINT bottom{0, client.bottom};
  ::ClientToScreen(Main()->m_hWnd, &bottom);
  ::GetWindowRect(bar->m_hWnd, &window);
  EXPECT_EQ(window.top, bottom.y - 70);

  Command(2219);
  ASSERT_TRUE(Main()->IsFullScreen());
  EXPECT_FALSE(::IsWindowVisible(bar->m_hWnd));
  EXPECT_EQ(child->GetFullScreenLayoutState(), 1);
  Command(2219);
  EXPECT_FALSE(Main()->IsFullScreen());
  EXPECT_EQ(Main()->IsReadMode(), 1);
  EXPECT_EQ(Main()->GetReadModeBar(), toolbar);
  EXPECT_TRUE(::IsWindowVisible(bar->m_hWnd));
  EXPECT_FALSE(Shown(&Main()->GetStatusBarWindow()));
  EXPECT_EQ(child->GetFullScreenLayoutState(), 2);

  Command(33265);
  EXPECT_EQ(Main()->IsReadMode(), 0);
  EXPECT_FALSE(::IsWindowVisible(bar->m_hWnd));
  EXPECT_TRUE(Shown(&Main()->GetStatusBarWindow()));
  EXPECT_TRUE(TabStripShown());
  EXPECT_EQ(child->GetFullScreenLayoutState(), 0);
}

TEST_F(FrameModes, ReadModeBarsPageBoxTakesTypedPagesAndTheStatusBarFollowsAfter) {
  CPDFView* view = StartWithDocuments();
  ASSERT_NE(view, nullptr);
  auto* docked = FwDynamicDowncast<KitRibbonComboBox>(
      Main()->GetStatusBarWindow().FindElement(kStatusPageNumberBox));
  ASSERT_NE(docked, nullptr);
  Command(33265);
  ASSERT_EQ(Main()->IsReadMode(), 1);
  CAutoHideBar* bar = Main()->GetReadModeBar() ? Main()->GetReadModeBar()->GetBar() : nullptr;
  ASSERT_TRUE(bar && bar->m_hWnd);
  auto* box = FwDynamicDowncast<KitRibbonComboBox>(bar->FindElement(kStatusPageNumberBox));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->GetEditHwnd(), nullptr);
  EXPECT_EQ(Main()->GetPageComboBox(), box->GetHwnd());
  EXPECT_EQ(box->GetText(), u"1 / 3");

  ui_->Click(box->GetEditHwnd(), POINT{5, 5});
  ASSERT_EQ(::GetFocus(), box->GetEditHwnd());
  ::SendMessageW(box->GetEditHwnd(), EM_SETSEL, 0, -1);
  ui_->Type(u"3");
  ui_->Key(VK_RETURN);
  ui_->Settle();
  EXPECT_EQ(view->GetCurrentPageIndex(), 2);
  EXPECT_EQ(box->GetText(), u"3 / 3");

  Command(33265);
  EXPECT_EQ(Main()->IsReadMode(), 0);
  EXPECT_EQ(Main()->GetPageComboBox(), docked->GetHwnd());
  EXPECT_EQ(docked->GetText(), u"3 / 3");
}

TEST_F(FrameModes, ReadModeWithAutoHideStatusWatchesThePointerInsteadOfHidingTheBar) {
  ASSERT_NE(StartWithDocuments(), nullptr);
  Reader_GetPreferences().bAutoHideStauts = 1;
  ui_->ClearTrace();
  Command(33265);
  bool timer_started = false;
  for (const plat::test::TraceEntry& e : ui_->Trace(Main()->m_hWnd))
    timer_started |= e.message == WM_TIMER && e.wParam == 3;
  ui_->Advance(150);
  for (const plat::test::TraceEntry& e : ui_->Trace(Main()->m_hWnd))
    timer_started |= e.message == WM_TIMER && e.wParam == 3;
  EXPECT_TRUE(timer_started);
  Command(33265);
}

TEST_F(FrameModes, ReadModeButtonSwitchesItsPictureAndTip) {
  TestPackage package;
  for (KL_UINT32 id : {1123u, 1116u}) package.Add(id);
  Reader_SetPictureResourcePackage(&package);
  ASSERT_NE(StartWithDocuments(), nullptr);
  ASSERT_EQ(Main()->IsTabbedToolbarMode(), 0);
  CReadModeButton* button = nullptr;
  for (HWND child = ::GetWindow(Main()->m_hWnd, GW_CHILD); child && !button;
       child = ::GetWindow(child, GW_HWNDNEXT))
    button = FwDynamicDowncast<CReadModeButton>(FwWnd::FromHandlePermanent(child));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetShownImageId(), 1123);
  EXPECT_EQ(button->GetTooltip(), u"View file in Read Mode");
  EXPECT_TRUE(::IsWindowEnabled(button->m_hWnd));
  Command(33265);
  EXPECT_EQ(button->GetShownImageId(), 1116);
  EXPECT_EQ(button->GetTooltip(),
            u"Exit Read Mode. Using Ctrl+tab will change through opened PDFs.");
  Command(33265);
  EXPECT_EQ(button->GetShownImageId(), 1123);
  EXPECT_EQ(button->GetTooltip(), u"View file in Read Mode");
  // Enabling waits while the kit's full screen is on.
  Command(2219);
  Main()->EnableReadModeButton(1);
  EXPECT_FALSE(::IsWindowEnabled(button->m_hWnd));
  Command(2219);
  EXPECT_TRUE(::IsWindowEnabled(button->m_hWnd));
}

TEST_F(FrameModes, TheOpenModeEntersFullScreenOrReadMode) {
  Start();
  ASSERT_NE(Main(), nullptr);
  Reader_GetPreferences().nOpenFileMode = 2;
  CPDFView* view = Open(Write("one.pdf", MakePdf(3)));
  ASSERT_NE(view, nullptr);
  ui_->Settle();
  EXPECT_TRUE(Main()->IsFullScreen());
  EXPECT_TRUE(view->IsFullScreenActive());
  Command(2219);
  EXPECT_FALSE(Main()->IsFullScreen());

  Reader_GetPreferences().nOpenFileMode = 1;
  ASSERT_NE(Open(Write("two.pdf", MakePdf(2))), nullptr);
  ui_->Settle();
  EXPECT_FALSE(Main()->IsFullScreen());
  EXPECT_EQ(Main()->IsReadMode(), 1);
  Command(33265);
}

TEST_F(FrameModes, ADocumentsHiddenToolbarsComeBackWithAnotherTab) {
  Start();
  ASSERT_NE(Main(), nullptr);
  Reader_GetPreferences().AllowHideControls = 1;
  Main()->ShowMenuBar();
  ui_->Settle();
  // The classic toolbars that show before any document asks.
  std::vector<HWND> toolbars;
  for (HWND child = ::GetWindow(Main()->m_hWnd, GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT))
    if (auto* bar = FwDynamicDowncast<KitToolbar>(FwWnd::FromHandlePermanent(child));
        bar && ::IsWindowVisible(child))
      toolbars.push_back(child);
  ASSERT_FALSE(toolbars.empty());
  ASSERT_NE(Open(Write("plain.pdf", MakePdf(1))), nullptr);
  ASSERT_NE(Open(Write("hiding.pdf",
                       MakePdf(1, "/ViewerPreferences << /HideToolbar true /HideMenubar true >>"))),
            nullptr);
  ui_->Settle();
  for (HWND bar : toolbars) EXPECT_FALSE(::IsWindowVisible(bar));
  EXPECT_FALSE(Shown(Main()->GetKitMenuBar()));

  // The other tab activated: everything is back.
  std::vector<HWND> tabs = Main()->TabFrames();
  ASSERT_EQ(tabs.size(), 2u);
  ::SendMessageW(Main()->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(tabs[0]), 0);
  ui_->Settle();
  for (HWND bar : toolbars) EXPECT_TRUE(::IsWindowVisible(bar));
  EXPECT_TRUE(Shown(Main()->GetKitMenuBar()));
}

TEST_F(FrameModes, MenuBarToggleFollowsTheMenuBarAndItsUpdateRule) {
  ASSERT_NE(StartWithDocuments(), nullptr);
  Main()->HideMenuBar();
  ui_->Settle();
  struct State : FwCmdUI {
    void Enable(BOOL on) override { enabled = on != FALSE; }
    void SetCheck(int check) override { checked = check; }
    bool enabled = false;
    int checked = -1;
  };
  State state;
  state.m_nID = 2257;
  Main()->OnUpdateToggleMenuBar(&state);
  EXPECT_TRUE(state.enabled);
  EXPECT_EQ(state.checked, 0);
  Command(2257);
  EXPECT_TRUE(Shown(Main()->GetKitMenuBar()));
  Main()->OnUpdateToggleMenuBar(&state);
  EXPECT_EQ(state.checked, 1);
  Command(2257);
  EXPECT_FALSE(Shown(Main()->GetKitMenuBar()));
}

TEST_F(FrameModes, EnterAndLeaveThroughTheKeys) {
  ASSERT_NE(StartWithDocuments(), nullptr);
  ::SetFocus(Main()->m_hWnd);
  ui_->Key(VK_F11);
  ui_->Settle();
  EXPECT_TRUE(Main()->IsFullScreen());
  auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsFullScreenActive());
  ui_->Key(VK_ESCAPE);
  ui_->Settle();
  EXPECT_FALSE(Main()->IsFullScreen());
  EXPECT_FALSE(view->IsFullScreenActive());
}

TEST_F(FrameModes, AnEmbeddedRunNeverEntersFullScreen) {
  Start({"/Embedding"});
  ASSERT_NE(Main(), nullptr);
  const LONG_PTR style = GetWindowLongPtrW(Main()->m_hWnd, GWL_STYLE);
  EXPECT_EQ(Main()->EnterFullScreen(), 0);
  EXPECT_FALSE(Main()->IsFullScreen());
  EXPECT_EQ(Main()->IsFrameFullScreen(), 0);
  EXPECT_EQ(Reader_GetRuntimeState().bFullScreen, 0);
  EXPECT_EQ(GetWindowLongPtrW(Main()->m_hWnd, GWL_STYLE), style);
}

}  // namespace
}  // namespace frame_modes_test
