// Frames: the layout of bars and the pane, the message bar, a dialog bar
// updated at idle, routing through an MDI frame's real classes, menu
// updates, and closing the main frame down to WM_QUIT.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <tuple>

#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_control_bar.h"
#include "platform/framework/fw_dialog_bar.h"
#include "platform/framework/fw_doc_manager.h"
#include "platform/framework/fw_messages.h"
#include "platform/framework/tests/fw_doc_test_classes.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win_menu.h"

namespace fwdoc {
namespace fw_frame_test {
namespace {

auto Tie(const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); }

std::u16string Text(HWND hwnd) {
  char16_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

// A bar of a fixed thickness.
class StripBar : public FwControlBar {
 public:
  BOOL Make(FwWnd* frame, UINT id, DWORD align, LONG thickness) {
    m_dwStyle = align;
    m_sizeDefault = SIZE{thickness, thickness};
    return CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0},
                    frame->m_hWnd, id);
  }
};

class LayoutFrame : public PlainFrame {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  void OnBarOn() { Log().push_back("frame:bar-on"); }
  void OnUpdateBarOn(FwCmdUI* state) { state->Enable(TRUE); }
  // Records the tooltip texts the frame answers.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const BOOL handled = PlainFrame::OnNotify(wParam, lParam, result);
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    if (handled && info->hdr.code == TTN_NEEDTEXTW && info->lpszText)
      tips.emplace_back(info->lpszText);
    return handled;
  }
  std::vector<std::u16string> tips;
};
constexpr FwCmdEntry kLayoutCommands[] = {
    FwOnCommand<&LayoutFrame::OnBarOn>(kBarOn),
    FwOnUpdate<&LayoutFrame::OnUpdateBarOn>(kBarOn),
};
const FwCmdMap LayoutFrame::kCommandMap{&PlainFrame::kCommandMap, kLayoutCommands};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    ASSERT_TRUE(FwRegisterControlBarClass());
    EnsurePack();
    Log().clear();
    Live::docs = Live::views = Live::frames = 0;
  }
  void TearDown() override {
    app.CloseAllDocuments(FALSE);
    if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
    ui.RunUntilIdle();
    EXPECT_EQ(Live::docs + Live::views + Live::frames, 0);
  }
  RECT ChildRect(FwWnd* frame, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  plat::test::UiSession ui;
  DocApp app;
};

TEST_F(FrameTest, BarsTakeTheirStripsAndThePaneGetsTheRest) {
  auto* frame = new LayoutFrame;
  ASSERT_TRUE(frame->LoadFrame(kMainId, WS_OVERLAPPEDWINDOW));
  app.m_pMainWnd = frame;
  frame->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_SHOWWINDOW);
  HWND pane = CreateWindowExW(
      0, FwDefaultWindowClass(), nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, frame->m_hWnd,
      reinterpret_cast<HMENU>(static_cast<uintptr_t>(FW_IDW_PANE_FIRST)), ui.Instance(), nullptr);
  auto* top = new StripBar;
  top->m_bAutoDelete = TRUE;
  ASSERT_TRUE(top->Make(frame, FW_IDW_TOOLBAR, CBRS_TOP, 20));
  auto* status = new StripBar;
  status->m_bAutoDelete = TRUE;
  ASSERT_TRUE(status->Make(frame, FW_IDW_STATUS_BAR, CBRS_BOTTOM, 16));
  auto* dialog_bar = new FwDialogBar;
  dialog_bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(dialog_bar->Create(frame, kBarTemplate, CBRS_LEFT | WS_VISIBLE, 0xE805));
  EXPECT_EQ(dialog_bar->GetDlgCtrlID(), 0xE805);
  EXPECT_EQ(frame->GetControlBar(0xE805), dialog_bar);
  EXPECT_EQ(frame->GetMessageBar()->m_hWnd, status->m_hWnd);
  frame->RecalcLayout();

  RECT client{};
  frame->GetClientRect(&client);
  const LONG w = client.right, h = client.bottom, dw = dialog_bar->m_sizeDefault.cx;
  ASSERT_GT(dw, 0);
  // Bars are asked top of the z-order first (the oldest child): the top
  // bar and the status bar take whole edges, the dialog bar what is left
  // of the left edge.
  EXPECT_EQ(Tie(ChildRect(frame, top->m_hWnd)), Tie(RECT{0, 0, w, 20}));
  EXPECT_EQ(Tie(ChildRect(frame, status->m_hWnd)), Tie(RECT{0, h - 16, w, h}));
  EXPECT_EQ(Tie(ChildRect(frame, dialog_bar->m_hWnd)), Tie(RECT{0, 20, dw, h - 16}));
  EXPECT_EQ(Tie(ChildRect(frame, pane)), Tie(RECT{dw, 20, w, h - 16}));

  // Hidden at once, shown back at the next idle time.
  frame->ShowControlBar(top, FALSE, FALSE);
  EXPECT_FALSE(top->IsWindowVisible());
  EXPECT_EQ(Tie(ChildRect(frame, pane)), Tie(RECT{dw, 0, w, h - 16}));
  EXPECT_EQ(Tie(ChildRect(frame, dialog_bar->m_hWnd)), Tie(RECT{0, 0, dw, h - 16}));
  frame->ShowControlBar(top, TRUE, TRUE);
  EXPECT_EQ(Tie(ChildRect(frame, pane)), Tie(RECT{dw, 0, w, h - 16}));
  ui.RunUntilIdle();
  EXPECT_EQ(Tie(ChildRect(frame, pane)), Tie(RECT{dw, 20, w, h - 16}));
  // Resizing the frame lays out again.
  frame->SetWindowPos(nullptr, 0, 0, 600, 400, SWP_NOZORDER | SWP_NOMOVE);
  frame->GetClientRect(&client);
  EXPECT_EQ(Tie(ChildRect(frame, pane)), Tie(RECT{dw, 20, client.right, client.bottom - 16}));

  // The dialog bar's buttons: enabled by the frame's update handler, the
  // other disabled for want of any handler; a click commands the frame.
  const HWND on = GetDlgItem(dialog_bar->m_hWnd, kBarOn);
  const HWND off = GetDlgItem(dialog_bar->m_hWnd, kBarOff);
  EXPECT_TRUE(IsWindowEnabled(on));
  EXPECT_FALSE(IsWindowEnabled(off));
  ui.Click(on, {5, 5});
  EXPECT_EQ(Log(), std::vector<std::string>{"frame:bar-on"});

  // The message bar shows prompts: a string id's first line, a text, a
  // menu item's prompt and the idle text when the menu closes.
  frame->SendMessage(WM_SETMESSAGESTRING, kPrompt);
  EXPECT_EQ(Text(status->m_hWnd), u"The prompt of 300");
  frame->SetMessageText(u"Plain words");
  EXPECT_EQ(Text(status->m_hWnd), u"Plain words");
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, kPrompt, u"Item");
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(kPrompt, MF_STRING),
                     reinterpret_cast<LPARAM>(popup));
  EXPECT_EQ(Text(status->m_hWnd), u"The prompt of 300");
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(Text(status->m_hWnd), u"Ready");
  DestroyMenu(popup);
}

TEST_F(FrameTest, ToolTipsOfBarsAndWindowsShowTheirStringsSecondLine) {
  auto* frame = new LayoutFrame;
  ASSERT_TRUE(frame->LoadFrame(kMainId, WS_OVERLAPPEDWINDOW));
  app.m_pMainWnd = frame;
  frame->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_SHOWWINDOW);
  SetActiveWindow(frame->m_hWnd);
  auto* bar = new FwDialogBar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->Create(frame, kBarTemplate, CBRS_TOP | CBRS_TOOLTIPS | WS_VISIBLE, 0xE805));
  frame->RecalcLayout();
  ui.RunUntilIdle();
  const HWND on = GetDlgItem(bar->m_hWnd, kBarOn);
  auto shown_tip = [] {
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
      char16_t cls[64] = {};
      GetClassNameW(h, cls, 64);
      if (std::u16string(cls) == u"tooltips_class32" && IsWindowVisible(h)) return true;
    }
    return false;
  };
  ui.MoveTo(on, {4, 4});
  ui.MoveTo(on, {5, 5});
  EXPECT_FALSE(shown_tip());
  ui.Advance(1000);
  EXPECT_TRUE(shown_tip());
  ASSERT_FALSE(frame->tips.empty());
  EXPECT_EQ(frame->tips.back(), u"On tip");

  // A window that enabled tooltips: its child under the pointer is the tool.
  HWND child = CreateWindowExW(
      0, FwDefaultWindowClass(), nullptr, WS_CHILD | WS_VISIBLE, 300, 200, 60, 40, frame->m_hWnd,
      reinterpret_cast<HMENU>(static_cast<uintptr_t>(kBarOff)), ui.Instance(), nullptr);
  frame->EnableToolTips(TRUE);
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  EXPECT_EQ(frame->OnToolHitTest(POINT{310, 210}, &ti), static_cast<INT_PTR>(kBarOff));
  EXPECT_EQ(ti.uId, reinterpret_cast<UINT_PTR>(child));
  EXPECT_TRUE(ti.uFlags & TTF_IDISHWND);
  EXPECT_EQ(frame->OnToolHitTest(POINT{499, 399}, &ti), -1);
  ui.MoveTo(child, {10, 10});
  ui.MoveTo(child, {11, 10});
  ui.Advance(1000);
  EXPECT_TRUE(shown_tip());
  EXPECT_EQ(frame->tips.back(), u"Off tip");
  EXPECT_TRUE(frame->EnableToolTips(FALSE));
}

class RoutingTest : public FrameTest {
 protected:
  MainFrame* MakeMdi() {
    auto* main = new MainFrame;
    EXPECT_TRUE(main->LoadFrame(kMainId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    app.m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    app.AddDocTemplate(
        new DocTemplate(kDocId, &TextDoc::kClass, &ChildFrame::kClass, &TextView::kClass));
    return main;
  }
};

TEST_F(RoutingTest, CommandsAndUpdatesFollowTheActiveChildThenTheMdiFrameThenTheApp) {
  MainFrame* main = MakeMdi();
  KL_POSITION pos = app.m_pDocManager->GetFirstDocTemplatePosition();
  FwDocTemplate* templ = app.m_pDocManager->GetNextDocTemplate(pos);
  FwDocument* first = templ->OpenDocumentFile(nullptr);
  FwDocument* second = templ->OpenDocumentFile(nullptr);
  ASSERT_TRUE(first && second);
  ui.RunUntilIdle();
  EXPECT_EQ(main->GetActiveDocument(), second);
  EXPECT_EQ(main->GetActiveFrame(), main->MDIGetActive());
  for (UINT id : {kViewCmd, kDocCmd, kTemplateCmd, kChildCmd, kMainCmd, kAppCmd, 999u}) {
    main->SendMessage(WM_COMMAND, id);
  }
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"view", "doc:Doc2", "template", "child", "main", "app"}));
  // The other child once it is active.
  Log().clear();
  KL_POSITION vp = first->GetFirstViewPosition();
  main->MDIActivate(first->GetNextView(vp)->GetParentFrame());
  main->SendMessage(WM_COMMAND, kDocCmd);
  EXPECT_EQ(Log(), std::vector<std::string>{"doc:Doc1"});
  // A command sent to the child itself still reaches the MDI frame and the
  // application, each once.
  Log().clear();
  main->MDIGetActive()->SendMessage(WM_COMMAND, kMainCmd);
  main->MDIGetActive()->SendMessage(WM_COMMAND, kAppCmd);
  EXPECT_EQ(Log(), (std::vector<std::string>{"main", "app"}));

  // Update requests take the same road.
  for (UINT id : {kViewCmd, kDocCmd, kTemplateCmd, kChildCmd, kMainCmd, kAppCmd}) {
    FwCmdUI state;
    state.m_nID = id;
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | MF_GRAYED, id, u"x");
    state.m_hMenu = menu;
    state.m_nIndexMax = 1;
    state.DoUpdate(main, TRUE);
    EXPECT_FALSE(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) << id;
    DestroyMenu(menu);
  }
}

TEST_F(RoutingTest, RoutingFollowsTheClientsActiveChildThroughCreateActivateNextAndDestroy) {
  MainFrame* main = MakeMdi();
  KL_POSITION pos = app.m_pDocManager->GetFirstDocTemplatePosition();
  FwDocTemplate* templ = app.m_pDocManager->GetNextDocTemplate(pos);
  FwDocument* docs[2] = {};
  auto frame_of = [](FwDocument* doc) {
    KL_POSITION vp = doc->GetFirstViewPosition();
    return doc->GetNextView(vp)->GetParentFrame();
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int active;  // index into docs, -1 for none
  };
  const Step steps[] = {
      {"create the first", [&] { docs[0] = templ->OpenDocumentFile(nullptr); }, 0},
      {"create the second", [&] { docs[1] = templ->OpenDocumentFile(nullptr); }, 1},
      {"activate the first", [&] { main->MDIActivate(frame_of(docs[0])); }, 0},
      {"next", [&] { main->MDINext(); }, 1},
      {"next again", [&] { main->MDINext(); }, 0},
      {"destroy the active", [&] { frame_of(docs[0])->DestroyWindow(); }, 1},
      {"destroy the last", [&] { frame_of(docs[1])->DestroyWindow(); }, -1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    ui.RunUntilIdle();
    const HWND recorded =
        reinterpret_cast<HWND>(SendMessageW(main->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
    FwMDIChildWnd* active = main->MDIGetActive();
    EXPECT_EQ(active ? active->m_hWnd : nullptr, recorded);
    if (step.active < 0) {
      EXPECT_EQ(active, nullptr);
      EXPECT_EQ(main->GetActiveFrame(), main);
    } else {
      EXPECT_EQ(active, frame_of(docs[step.active]));
      EXPECT_EQ(main->GetActiveDocument(), docs[step.active]);
    }
    // Twice in a row, as an update pass asks: the same routing.
    for (int pass = 0; pass < 2; ++pass) {
      Log().clear();
      main->SendMessage(WM_COMMAND, kDocCmd);
      EXPECT_EQ(Log(), step.active < 0
                           ? std::vector<std::string>{}
                           : std::vector<std::string>{step.active == 0 ? "doc:Doc1" : "doc:Doc2"});
    }
  }
}

TEST_F(RoutingTest, WindowCommandsArrangeChildrenAndNeedOne) {
  MainFrame* main = MakeMdi();
  auto enabled = [&](UINT id) {
    FwCmdUI state;
    state.m_nID = id;
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, id, u"x");
    state.m_hMenu = menu;
    state.m_nIndexMax = 1;
    state.DoUpdate(main, TRUE);
    const bool on = !(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);
    return on;
  };
  for (UINT id : {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE}) {
    EXPECT_FALSE(enabled(id)) << id;
  }
  KL_POSITION pos = app.m_pDocManager->GetFirstDocTemplatePosition();
  FwDocTemplate* templ = app.m_pDocManager->GetNextDocTemplate(pos);
  ASSERT_TRUE(templ->OpenDocumentFile(nullptr) && templ->OpenDocumentFile(nullptr));
  for (UINT id : {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE}) {
    EXPECT_TRUE(enabled(id)) << id;
  }
  main->SendMessage(WM_COMMAND, ID_WINDOW_TILE_VERT);
  RECT client{};
  ::GetClientRect(main->m_hWndMDIClient, &client);
  const RECT expected = plat::MdiTileRect(client, 0, 2, MDITILE_VERTICAL);
  RECT got{};
  GetWindowRect(main->MDIGetActive()->m_hWnd, &got);
  MapWindowPoints(nullptr, main->m_hWndMDIClient, reinterpret_cast<POINT*>(&got), 2);
  EXPECT_EQ(Tie(got), Tie(expected));
  main->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE);
  GetWindowRect(main->MDIGetActive()->m_hWnd, &got);
  MapWindowPoints(nullptr, main->m_hWndMDIClient, reinterpret_cast<POINT*>(&got), 2);
  EXPECT_EQ(Tie(got), Tie(plat::MdiCascadeRect(client, 1, 2)));
}

TEST_F(FrameTest, FramesBesideTheMainWindowLayOutAtIdleToo) {
  auto* main = new PlainFrame;
  ASSERT_TRUE(main->LoadFrame(kMainId, WS_OVERLAPPEDWINDOW));
  app.m_pMainWnd = main;
  auto* other = new PlainFrame;
  ASSERT_TRUE(other->LoadFrame(kMainId, WS_OVERLAPPEDWINDOW));
  other->SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_SHOWWINDOW);
  auto* bar = new StripBar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->Make(other, FW_IDW_TOOLBAR, CBRS_TOP, 24));
  other->DelayRecalcLayout();
  RECT r = ChildRect(other, bar->m_hWnd);
  EXPECT_EQ(r.bottom - r.top, 0);
  ui.RunUntilIdle();
  r = ChildRect(other, bar->m_hWnd);
  EXPECT_EQ(r.bottom - r.top, 24);
  other->DestroyWindow();
}

TEST_F(FrameTest, ModelessPopupsOfAFrameAreDisabledWhileModal) {
  auto* frame = new PlainFrame;
  ASSERT_TRUE(frame->LoadFrame(kMainId, WS_OVERLAPPEDWINDOW));
  app.m_pMainWnd = frame;
  HWND popup = CreateWindowExW(0, FwDefaultWindowClass(), u"Palette", WS_POPUP | WS_VISIBLE, 10, 10,
                               50, 50, frame->m_hWnd, nullptr, ui.Instance(), nullptr);
  frame->EnableModeless(FALSE);
  frame->EnableModeless(FALSE);
  EXPECT_FALSE(IsWindowEnabled(popup));
  frame->EnableModeless(TRUE);
  EXPECT_FALSE(IsWindowEnabled(popup));  // one disabling is still open
  frame->EnableModeless(TRUE);
  EXPECT_TRUE(IsWindowEnabled(popup));
  frame->EnableModeless(TRUE);  // an enabling without a disabling changes nothing
  EXPECT_TRUE(IsWindowEnabled(popup));
}

TEST_F(RoutingTest, MenuPopupsFollowAutomaticEnabling) {
  MainFrame* main = MakeMdi();
  KL_POSITION pos = app.m_pDocManager->GetFirstDocTemplatePosition();
  ASSERT_NE(app.m_pDocManager->GetNextDocTemplate(pos)->OpenDocumentFile(nullptr), nullptr);
  ui.RunUntilIdle();
  // The child's shared menu is the frame's now.
  HMENU bar = GetMenu(main->m_hWnd);
  ASSERT_NE(bar, nullptr);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemID(file, 2), kPrompt);
  for (BOOL automatic : {TRUE, FALSE}) {
    SCOPED_TRACE(automatic);
    main->m_bAutoMenuEnable = automatic;
    EnableMenuItem(file, kPrompt, MF_BYCOMMAND | MF_ENABLED);
    main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    EXPECT_FALSE(GetMenuState(file, ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED);  // the document's
    EXPECT_TRUE(GetMenuState(file, ID_FILE_PRINT_PREVIEW, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ((GetMenuState(file, kPrompt, MF_BYCOMMAND) & MF_GRAYED) != 0, automatic != FALSE);
  }
  // The system menu is left alone.
  EnableMenuItem(file, kPrompt, MF_BYCOMMAND | MF_ENABLED);
  main->m_bAutoMenuEnable = TRUE;
  main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, TRUE));
  EXPECT_FALSE(GetMenuState(file, kPrompt, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(RoutingTest, ClosingTheMainFrameAsksSavesClosesAndQuits) {
  MainFrame* main = MakeMdi();
  const std::string folder = ui.SessionFolder();
  std::ofstream(folder + "/a.tst") << "old a";
  std::ofstream(folder + "/b.tst") << "old b";
  const std::u16string a(folder.begin(), folder.end());
  auto* doc_a = static_cast<TextDoc*>(app.OpenDocumentFile((a + u"/a.tst").c_str()));
  auto* doc_b = static_cast<TextDoc*>(app.OpenDocumentFile((a + u"/b.tst").c_str()));
  ASSERT_TRUE(doc_a && doc_b);
  doc_a->text = "new a";
  doc_b->text = "new b";
  doc_a->SetModifiedFlag();
  doc_b->SetModifiedFlag();
  // Cancel keeps everything open.
  plat::test::AnswerMessageBox(ui, {.text = u"Save changes to a.tst?"}, IDCANCEL);
  main->SendMessage(WM_CLOSE);
  EXPECT_EQ(Live::docs, 2);
  EXPECT_TRUE(IsWindow(main->m_hWnd));
  // Yes saves the first, No leaves the second; then all goes and the loop
  // ends on WM_QUIT.
  plat::test::AnswerMessageBox(ui, {.text = u"Save changes to a.tst?"}, IDYES);
  plat::test::AnswerMessageBox(ui, {.text = u"Save changes to b.tst?"}, IDNO);
  const HWND main_hwnd = main->m_hWnd;
  main->PostMessage(WM_CLOSE);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_FALSE(IsWindow(main_hwnd));
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(Live::docs + Live::views + Live::frames, 0);
  std::ifstream in_a(folder + "/a.tst"), in_b(folder + "/b.tst");
  std::string text_a, text_b;
  std::getline(in_a, text_a);
  std::getline(in_b, text_b);
  EXPECT_EQ(text_a, "new a");
  EXPECT_EQ(text_b, "old b");
}

}  // namespace
}  // namespace fw_frame_test
}  // namespace fwdoc
