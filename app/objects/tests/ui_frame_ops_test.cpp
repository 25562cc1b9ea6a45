// The UI manager's operations on the main frame through a fake frame host:
// showing toolbars (first placement, full screen, tabbed mode), toolbars
// found and made on demand, docking bars by name in frame layouts, the file
// notice, document properties, preferences and child frames.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/creader_tabbedtoolbar.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/reader_filemessage.h"
#include "app/core/config/reader_language.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_toolbars.h"
#include "platform/controls/win_dialog.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_tabbed_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace ui_frame_ops_test {

namespace {

using app_test::Log;
using app_test::Trace;
using Tags = std::vector<std::string>;

std::string Narrow(const CKL_WideString& text) {
  std::string out;
  for (const char16_t* p = static_cast<const char16_t*>(text); *p; ++p)
    out.push_back(static_cast<char>(*p));
  return out;
}

class OpsHost : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  int32_t IsTabbedToolbar() override { return tabbed_bar ? 1 : 0; }
  int32_t IsFullScreen() override { return full_screen; }
  int32_t IsInPlaceDocFrame() override { return in_place_window ? 1 : 0; }
  KitTabbedToolbar* GetTabbedToolbar() override { return tabbed_bar; }
  void PlaceFloatingToolbar(KitToolbar* bar) override {
    Log("place");
    bar->m_bPlaced = TRUE;
  }
  HWND GetActiveView() override { return view; }
  HWND GetActiveViewFrame() override { return view_frame; }
  HWND GetActiveChildFrame() override { return child_frame; }
  bool IsDocumentChildFrame(HWND window) override { return window && window == child_frame; }
  HWND GetChildFrameViewContainer(HWND child) override {
    return child == child_frame ? views : nullptr;
  }
  int32_t AddTabSheetPage(FwWnd*, const CKL_WideString& title, FwWnd*, int32_t order) override {
    Log("sheet " + Narrow(title) + " " + std::to_string(order));
    return 1;
  }
  FwWnd* GetTabSheetPage(FwWnd* sheet) override { return sheet; }
  int32_t AddPreferencesDialogPage(FwWnd*, const CKL_WideString& name, FwWnd*) override {
    Log("dialog page " + Narrow(name));
    return 1;
  }
  void RunPreferences(HWND parent, const CKL_WideString& page) override {
    Log("preferences " + Narrow(page) + (parent == in_place_window ? " in place" : " main"));
  }

  KitTabbedToolbar* tabbed_bar = nullptr;
  int32_t full_screen = 0;
  HWND view = nullptr;
  HWND view_frame = nullptr;
  HWND child_frame = nullptr;
  HWND views = nullptr;
};

struct OpsFixture : app_test::UiFixture {
  explicit OpsFixture(plat::test::UiSession& session) : ui_session(session) {
    app.SetFrameHost(&ops);
    frame = new KitFrameWnd;
    EXPECT_TRUE(frame->Create(FwDefaultWindowClass(), u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{40, 30, 740, 430}));
    EXPECT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    ops.main_window = frame->m_hWnd;
  }
  ~OpsFixture() {
    while (ui().GetToolbarCount() > 0) ui().DestroyToolbar(ui().GetToolbar(0));
    frame->DestroyWindow();
    ui_session.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }
  CReader_Toolbar* Managed(const char* name) {
    CReader_Toolbar* t = ui().CreateToolbar(CKL_ByteString(name), CKL_WideString(u"T"), nullptr, 1);
    EXPECT_TRUE(t->Create(frame, 1));
    t->SetFrameManaged();
    return t;
  }
  // Puts the frame in tabbed mode on bar once its window is made on the
  // frame (made); the bar deletes itself with its window.
  bool InTabbedMode(KitTabbedToolbar* bar, BOOL made) {
    bar->m_bAutoDelete = TRUE;
    if (!made) return false;
    ops.tabbed_bar = bar;
    return true;
  }

  plat::test::UiSession& ui_session;
  OpsHost ops{&app};
  KitFrameWnd* frame = nullptr;
};

using ReaderFrameOps = app_test::OnUiSession<OpsFixture>;

TEST_F(ReaderFrameOps, ShowingAToolbarPlacesItOnceAndMovesItInFullScreen) {
  CReader_Toolbar* managed = f.Managed("Managed");
  CReader_Toolbar* plain =
      f.ui().CreateToolbar(CKL_ByteString("Plain"), CKL_WideString(), nullptr, 1);
  ASSERT_TRUE(plain->Create(f.frame, 1));
  Trace().clear();

  f.ui().ShowToolbar(plain, 0);  // not frame-managed: untouched
  EXPECT_EQ(plain->IsVisible(), 1);
  f.ui().ShowToolbar(managed, 0);
  EXPECT_EQ(managed->IsVisible(), 0);
  f.ui().ShowToolbar(managed, 1);
  EXPECT_EQ(managed->IsVisible(), 1);
  EXPECT_EQ(Trace(), (Tags{"place"}));  // the first time only

  // Floating in full screen: 30 right of and 100 below the frame's corner.
  KitMiniFrame* floating =
      f.frame->GetDockManager()->FloatBar(managed->GetBarWnd(), RECT{500, 400, 700, 460});
  ASSERT_NE(floating, nullptr);
  RECT before{};
  GetWindowRect(floating->m_hWnd, &before);
  f.ui().ShowToolbar(managed, 1);
  RECT same{};
  GetWindowRect(floating->m_hWnd, &same);
  EXPECT_EQ(same.left, before.left);  // not in full screen
  f.ops.full_screen = 1;
  f.ui().ShowToolbar(managed, 1);
  RECT frame_rect{}, moved{};
  GetWindowRect(f.frame->m_hWnd, &frame_rect);
  GetWindowRect(floating->m_hWnd, &moved);
  EXPECT_EQ(moved.left, frame_rect.left + 30);
  EXPECT_EQ(moved.top, frame_rect.top + 100);
  EXPECT_EQ(moved.right - moved.left, before.right - before.left);
  EXPECT_EQ(moved.bottom - moved.top, before.bottom - before.top);

  // The toolbar's own Show moves it the same way.
  SetWindowPos(floating->m_hWnd, nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  managed->Show(1, 0);
  GetWindowRect(floating->m_hWnd, &moved);
  EXPECT_EQ(moved.left, frame_rect.left + 30);

  // A floating toolbar that goes takes its floating frame with it.
  HWND floating_window = floating->m_hWnd;
  f.ui().DestroyToolbar(managed);
  ui.RunUntilIdle();
  EXPECT_FALSE(IsWindow(floating_window));

  // Embedded, a bar never placed stays where it is.
  Trace().clear();
  HWND in_place = ui.CreateTopLevel(u"In place", DefWindowProcW, {0, 0, 100, 100});
  f.ops.in_place_window = in_place;
  CReader_Toolbar* embedded = f.Managed("Embedded");
  f.ui().ShowToolbar(embedded, 1);
  EXPECT_TRUE(Trace().empty());
  f.ops.in_place_window = nullptr;
  DestroyWindow(in_place);
}

TEST_F(ReaderFrameOps, InTabbedModeToolbarsJoinAndLeaveTheTabbedToolbar) {
  auto* tabbed = new KitTabbedToolbar;
  ASSERT_TRUE(f.InTabbedMode(tabbed, tabbed->Create(f.frame)));
  CReader_Toolbar* first = f.Managed("First");
  CReader_Toolbar* second = f.Managed("Second");
  f.ui().ShowToolbar(first, 1);
  f.ui().ShowToolbar(second, 1);
  const int first_tab = tabbed->FindTab(first->GetBarHandle());
  const int second_tab = tabbed->FindTab(second->GetBarHandle());
  ASSERT_GE(first_tab, 0);
  ASSERT_GE(second_tab, 0);
  f.ui().ShowToolbar(second, 1);  // already a tab: not added twice
  EXPECT_EQ(tabbed->GetTabWnd()->GetTabsNum(), 2);
  // Only the active tab's bar shows.
  const int active = tabbed->GetTabWnd()->GetActiveTab();
  EXPECT_EQ(first->IsVisible(), active == first_tab ? 1 : 0);
  EXPECT_EQ(second->IsVisible(), active == second_tab ? 1 : 0);

  f.ui().ActivateToolbarTab(first);
  EXPECT_EQ(tabbed->GetTabWnd()->GetActiveTab(), first_tab);
  f.ui().ActivateToolbarTab(second);
  EXPECT_EQ(tabbed->GetTabWnd()->GetActiveTab(), tabbed->FindTab(second->GetBarHandle()));

  // Focusing an edit box of a toolbar in another tab brings that tab up.
  auto* find = new CReader_ToolButton;
  find->SetCommandId(46200);
  first->InsertButton(find, -1);
  find->MakeEditBox(100);
  first->GetBarWnd()->AdjustLayout();
  ui.RunUntilIdle();
  ASSERT_NE(find->GetEditControl(), nullptr);
  find->FocusEditControl();
  EXPECT_EQ(tabbed->GetTabWnd()->GetActiveTab(), first_tab);
  EXPECT_EQ(GetFocus(), find->GetEditControl());

  f.ui().ShowToolbar(first, 0);
  EXPECT_LT(tabbed->FindTab(first->GetBarHandle()), 0);
  EXPECT_EQ(first->IsVisible(), 0);
  EXPECT_EQ(tabbed->GetTabWnd()->GetTabsNum(), 1);
  f.ops.tabbed_bar = nullptr;
}

TEST_F(ReaderFrameOps, AContextualToolbarStepsOffItsTabWhileHiddenAndTakesItBack) {
  auto* tabbed = new CReader_TabbedToolbar;
  ASSERT_TRUE(f.InTabbedMode(tabbed, tabbed->CreateForFrame(f.frame)));
  CReader_Toolbar* basic = f.Managed("Basic");
  CReader_Toolbar* format = f.Managed("Format");
  CReader_Toolbar* property = f.Managed("Property");
  EXPECT_EQ(basic->IsContextual(), 0);
  EXPECT_EQ(format->IsContextual(), 1);
  EXPECT_EQ(property->IsContextual(), 1);
  for (CReader_Toolbar* t : {basic, format, property}) f.ui().ShowToolbar(t, 1);
  KitTabWnd* tabs = tabbed->GetTabWnd();
  ASSERT_EQ(tabs->GetTabsNum(), 3);

  // The active contextual tab: hiding its toolbar activates tab 0 and
  // remembers it; showing it again makes its (new) tab active.
  tabs->SetActiveTab(tabbed->FindTab(format->GetBarHandle()));
  f.ui().ShowToolbar(format, 0);
  EXPECT_EQ(tabbed->FindTab(format->GetBarHandle()), -1);
  EXPECT_EQ(tabs->GetActiveTab(), 0);
  EXPECT_EQ(tabbed->GetRememberedToolbar(), CKL_ByteString("Format"));
  f.ui().ShowToolbar(format, 1);
  EXPECT_EQ(tabs->GetActiveTab(), tabbed->FindTab(format->GetBarHandle()));
  EXPECT_GE(tabs->GetActiveTab(), 0);

  // A contextual toolbar hidden while another tab is active comes back
  // without taking the active tab; an ordinary one never remembers.
  tabs->SetActiveTab(tabbed->FindTab(basic->GetBarHandle()));
  tabbed->ForgetRememberedToolbar();
  f.ui().ShowToolbar(property, 0);
  f.ui().ShowToolbar(property, 1);
  EXPECT_EQ(tabs->GetActiveTab(), tabbed->FindTab(basic->GetBarHandle()));
  f.ui().ShowToolbar(basic, 0);
  EXPECT_TRUE(tabbed->GetRememberedToolbar().IsEmpty());
  f.ops.tabbed_bar = nullptr;
}

TEST_F(ReaderFrameOps, FindToolbarMakesTheKitWindowAtOnceWhenAskedTo) {
  struct Case {
    const char* name;
    KitTabbedToolbar* tabbed;
    LONG button, image;
  };
  KitTabbedToolbar tabbed;  // only asked whether the mode is on
  for (const Case& c : {Case{"Found", nullptr, 31, 24}, Case{"Tabbed", &tabbed, 40, 32}}) {
    f.ops.tabbed_bar = c.tabbed;
    CReader_Toolbar* t = f.ui().FindToolbar(CKL_ByteString(c.name), f.frame);
    ASSERT_NE(t, nullptr) << c.name;
    KitToolbar* bar = t->GetBarWnd();
    ASSERT_NE(bar, nullptr) << c.name;
    EXPECT_NE(bar->m_hWnd, nullptr) << c.name;
    EXPECT_EQ(bar->GetControlStyle(), 0x2000u) << c.name;
    EXPECT_EQ(bar->GetButtonSize().cx, c.button) << c.name;
    EXPECT_EQ(bar->GetImageSize().cx, c.image) << c.name;
    EXPECT_EQ(bar->GetParent(), f.frame) << c.name;
    EXPECT_EQ(f.ui().FindToolbarByKitWindow(bar->m_hWnd), t) << c.name;
  }
  f.ops.tabbed_bar = nullptr;
  EXPECT_EQ(f.ui().FindToolbar(CKL_ByteString("found"), f.frame), f.ui().GetToolbar(0));
  EXPECT_EQ(f.ui().GetToolbarCount(), 2);

  // Buttons by command on a given kit window.
  CReader_Toolbar* t = f.ui().GetToolbar(0);
  auto* button = new CReader_ToolButton;
  button->SetCommandId(46100);
  t->InsertButton(button, -1);
  EXPECT_EQ(f.ui().FindButton(46100, t->GetBarHandle()), button);
  EXPECT_EQ(f.ui().FindButton(46100, f.ui().GetToolbar(1)->GetBarHandle()), nullptr);
  EXPECT_EQ(f.ui().FindToolbarByWindowAndCommand(t->GetBarHandle(), 46100), t);
  EXPECT_EQ(f.ui().FindToolbarByWindowAndCommand(t->GetBarHandle(), 46101), nullptr);
  EXPECT_EQ(f.ui().FindToolbarByKitWindow(nullptr), nullptr);
}

TEST_F(ReaderFrameOps, DockingBarsAreShownAndHiddenByNameInTheActiveViewsFrame) {
  ASSERT_TRUE(FwRegisterControlBarClass());
  auto* bookmarks = new KitDockingPane;
  auto* layers = new KitDockingPane;
  auto* pages = new KitDockingPane;
  ASSERT_TRUE(bookmarks->Create(u"Bookmarks", f.frame, SIZE{200, 150}, TRUE, 301));
  ASSERT_TRUE(layers->Create(u"Layers", f.frame, SIZE{200, 150}, TRUE, 302));
  ASSERT_TRUE(pages->Create(u"Pages", f.frame, SIZE{200, 150}, TRUE, 303));
  ASSERT_TRUE(bookmarks->DockToFrameWindow(CBRS_ALIGN_LEFT));
  KitTabbedPane* group = layers->AttachToTabWnd(bookmarks);
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(pages->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  ui.RunUntilIdle();

  HWND view = ui.CreateTopLevel(u"View", DefWindowProcW, {0, 0, 100, 100});
  f.ops.view_frame = f.frame->m_hWnd;
  CReader_DockLayout* layout = f.ui().NewFrameLayout(f.frame->m_hWnd);
  layout->AddBar("Bookmarks", bookmarks);
  layout->AddBar("Layers", layers);
  layout->AddBar("Pages", pages);
  EXPECT_EQ(f.ui().GetFrameLayout(f.frame->m_hWnd), layout);

  // Without an active view nothing happens.
  f.ui().ShowDockBar(CKL_ByteString("Pages"), 0);
  pages->ShowControlBar(FALSE, FALSE, FALSE);
  f.ui().ShowDockBar(CKL_ByteString("Pages"), 1);
  EXPECT_FALSE(IsWindowVisible(pages->m_hWnd));
  f.ops.view = view;
  f.ui().ShowDockBar(CKL_ByteString("Pages"), 1);
  EXPECT_TRUE(IsWindowVisible(pages->m_hWnd));

  // A tabbed bar's tab is made active; hiding it collapses the group, while
  // a bar outside any group is not hidden.
  KitTabWnd* tabs = group->GetUnderlyingWindow();
  ASSERT_NE(tabs, nullptr);
  f.ui().ShowDockBar(CKL_ByteString("Bookmarks"), 1);
  EXPECT_EQ(tabs->GetTabWnd(tabs->GetActiveTab()), bookmarks);
  f.ui().ShowDockBar(CKL_ByteString("Layers"), 1);
  EXPECT_EQ(tabs->GetTabWnd(tabs->GetActiveTab()), layers);
  EXPECT_TRUE(IsWindowVisible(group->m_hWnd));
  f.ui().ShowDockBar(CKL_ByteString("Pages"), 0);
  EXPECT_TRUE(IsWindowVisible(pages->m_hWnd));
  f.ui().ShowDockBar(CKL_ByteString("Layers"), 0);
  EXPECT_FALSE(IsWindowVisible(group->m_hWnd));
  f.ui().ShowDockBar(CKL_ByteString("Missing"), 1);  // no bar of that name

  // The child frame's bars all at once; other windows are ignored.
  f.ops.child_frame = f.frame->m_hWnd;
  f.ui().ShowChildFrameBars(view, 0);
  EXPECT_TRUE(IsWindowVisible(pages->m_hWnd));
  f.ui().ShowChildFrameBars(f.frame->m_hWnd, 0);
  EXPECT_FALSE(IsWindowVisible(pages->m_hWnd));
  f.ui().ShowChildFrameBars(f.frame->m_hWnd, 1);
  EXPECT_TRUE(IsWindowVisible(pages->m_hWnd));

  // A newer layout replaces the entry; a deleted one is no longer found.
  CReader_DockLayout* newer = f.ui().NewFrameLayout(f.frame->m_hWnd);
  EXPECT_EQ(f.ui().GetFrameLayout(f.frame->m_hWnd), newer);
  f.ui().DeleteFrameLayout(newer);
  EXPECT_EQ(f.ui().GetFrameLayout(f.frame->m_hWnd), nullptr);
  f.ui().ShowDockBar(CKL_ByteString("Pages"), 0);  // nothing to work on
  f.ui().DeleteFrameLayout(layout);
  f.ui().DeleteFrameLayout(nullptr);
  DestroyWindow(view);
}

TEST_F(ReaderFrameOps, TheFileNoticeShowsTheTextInItsReadOnlyField) {
  std::u16string field, caption;
  LONG_PTR style = 0;
  ui.OnModal({.class_name = u"#32770"}, [&](plat::test::UiSession& s, HWND box) {
    char16_t text[512] = {};
    GetDlgItemTextW(box, kReaderFileMessageField, text, 512);
    field = text;
    GetWindowTextW(box, text, 512);
    caption = text;
    style = GetWindowLongPtrW(GetDlgItem(box, kReaderFileMessageField), GWL_STYLE);
    EXPECT_EQ(GetWindow(box, GW_OWNER), f.frame->m_hWnd);
    plat::test::PressButton(IDOK)(s, box);
  });
  f.ui().ShowFileMessage(CKL_WideString(u"C:\\Docs\\launch me.exe"));
  EXPECT_EQ(field, u"C:\\Docs\\launch me.exe");
  CKL_WideString program;
  Reader_LoadString(program, 62021);
  EXPECT_EQ(caption, static_cast<const char16_t*>(program));
  EXPECT_NE(style & ES_READONLY, 0);
}

CKL_WideString g_seen_page;

TEST_F(ReaderFrameOps, DocumentPropertiesKnowTheirPageOnlyWhileTheCommandRuns) {
  f.ui().ShowDocumentProperties(CKL_WideString(u"Fonts"));  // no active view: nothing
  f.ops.view =
      ui.CreateTopLevel(u"View",
                        [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                          if (message == WM_COMMAND && wParam == 2212) {
                            Log("properties");
                            g_seen_page = Reader_GetDocumentPropertiesPage();
                          }
                          return DefWindowProcW(hwnd, message, wParam, lParam);
                        },
                        {0, 0, 100, 100});
  Trace().clear();
  f.ui().ShowDocumentProperties(CKL_WideString(u"Fonts"));
  EXPECT_EQ(Trace(), (Tags{"properties"}));  // sent: done on return
  EXPECT_EQ(g_seen_page, CKL_WideString(u"Fonts"));
  EXPECT_EQ(Reader_GetDocumentPropertiesPage(), CKL_WideString());
  DestroyWindow(f.ops.view);
}

TEST_F(ReaderFrameOps, PreferencesAndChildFramesGoThroughTheFrameHost) {
  FwWnd* sheet = f.frame;
  Trace().clear();
  EXPECT_EQ(f.ui().AddPreferencePage(sheet, CKL_WideString(u"Scripts"), nullptr, 7), 1);
  EXPECT_EQ(f.ui().AddPreferencePage(nullptr, CKL_WideString(u"None"), nullptr, 7), 0);
  EXPECT_EQ(f.ui().GetTabSheetPage(sheet), sheet);
  EXPECT_EQ(f.ui().AddPreferencesDialogPage(sheet, CKL_WideString(u"Spelling"), nullptr), 1);
  f.ui().ShowPreferences(CKL_WideString(u"General"));
  HWND in_place = ui.CreateTopLevel(u"In place", DefWindowProcW, {0, 0, 100, 100});
  f.ops.in_place_window = in_place;
  f.ui().ShowPreferences(CKL_WideString(u"General"));
  f.ops.in_place_window = nullptr;
  EXPECT_EQ(Trace(), (Tags{"sheet Scripts 7", "dialog page Spelling", "preferences General main",
                           "preferences General in place"}));

  // A document child frame's view container; other windows are ignored.
  HWND child = ui.CreateTopLevel(u"Child", DefWindowProcW, {0, 0, 100, 100});
  HWND views = ui.CreateTopLevel(u"Views", DefWindowProcW, {0, 0, 100, 100});
  EXPECT_EQ(f.ui().GetActiveChildFrameWindow(), nullptr);
  f.ops.child_frame = child;
  f.ops.views = views;
  EXPECT_EQ(f.ui().GetActiveChildFrameWindow(), child);
  f.ui().ShowChildFrameViews(in_place, 0);
  EXPECT_TRUE(IsWindowVisible(views));
  f.ui().ShowChildFrameViews(child, 0);
  EXPECT_FALSE(IsWindowVisible(views));
  f.ui().ShowChildFrameViews(child, 1);
  EXPECT_TRUE(IsWindowVisible(views));
  DestroyWindow(views);
  DestroyWindow(child);
  DestroyWindow(in_place);
}

}  // namespace

}  // namespace ui_frame_ops_test
