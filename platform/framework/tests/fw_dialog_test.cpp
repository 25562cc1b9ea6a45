// Framework dialogs: modal runs from an id, a pack template and a template
// in memory; the order of initialisation; Enter, Esc and the close box; a
// dialog ending itself while being made; a missing template; the owner and
// the modeless windows around a run; answers by template id; modeless
// dialogs and child pages with their keyboard navigation; colours; the
// thin members; safe owners.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "fw_dialog_support.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/framework/fw_dialog.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace fw_dialog_test {

namespace {

using plat::test::UiSession;

// A main window that records what EnableModeless told it.
class MainWnd : public FwWnd {
 public:
  void EnableModeless(BOOL enable) override { calls.push_back(enable); }
  std::vector<BOOL> calls;
};

class FwDialogTest : public ::testing::Test {
 protected:
  FwDialogTest() {
    plat::RegisterSystemControls();
    fwtest::DialogModule();
    main.CreateEx(0, nullptr, u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 650, 500},
                  nullptr, 0);
    app.m_pMainWnd = &main;
    ui.RunUntilIdle();
  }
  ~FwDialogTest() override {
    main.DestroyWindow();
    EXPECT_EQ(app.GetModelessDisableCount(), 0);
  }
  UiSession ui;
  plat::test::TestApp app;
  MainWnd main;
};

std::vector<std::string> g_log;

// Records the steps of its initialisation and what its exchange read.
class BasicDialog : public FwDialog {
 public:
  explicit BasicDialog(FwWnd* parent) : FwDialog(IDD_BASIC, parent) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NCCREATE) g_log.push_back("WM_NCCREATE");
    if (message == WM_INITDIALOG) g_log.push_back("WM_INITDIALOG");
    return FwDialog::WindowProc(message, wParam, lParam);
  }
  void PreInitDialog() override {
    if (end_in_pre) EndDialog(end_in_pre);
    g_log.push_back("PreInitDialog controls=" + std::to_string(GetDlgItem(11) != nullptr) +
                    " items=" + Items());
  }
  BOOL OnInitDialog() override {
    const BOOL r = FwDialog::OnInitDialog();
    g_log.push_back("OnInitDialog items=" + Items() + " name=" + Name());
    if (end_in_init) EndDialog(end_in_init);
    return r;
  }
  void OnWindowPosChanged(WINDOWPOS* pos) override {
    if (IsWindowVisible()) ever_shown = true;
    FwDialog::OnWindowPosChanged(pos);
  }
  void DoDataExchange(FwDataExchange* dx) override { DDX_Text(dx, 10, name); }
  std::string Items() { return std::to_string(SendDlgItemMessage(11, CB_GETCOUNT)); }
  std::string Name() { return std::string(name.GetLength() ? "set" : "empty"); }

  CKL_WideString name;
  int end_in_init = 0, end_in_pre = 0;
  bool ever_shown = false;
};

TEST_F(FwDialogTest, ModalFromAnIdInitialisesInOrderAndEndsWithEnter) {
  g_log.clear();
  BasicDialog dlg(&main);
  dlg.name = u"Bo";
  HWND seen = nullptr;
  std::vector<std::string> combo_trace;
  ui.OnModal(plat::test::FromTemplate(IDD_BASIC, fwtest::DialogModule()),
             [&](UiSession& s, HWND dialog) {
               seen = dialog;
               EXPECT_EQ(FwWnd::FromHandlePermanent(dialog), &dlg);
               EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 10)) << "the first tab stop";
               EXPECT_FALSE(IsWindowEnabled(main.m_hWnd)) << "the owner is disabled";
               EXPECT_TRUE(IsWindowVisible(dialog));
               combo_trace = s.TraceNames(GetDlgItem(dialog, 11));
               s.Type(u"x");  // the edit's text is selected: "x" replaces "Bo"
               s.Key(VK_RETURN);
             });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_NE(seen, nullptr) << "the session answered the dialog by its template id";
  EXPECT_EQ(g_log, (std::vector<std::string>{"WM_NCCREATE", "WM_INITDIALOG",
                                             "PreInitDialog controls=1 items=0",
                                             "OnInitDialog items=2 name=set"}));
  // The template font reaches the combo box before its strings.
  auto at = [&](const char* name) {
    return std::find(combo_trace.begin(), combo_trace.end(), name) - combo_trace.begin();
  };
  EXPECT_LT(at("WM_SETFONT"), at("CB_ADDSTRING"));
  EXPECT_LT(at("CB_ADDSTRING"), static_cast<long>(combo_trace.size()));
  EXPECT_EQ(dlg.name, u"x") << "OnOK saved the edit";
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
  EXPECT_EQ(GetActiveWindow(), main.m_hWnd) << "the owner is active again";
  EXPECT_EQ(main.calls, (std::vector<BOOL>{FALSE, TRUE})) << "modeless windows off for the run";
}

// Replaces the handlers of OK and Cancel by empty ones, as dialogs that
// must stay open on Enter and Esc do.
class StubbornDialog : public BasicDialog {
 public:
  using BasicDialog::BasicDialog;
  void OnOK() override { ++oks; }
  void OnCancel() override { ++cancels; }
  int oks = 0, cancels = 0;
};

TEST_F(FwDialogTest, EnterEscAndTheCloseBoxEndWithTheirIdsUnlessReplaced) {
  struct Case {
    const char* what;
    std::function<void(UiSession&, HWND)> act;
    INT_PTR result;
  };
  const Case cases[] = {
      {"Enter", [](UiSession& s, HWND) { s.Key(VK_RETURN); }, IDOK},
      {"Esc", [](UiSession& s, HWND) { s.Key(VK_ESCAPE); }, IDCANCEL},
      {"close box",
       [](UiSession& s, HWND d) {
         PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0);
         s.RunUntilIdle();
       },
       IDCANCEL},
      {"Cancel button", plat::test::PressButton(IDCANCEL), IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BasicDialog dlg(&main);
    ui.OnModal(plat::test::FromTemplate(IDD_BASIC), c.act);
    EXPECT_EQ(dlg.DoModal(), c.result);
  }
  // Empty handlers keep the dialog open on all of them.
  StubbornDialog stubborn(&main);
  bool open_after_keys = false;
  ui.OnModal(plat::test::FromTemplate(IDD_BASIC), [&](UiSession& s, HWND d) {
    s.Key(VK_RETURN);
    s.Key(VK_ESCAPE);
    PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0);
    s.RunUntilIdle();
    open_after_keys = IsWindowVisible(d) != FALSE;
    EndDialog(d, 5);  // the dialog manager's call ends the framework's run too
  });
  EXPECT_EQ(stubborn.DoModal(), 5);
  EXPECT_TRUE(open_after_keys);
  EXPECT_EQ(stubborn.oks, 1);
  EXPECT_EQ(stubborn.cancels, 2);
}

TEST_F(FwDialogTest, EndingWhileBeingMadeNeverShowsAndAnswersTheResult) {
  for (bool in_pre_init : {false, true}) {
    SCOPED_TRACE(in_pre_init ? "PreInitDialog" : "OnInitDialog");
    BasicDialog dlg(&main);
    (in_pre_init ? dlg.end_in_pre : dlg.end_in_init) = 42;
    EXPECT_EQ(dlg.DoModal(), 42);
    EXPECT_FALSE(dlg.ever_shown);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
  }
  EXPECT_EQ(main.calls, (std::vector<BOOL>{FALSE, TRUE, FALSE, TRUE}));
}

TEST_F(FwDialogTest, AWorkerThreadEndsAModalRun) {
  BasicDialog dlg(&main);
  std::thread worker;
  ui.OnModal(plat::test::FromTemplate(IDD_BASIC),
             [&](UiSession&, HWND) { worker = std::thread([&dlg] { dlg.EndDialog(3); }); });
  EXPECT_EQ(dlg.DoModal(), 3);
  worker.join();
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(FwDialogTest, AMissingTemplateAnswersMinusOneAndLeavesNothing) {
  FwDialog missing(9999, &main);
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_EQ(missing.m_hWnd, nullptr);
  FwDialog unbound;
  EXPECT_EQ(unbound.DoModal(), -1);
  EXPECT_FALSE(unbound.InitModalIndirect(nullptr));
  FwDialog modeless;
  EXPECT_FALSE(modeless.Create(9999, &main));
  EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
  EXPECT_EQ(app.GetModelessDisableCount(), 0);
}

TEST_F(FwDialogTest, PackAndMemoryTemplatesRunModallyAndAreAnsweredByTheirSource) {
  // A template as a module's pack hands it over: bytes in memory, with the
  // id the caller names.
  HMODULE module = fwtest::DialogModule();
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDD_BASIC), RT_DIALOG);
  ASSERT_NE(found, nullptr);
  auto bytes = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(module, found)));
  FwDialog from_pack;
  ASSERT_TRUE(from_pack.InitModalIndirect(bytes, &main));
  from_pack.SetTemplateSource(module, IDD_BASIC);
  ui.OnModal(plat::test::FromTemplate(IDD_BASIC, module), plat::test::EndWith(7));
  EXPECT_EQ(from_pack.DoModal(), 7);

  // Initialisation data handed over with it fills the combo box; the
  // module's own data for the id is not looked up for such a template.
  const uint8_t init[] = {11, 0, 0x03, 0x04, 6, 0, 0, 0, 'G', 'a', 'm', 'm', 'a', 0, 0, 0};
  FwDialog with_init;
  ASSERT_TRUE(with_init.InitModalIndirect(bytes, &main, init));
  LRESULT items = -1;
  std::u16string first(16, u'\0');
  ui.OnModal({.caption = u"Basic"}, [&](UiSession&, HWND d) {
    items = SendDlgItemMessageW(d, 11, CB_GETCOUNT, 0, 0);
    SendDlgItemMessageW(d, 11, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first.data()));
    EndDialog(d, IDOK);
  });
  EXPECT_EQ(with_init.DoModal(), IDOK);
  EXPECT_EQ(items, 1);
  EXPECT_EQ(std::u16string(first.c_str()), u"Gamma");

  // Built by the caller; the parent given later does not replace the first.
  fwtest::MemoryTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"In memory", 120,
                           50);
  t.Add(0x80, u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 30, 40, 14)
      .Add(0x81, u"", 10, WS_BORDER | WS_TABSTOP, 10, 10, 60, 12);
  FwDialog in_memory;
  FwWnd other;
  in_memory.m_pParentWnd = &main;
  ASSERT_TRUE(in_memory.InitModalIndirect(t.Get(), &other));
  EXPECT_EQ(in_memory.m_pParentWnd, &main);
  HWND owner = nullptr;
  ui.OnModal({.caption = u"In memory"}, [&](UiSession& s, HWND d) {
    owner = GetWindow(d, GW_OWNER);
    plat::test::PressButton(IDOK)(s, d);
  });
  EXPECT_EQ(in_memory.DoModal(), IDOK);
  EXPECT_EQ(owner, main.m_hWnd);
}

TEST_F(FwDialogTest, ModelessDialogsNavigateThroughThePreTranslationWalkAndOnlyHideOnEnd) {
  BasicDialog dlg(&main);
  ASSERT_TRUE(dlg.Create(IDD_BASIC, &main));
  ui.RunUntilIdle();
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(GetWindow(dlg.m_hWnd, GW_OWNER), main.m_hWnd);
  EXPECT_EQ(GetFocus(), dlg.GetDlgItem(10)->m_hWnd);
  ui.Key(VK_TAB);
  EXPECT_EQ(GetFocus(), dlg.GetDlgItem(11)->m_hWnd);
  ui.Key(VK_TAB, UiSession::kShift);
  EXPECT_EQ(GetFocus(), dlg.GetDlgItem(10)->m_hWnd);
  dlg.EndDialog(IDOK);
  EXPECT_TRUE(IsWindow(dlg.m_hWnd)) << "a modeless dialog is only hidden";
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_TRUE(dlg.DestroyWindow());
  EXPECT_EQ(dlg.m_hWnd, nullptr);

  // Without a parent the main window owns it.
  FwDialog orphan;
  fwtest::MemoryTemplate t(WS_POPUP | WS_CAPTION, u"Orphan", 80, 40);
  ASSERT_TRUE(orphan.CreateIndirect(t.Get()));
  EXPECT_EQ(GetWindow(orphan.m_hWnd, GW_OWNER), main.m_hWnd);
  orphan.DestroyWindow();
}

TEST_F(FwDialogTest, AChildPageLivesInsideATabControlAndNavigatesItsOwnControls) {
  HWND tab = CreateWindowExW(0, u"SysTabControl32", u"", WS_CHILD | WS_VISIBLE, 10, 10, 300, 200,
                             main.m_hWnd, reinterpret_cast<HMENU>(77), nullptr, nullptr);
  ASSERT_NE(tab, nullptr);
  FwDialog page;
  ASSERT_TRUE(page.Create(IDD_CHILD_PAGE, FwWnd::FromHandle(tab)));
  EXPECT_EQ(GetParent(page.m_hWnd), tab);
  EXPECT_TRUE(page.GetStyle() & WS_CHILD);
  page.SetWindowPos(nullptr, 4, 24, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  ui.RunUntilIdle();
  ::SetFocus(page.GetDlgItem(50)->m_hWnd);
  ui.Key(VK_TAB);
  EXPECT_EQ(GetFocus(), page.GetDlgItem(51)->m_hWnd);
  DestroyWindow(tab);
  EXPECT_EQ(page.m_hWnd, nullptr) << "the page went with its parent";
}

class ColouredDialog : public BasicDialog {
 public:
  using BasicDialog::BasicDialog;
  HBRUSH OnCtlColor(HDC dc, FwWnd* control, UINT type) override {
    if (type == CTLCOLOR_DLG) return brush;
    return BasicDialog::OnCtlColor(dc, control, type);
  }
  HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
  ~ColouredDialog() override { DeleteObject(brush); }
};

TEST_F(FwDialogTest, OnCtlColorPaintsTheDialogAndDefaultsToTheButtonFace) {
  COLORREF plain = 0, coloured = 0;
  {
    BasicDialog dlg(&main);
    ui.OnModal(plat::test::FromTemplate(IDD_BASIC), [&](UiSession& s, HWND d) {
      plain = s.Pixel(d, {2, 2});
      EndDialog(d, IDCANCEL);
    });
    dlg.DoModal();
  }
  {
    ColouredDialog dlg(&main);
    ui.OnModal(plat::test::FromTemplate(IDD_BASIC), [&](UiSession& s, HWND d) {
      coloured = s.Pixel(d, {2, 2});
      EndDialog(d, IDCANCEL);
    });
    dlg.DoModal();
  }
  EXPECT_EQ(plain, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(coloured, RGB(200, 0, 0));
}

// 0x0300 is WM_CUT to the system and "value changed" to the dialogs of two
// edit kinds that send it to their parent dialog.
class PrivateCutDialog : public FwDialog {
 public:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == 0x0300) ++heard;
    return FwDialog::OnMessage(message, wParam, lParam, result);
  }
  int heard = 0;
};

TEST_F(FwDialogTest, MessageZeroX300ReachesTheDialogAndLeavesTheClipboardAlone) {
  ASSERT_TRUE(OpenClipboard(main.m_hWnd));
  EmptyClipboard();
  static const char16_t kText[] = u"keep me";
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, sizeof kText);
  memcpy(GlobalLock(data), kText, sizeof kText);
  GlobalUnlock(data);
  SetClipboardData(CF_UNICODETEXT, data);
  CloseClipboard();
  const auto before = ui.Clipboard();

  PrivateCutDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_BASIC, &main));
  dlg.SetDlgItemText(10, u"selected text");
  SendDlgItemMessageW(dlg.m_hWnd, 10, EM_SETSEL, 0, -1);
  dlg.SendMessage(0x0300, 0, 0);
  EXPECT_EQ(dlg.heard, 1);
  const auto after = ui.Clipboard();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].data, before[i].data);
  CKL_WideString text;
  dlg.GetDlgItemText(10, text);
  EXPECT_EQ(text, u"selected text");
  dlg.DestroyWindow();
}

TEST_F(FwDialogTest, ThinMembersForwardToTheDialogManager) {
  FwDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_EXCHANGE, &main));
  EXPECT_TRUE(dlg.SetDlgItemInt(21, static_cast<UINT>(-12)));
  BOOL ok = FALSE;
  EXPECT_EQ(static_cast<int>(dlg.GetDlgItemInt(21, &ok)), -12);
  EXPECT_TRUE(ok);
  dlg.SetDlgItemText(20, u"text");
  char16_t buffer[3];
  EXPECT_EQ(dlg.GetDlgItemText(20, buffer, 3), 2) << "cut to the buffer";
  CKL_WideString whole;
  EXPECT_EQ(dlg.GetDlgItemText(20, whole), 4);
  EXPECT_EQ(whole, u"text");
  EXPECT_EQ(dlg.GetCheckedRadioButton(27, 29), 0);
  dlg.CheckRadioButton(27, 29, 28);
  EXPECT_EQ(dlg.GetCheckedRadioButton(27, 29), 28);
  dlg.CheckDlgButton(26, BST_INDETERMINATE);
  EXPECT_EQ(dlg.IsDlgButtonChecked(26), static_cast<UINT>(BST_INDETERMINATE));
  EXPECT_EQ(LOWORD(dlg.GetDefID()), IDOK);
  dlg.SetDefID(IDCANCEL);
  EXPECT_EQ(LOWORD(dlg.GetDefID()), IDCANCEL);
  RECT mine{0, 0, 40, 16}, managers{0, 0, 40, 16};
  EXPECT_TRUE(dlg.MapDialogRect(&mine));
  ::MapDialogRect(dlg.m_hWnd, &managers);
  EXPECT_TRUE(EqualRect(&mine, &managers));
  EXPECT_GT(mine.right, 40);
  dlg.GotoDlgCtrl(dlg.GetDlgItem(24));
  EXPECT_EQ(GetFocus(), dlg.GetDlgItem(24)->m_hWnd);
  dlg.NextDlgCtrl();
  EXPECT_EQ(GetFocus(), dlg.GetDlgItem(25)->m_hWnd);
  dlg.PrevDlgCtrl();
  EXPECT_EQ(GetFocus(), dlg.GetDlgItem(24)->m_hWnd);
  EXPECT_EQ(dlg.SendDlgItemMessage(20, WM_GETTEXTLENGTH), 4);
  dlg.DestroyWindow();
}

TEST_F(FwDialogTest, SafeOwnersAreTopLevelWindowsAndReportTheTopToEnable) {
  FwWnd child;
  child.Create(nullptr, u"child", WS_VISIBLE, {10, 10, 100, 100}, &main, 5);
  EXPECT_EQ(FwWnd::GetSafeOwner(&child), &main) << "a child's top-level parent";
  EXPECT_EQ(FwWnd::GetSafeOwner(), &main) << "the main window without a parent";

  FwDialog popup;
  fwtest::MemoryTemplate t(WS_POPUP | WS_CAPTION | WS_VISIBLE, u"Popup", 80, 40);
  ASSERT_TRUE(popup.CreateIndirect(t.Get(), &main));
  SetActiveWindow(popup.m_hWnd);
  HWND top = reinterpret_cast<HWND>(1);
  EXPECT_EQ(FwWnd::GetSafeOwner(nullptr, &top), &popup) << "the main window's last active popup";
  EXPECT_EQ(top, main.m_hWnd) << "disabled for the caller to enable";
  EXPECT_FALSE(IsWindowEnabled(main.m_hWnd));
  EnableWindow(main.m_hWnd, TRUE);

  popup.DestroyWindow();
  EXPECT_EQ(FwWnd::GetSafeOwner(&child, &top), &main);
  EXPECT_EQ(top, nullptr) << "the owner itself is not reported";
  EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
  child.DestroyWindow();
}

TEST_F(FwDialogTest, EnableModelessNestsAndIgnoresUnmatchedEnabling) {
  app.EnableModeless(TRUE);
  EXPECT_EQ(app.GetModelessDisableCount(), 0);
  app.EnableModeless(FALSE);
  app.EnableModeless(FALSE);
  EXPECT_EQ(app.GetModelessDisableCount(), 2);
  app.EnableModeless(TRUE);
  app.EnableModeless(TRUE);
  EXPECT_EQ(main.calls, (std::vector<BOOL>{FALSE, TRUE})) << "only the outermost pair";
}

}  // namespace

}  // namespace fw_dialog_test
