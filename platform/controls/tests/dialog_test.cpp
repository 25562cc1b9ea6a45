// Dialogs: creation from templates in dialog units, the default dialog
// procedure, modal runs, keyboard navigation and the item helpers.
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/controls/dialog_template_writer.h"
#include "platform/controls/internal/dialog_internal.h"
#include "platform/controls/tests/controls_fixture.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"

namespace controls_test {
namespace {

using Names = std::vector<std::string>;

constexpr WORD kButton = 0x80, kStatic = 0x82;
constexpr int kCheck = 100, kLabel = 101, kRadio1 = 102, kRadio2 = 103, kRadio3 = 104;

// A dialog: a label, a check box, three radios, OK (default) and Cancel.
plat::DialogTemplateWriter StandardDialog(DWORD extra_style = 0) {
  plat::DialogTemplateWriter b(
      DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | extra_style, 10, 10, 200,
      120, u"Options", u"MS Shell Dlg", 8);
  b.Item(kStatic, u"&Label", SS_LEFT, kLabel, 7, 7, 50, 8)
      .Item(kButton, u"&Check", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, kCheck, 7, 20, 80, 10)
      .Item(kButton, u"One", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, kRadio1, 7, 35, 80, 10)
      .Item(kButton, u"Two", BS_AUTORADIOBUTTON, kRadio2, 7, 47, 80, 10)
      .Item(kButton, u"Three", BS_AUTORADIOBUTTON, kRadio3, 7, 59, 80, 10)
      .Item(kButton, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 90, 100, 50, 14)
      .Item(kButton, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 145, 100, 50, 14);
  return b;
}

// What the dialog procedure heard.
Names& ProcLog() {
  static Names log;
  return log;
}
INT_PTR g_init_answer = TRUE;

std::string Describe(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_INITDIALOG:
      return "WM_INITDIALOG";
    case WM_COMMAND:
      return "WM_COMMAND " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam));
    case WM_SHOWWINDOW:
      return "WM_SHOWWINDOW";
    default:
      return "";
  }
}

INT_PTR LoggingProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  const std::string d = Describe(message, wParam);
  if (!d.empty()) ProcLog().push_back(d);
  if (message == WM_INITDIALOG) return g_init_answer;
  return FALSE;
}

// Ends on OK and Cancel, as most dialogs do.
INT_PTR EndingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  LoggingProc(dialog, message, wParam, lParam);
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

class DialogTest : public ControlsTest {
 protected:
  DialogTest() {
    ProcLog().clear();
    g_init_answer = TRUE;
  }
  plat::test::WindowMatch DialogMatch() const {
    plat::test::WindowMatch m;
    m.class_name = u"#32770";
    return m;
  }
  // Runs a modal dialog of the standard template; the action runs inside.
  INT_PTR RunModal(plat::test::UiSession::ModalAction action, DWORD extra_style = 0) {
    plat::DialogTemplateWriter b = StandardDialog(extra_style);
    ui.OnModal(DialogMatch(), std::move(action));
    return DialogBoxIndirectParamW(nullptr, b.Get(), Parent(), EndingProc, 0);
  }
};

TEST_F(DialogTest, CreationSetsFontsBeforeInitAndFocusesTheFirstTabStop) {
  plat::DialogTemplateWriter b = StandardDialog(WS_VISIBLE);
  ui.ClearTrace();
  HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), LoggingProc, 42);
  ASSERT_NE(d, nullptr);
  // Every control heard WM_SETFONT before the dialog heard WM_INITDIALOG,
  // and WM_SHOWWINDOW came after it.
  const Names dialog_trace = ui.TraceNames(d);
  const auto init = std::find(dialog_trace.begin(), dialog_trace.end(), "WM_INITDIALOG");
  const auto show = std::find(dialog_trace.begin(), dialog_trace.end(), "WM_SHOWWINDOW");
  ASSERT_NE(init, dialog_trace.end());
  ASSERT_NE(show, dialog_trace.end());
  EXPECT_LT(init, show);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(d, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  for (int id : {kLabel, kCheck, kRadio1, IDOK, IDCANCEL}) {
    HWND c = GetDlgItem(d, id);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0)), font) << id;
    EXPECT_TRUE(GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY) << id;
  }
  EXPECT_EQ(GetFocus(), GetDlgItem(d, kCheck));
  EXPECT_TRUE(GetWindowLongW(d, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  // Controls sit where their dialog units map to.
  RECT ok{90, 100, 140, 114};
  ASSERT_TRUE(MapDialogRect(d, &ok));
  RECT actual{};
  GetWindowRect(GetDlgItem(d, IDOK), &actual);
  POINT origin{0, 0};
  ClientToScreen(d, &origin);
  EXPECT_EQ(actual.left - origin.x, ok.left);
  EXPECT_EQ(actual.top - origin.y, ok.top);
  EXPECT_EQ(actual.right - actual.left, ok.right - ok.left);
  // The client area is the template's size in dialog units.
  RECT client{};
  GetClientRect(d, &client);
  RECT size{0, 0, 200, 120};
  MapDialogRect(d, &size);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
  EXPECT_EQ(SendMessageW(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  DestroyWindow(d);
}

TEST_F(DialogTest, FalseInitAnswerLeavesTheFocusAlone) {
  g_init_answer = FALSE;
  plat::DialogTemplateWriter b = StandardDialog();
  SetFocus(Parent());
  HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), LoggingProc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GetFocus(), Parent());
  EXPECT_FALSE(IsWindowVisible(d));
  DestroyWindow(d);
}

TEST_F(DialogTest, SystemFontDialogsUseTheFixedBaseUnits) {
  plat::DialogTemplateWriter b(WS_POPUP, 0, 0, 100, 50, u"Plain");
  HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), nullptr, LoggingProc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
  struct Case {
    RECT in, out;
  };
  // x * 8 / 4 and y * 16 / 8.
  const Case cases[] = {{{0, 0, 52, 14}, {0, 0, 104, 28}},
                        {{3, 5, 7, 9}, {6, 10, 14, 18}},
                        {{-4, -8, 1, 1}, {-8, -16, 2, 2}}};
  for (const Case& c : cases) {
    RECT r = c.in;
    ASSERT_TRUE(MapDialogRect(d, &r));
    EXPECT_EQ(r.left, c.out.left);
    EXPECT_EQ(r.top, c.out.top);
    EXPECT_EQ(r.right, c.out.right);
    EXPECT_EQ(r.bottom, c.out.bottom);
  }
  EXPECT_EQ(SendMessageW(d, WM_GETFONT, 0, 0), 0);
  DestroyWindow(d);
  RECT r{};
  EXPECT_FALSE(MapDialogRect(Parent(), &r));
}

TEST_F(DialogTest, AControlThatCannotBeCreatedFailsTheDialogUnlessNoFailCreate) {
  for (DWORD extra : {DWORD{0}, DWORD{DS_NOFAILCREATE}}) {
    plat::DialogTemplateWriter b(WS_POPUP | extra, 0, 0, 100, 50, u"Broken");
    b.Item(kButton, u"OK", BS_PUSHBUTTON, IDOK, 0, 0, 40, 14)
        .Item(0, u"x", 0, 7, 0, 20, 40, 14, u"NoSuchClass");
    SetLastError(0);
    HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), nullptr, LoggingProc, 0);
    if (extra) {
      ASSERT_NE(d, nullptr);
      EXPECT_NE(GetDlgItem(d, IDOK), nullptr);
      EXPECT_EQ(GetDlgItem(d, 7), nullptr);
      DestroyWindow(d);
    } else {
      EXPECT_EQ(d, nullptr);
      EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
      EXPECT_EQ(ProcLog(), Names{}) << "no WM_INITDIALOG for a failed dialog";
      EXPECT_EQ(DialogBoxIndirectParamW(nullptr, b.Get(), nullptr, LoggingProc, 0), -1);
    }
  }
  // A bad owner fails before anything is made.
  plat::DialogTemplateWriter ok(WS_POPUP, 0, 0, 10, 10, u"x");
  HWND dead = Make(u"Static", u"", 0, 1, {0, 0, 1, 1});
  DestroyWindow(dead);
  EXPECT_EQ(CreateDialogIndirectParamW(nullptr, ok.Get(), dead, LoggingProc, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(DialogTest, CloseBecomesCancelUnlessTheCancelControlIsDisabled) {
  struct Case {
    const char* name;
    bool has_cancel;
    bool cancel_enabled;
    Names expected;
    bool beep;
  };
  const Case cases[] = {
      {"enabled cancel", true, true, {"WM_COMMAND 2 0"}, false},
      {"disabled cancel", true, false, {}, true},
      {"no cancel", false, false, {"WM_COMMAND 2 0"}, false},
  };
  for (const Case& c : cases) {
    plat::DialogTemplateWriter b(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 50, u"Close");
    if (c.has_cancel) b.Item(kButton, u"Cancel", BS_PUSHBUTTON, IDCANCEL, 0, 0, 40, 14);
    HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), LoggingProc, 0);
    ASSERT_NE(d, nullptr) << c.name;
    if (c.has_cancel && !c.cancel_enabled) EnableWindow(GetDlgItem(d, IDCANCEL), FALSE);
    ProcLog().clear();
    const size_t beeps = ui.ShellCalls().size();
    SendMessageW(d, WM_CLOSE, 0, 0);
    ui.RunUntilIdle();
    EXPECT_EQ(ProcLog(), c.expected) << c.name;
    EXPECT_EQ(ui.ShellCalls().size() > beeps, c.beep) << c.name;
    EXPECT_TRUE(IsWindow(d)) << c.name;
    DestroyWindow(d);
  }
}

TEST_F(DialogTest, SetDefIdAndTheFocusMoveTheDefaultLook) {
  plat::DialogTemplateWriter b = StandardDialog();
  HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), LoggingProc, 0);
  ASSERT_NE(d, nullptr);
  auto is_default = [&](int id) {
    return (SendMessageW(GetDlgItem(d, id), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
  };
  EXPECT_TRUE(is_default(IDOK));
  EXPECT_FALSE(is_default(IDCANCEL));
  EXPECT_TRUE(SendMessageW(d, DM_SETDEFID, IDCANCEL, 0));
  EXPECT_FALSE(is_default(IDOK));
  EXPECT_TRUE(is_default(IDCANCEL));
  EXPECT_EQ(SendMessageW(d, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
  SendMessageW(d, DM_SETDEFID, IDOK, 0);
  // The look follows the focus onto a push button and back.
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDCANCEL)), TRUE);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, IDCANCEL));
  EXPECT_TRUE(is_default(IDCANCEL));
  EXPECT_FALSE(is_default(IDOK));
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, kCheck)), TRUE);
  EXPECT_FALSE(is_default(IDCANCEL));
  EXPECT_TRUE(is_default(IDOK));
  EXPECT_EQ(SendMessageW(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  DestroyWindow(d);
}

TEST_F(DialogTest, EditingCommandsReachingADialogDoNothing) {
  // Private senders use these numbers for their own ends; the clipboard
  // must stay as it was.
  plat::DialogTemplateWriter b = StandardDialog();
  HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), LoggingProc, 0);
  ASSERT_NE(d, nullptr);
  const auto before = ui.Clipboard().size();
  for (UINT m : {WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, WM_UNDO}) {
    EXPECT_EQ(SendMessageW(d, m, 0, 0), 0) << m;
  }
  EXPECT_EQ(ui.Clipboard().size(), before);
  EXPECT_TRUE(IsWindow(d));
  DestroyWindow(d);
}

TEST_F(DialogTest, ModalRunDisablesTheOwnerAndReturnsTheButtonsId) {
  bool owner_enabled_inside = true;
  HWND seen = nullptr;
  const INT_PTR r = RunModal([&](plat::test::UiSession& s, HWND d) {
    seen = d;
    owner_enabled_inside = IsWindowEnabled(Parent());
    HWND cancel = GetDlgItem(d, IDCANCEL);
    RECT rc{};
    GetClientRect(cancel, &rc);
    s.Click(cancel, {rc.right / 2, rc.bottom / 2});
  });
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_FALSE(owner_enabled_inside);
  EXPECT_TRUE(IsWindowEnabled(Parent()));
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_EQ(GetActiveWindow(), Parent());
}

TEST_F(DialogTest, KeysNavigateAndEnterAndEscapeAnswer) {
  struct Case {
    const char* name;
    std::vector<std::pair<UINT, UINT>> keys;  // key, modifiers
    INT_PTR result;
    int focus_before_end;  // control id that had the focus after the keys
  };
  const Case cases[] = {
      {"enter takes the default", {{VK_RETURN, 0}}, IDOK, kCheck},
      {"escape cancels", {{VK_ESCAPE, 0}}, IDCANCEL, kCheck},
      {"tab to the radios", {{VK_TAB, 0}, {VK_ESCAPE, 0}}, IDCANCEL, kRadio1},
      {"shift tab wraps to cancel",
       {{VK_TAB, plat::test::UiSession::kShift}, {VK_ESCAPE, 0}},
       IDCANCEL,
       IDCANCEL},
      {"arrows within the group",
       {{VK_TAB, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_ESCAPE, 0}},
       IDCANCEL,
       kRadio3},
      {"arrow wraps in the group", {{VK_TAB, 0}, {VK_UP, 0}, {VK_ESCAPE, 0}}, IDCANCEL, kRadio3},
      {"enter on a focused push button",
       {{VK_TAB, plat::test::UiSession::kShift}, {VK_RETURN, 0}},
       IDCANCEL,
       IDCANCEL},
  };
  for (const Case& c : cases) {
    int focus_id = -1;
    const INT_PTR r = RunModal([&](plat::test::UiSession& s, HWND d) {
      for (size_t i = 0; i < c.keys.size(); ++i) {
        if (i + 1 == c.keys.size()) focus_id = GetDlgCtrlID(GetFocus());
        if (GetParent(GetFocus()) != d) focus_id = -2;
        s.Key(c.keys[i].first, c.keys[i].second);
      }
      (void)d;
    });
    EXPECT_EQ(r, c.result) << c.name;
    EXPECT_EQ(focus_id, c.focus_before_end) << c.name;
  }
}

TEST_F(DialogTest, TabSkipsHiddenAndDisabledControls) {
  plat::DialogTemplateWriter b = StandardDialog();
  HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), LoggingProc, 0);
  ASSERT_NE(d, nullptr);
  EnableWindow(GetDlgItem(d, kRadio1), FALSE);
  ShowWindow(GetDlgItem(d, IDOK), SW_HIDE);
  // The radio group's tab stop is disabled: Tab goes on to Cancel.
  EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(d, kCheck), FALSE), GetDlgItem(d, IDCANCEL));
  EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(d, IDCANCEL), FALSE), GetDlgItem(d, kCheck));
  EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(d, kCheck), TRUE), GetDlgItem(d, IDCANCEL));
  EXPECT_EQ(GetNextDlgTabItem(d, nullptr, FALSE), GetDlgItem(d, kCheck));
  // Within a group the disabled member is skipped as well.
  EXPECT_EQ(GetNextDlgGroupItem(d, GetDlgItem(d, kRadio2), FALSE), GetDlgItem(d, kRadio3));
  EXPECT_EQ(GetNextDlgGroupItem(d, GetDlgItem(d, kRadio3), FALSE), GetDlgItem(d, kRadio2));
  DestroyWindow(d);
}

TEST_F(DialogTest, MnemonicsClickButtonsAndLabelsLeadOn) {
  bool checked = false;
  int focus_after_label = 0;
  const INT_PTR r = RunModal([&](plat::test::UiSession& s, HWND d) {
    s.Key('C', plat::test::UiSession::kAlt);  // the check box's mnemonic clicks it
    checked = IsDlgButtonChecked(d, kCheck) == BST_CHECKED;
    s.Key(VK_TAB);
    s.Key('L', plat::test::UiSession::kAlt);  // the label leads to the next tab stop after it
    focus_after_label = GetDlgCtrlID(GetFocus());
    s.Key(VK_ESCAPE);
  });
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_TRUE(checked);
  EXPECT_EQ(focus_after_label, kCheck);
}

TEST_F(DialogTest, EndDialogFromAWorkerThreadEndsTheRun) {
  std::thread worker;
  const INT_PTR r = RunModal([&](plat::test::UiSession&, HWND d) {
    worker = std::thread([d] { EndDialog(d, 77); });
    worker.join();
  });
  EXPECT_EQ(r, 77);
  EXPECT_TRUE(IsWindowEnabled(Parent()));
}

TEST_F(DialogTest, QuitDuringAModalRunEndsItAndIsPostedAgain) {
  const INT_PTR r = RunModal([&](plat::test::UiSession&, HWND) { PostQuitMessage(5); });
  EXPECT_EQ(r, 0);
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_TRUE(IsWindowEnabled(Parent()));
}

TEST_F(DialogTest, ModelessEndDialogOnlyHides) {
  plat::DialogTemplateWriter b = StandardDialog(WS_VISIBLE);
  HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), EndingProc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(IsWindowVisible(d));
  SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(IsWindow(d));
  EXPECT_FALSE(IsWindowVisible(d));
  DestroyWindow(d);
}

TEST_F(DialogTest, ItemHelpers) {
  plat::DialogTemplateWriter b = StandardDialog();
  HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), LoggingProc, 0);
  ASSERT_NE(d, nullptr);
  struct IntCase {
    const char16_t* text;
    BOOL is_signed;
    UINT value;
    BOOL ok;
  };
  const IntCase cases[] = {
      {u"42", FALSE, 42, TRUE},
      {u"  7 ", TRUE, 7, TRUE},
      {u"-12", TRUE, static_cast<UINT>(-12), TRUE},
      {u"-12", FALSE, 0, FALSE},
      {u"4294967295", FALSE, 4294967295u, TRUE},
      {u"4294967296", FALSE, 0, FALSE},
      {u"2147483648", TRUE, 0, FALSE},
      {u"-2147483648", TRUE, 0x80000000u, TRUE},
      {u"12a", FALSE, 0, FALSE},
      {u"", FALSE, 0, FALSE},
  };
  for (const IntCase& c : cases) {
    ASSERT_TRUE(SetDlgItemTextW(d, kLabel, c.text));
    BOOL ok = 2;
    EXPECT_EQ(GetDlgItemInt(d, kLabel, &ok, c.is_signed), c.value)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(ok, c.ok);
  }
  SetDlgItemInt(d, kLabel, static_cast<UINT>(-5), TRUE);
  char16_t buffer[16];
  EXPECT_EQ(GetDlgItemTextW(d, kLabel, buffer, 16), 2u);
  EXPECT_EQ(std::u16string(buffer), u"-5");
  SetDlgItemInt(d, kLabel, static_cast<UINT>(-5), FALSE);
  GetDlgItemTextW(d, kLabel, buffer, 16);
  EXPECT_EQ(std::u16string(buffer), u"4294967291");
  CheckRadioButton(d, kRadio1, kRadio3, kRadio2);
  EXPECT_EQ(IsDlgButtonChecked(d, kRadio1), 0u);
  EXPECT_EQ(IsDlgButtonChecked(d, kRadio2), static_cast<UINT>(BST_CHECKED));
  CheckDlgButton(d, kCheck, BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageW(d, kCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
  SetLastError(0);
  EXPECT_FALSE(SetDlgItemTextW(d, 999, u"x"));
  EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
  DestroyWindow(d);
}

// A dialog whose thread ends with it open gets no WM_NCDESTROY; its state
// and the template font it made still go with it.
TEST_F(DialogTest, AThreadEndingWithADialogOpenReleasesItsState) {
  using plat::dialog_detail::DialogStateCount;
  const size_t before = DialogStateCount();
  size_t open = 0;
  HFONT font = nullptr;
  std::thread([&] {
    plat::DialogTemplateWriter b = StandardDialog(WS_VISIBLE);
    HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), nullptr, LoggingProc, 0);
    if (d) font = reinterpret_cast<HFONT>(SendMessageW(d, WM_GETFONT, 0, 0));
    open = DialogStateCount();
  }).join();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(open, before + 1);
  EXPECT_EQ(DialogStateCount(), before);
  LOGFONTW face{};
  EXPECT_EQ(GetObjectW(font, sizeof face, &face), 0);
}

TEST_F(DialogTest, TemplateSourceIsRecordedOnceForIndirectTemplates) {
  plat::DialogTemplateWriter b = StandardDialog();
  HMODULE module = GetModuleHandleW(nullptr);
  plat::SetDialogTemplateSource(module, 812);
  HWND first = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), LoggingProc, 0);
  HWND second = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), LoggingProc, 0);
  EXPECT_EQ(plat::GetDialogTemplateSource(first).id, 812u);
  EXPECT_EQ(plat::GetDialogTemplateSource(first).module, module);
  EXPECT_EQ(plat::GetDialogTemplateSource(second).id, 0u);
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(DialogTest, DialogProcedureAnswersComeFromMsgResult) {
  static auto proc = [](HWND d, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == WM_USER + 5) {
      SetWindowLongPtrW(d, DWLP_MSGRESULT, 1234);
      return TRUE;
    }
    if (message == WM_CTLCOLORDLG) return 99;  // the answer itself
    return FALSE;
  };
  plat::DialogTemplateWriter b(WS_POPUP, 0, 0, 50, 50, u"r");
  HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), nullptr, +proc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(SendMessageW(d, WM_USER + 5, 0, 0), 1234);
  EXPECT_EQ(SendMessageW(d, WM_CTLCOLORDLG, 0, 0), 99);
  EXPECT_EQ(SendMessageW(d, WM_USER + 6, 0, 0), 0);
  DestroyWindow(d);
}

}  // namespace
}  // namespace controls_test

namespace controls_test {
namespace {

std::vector<HELPINFO> g_dialog_help;

INT_PTR HelpProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_HELP) {
    g_dialog_help.push_back(*reinterpret_cast<HELPINFO*>(lParam));
    return TRUE;
  }
  return FALSE;
}

TEST_F(DialogTest, F1AsksForHelpOnTheFocusControlAndHelpRisesToTheDialog) {
  g_dialog_help.clear();
  plat::DialogTemplateWriter b = StandardDialog(WS_VISIBLE);
  HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), HelpProc, 0);
  ASSERT_NE(d, nullptr);
  HWND check = GetDlgItem(d, kCheck);
  ASSERT_TRUE(SetWindowContextHelpId(check, 5150));
  EXPECT_EQ(GetWindowContextHelpId(check), 5150u);
  EXPECT_EQ(GetFocus(), check);
  ui.Key(VK_F1);
  ASSERT_EQ(g_dialog_help.size(), 1u);
  EXPECT_EQ(g_dialog_help[0].iContextType, HELPINFO_WINDOW);
  EXPECT_EQ(g_dialog_help[0].iCtrlId, kCheck);
  EXPECT_EQ(g_dialog_help[0].hItemHandle, check);
  EXPECT_EQ(g_dialog_help[0].dwContextId, 5150u);
  // Shift+F1 is not plain help.
  ui.Key(VK_F1, plat::test::UiSession::kShift);
  EXPECT_EQ(g_dialog_help.size(), 1u);
  DestroyWindow(d);
}

}  // namespace
}  // namespace controls_test
