// Dialogs and their module's other resources (template data, pictures by
// number), keyboard cues, the default look under the mouse and the
// template check of the test session.
#include <mutex>
#include <string>
#include <vector>

#include "dlgtest_ids.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/controls/tests/controls_fixture.h"
#include "platform/controls/win_dialog.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"

namespace controls_test {
namespace {

using plat::test::UiSession;

std::vector<std::u16string>& ProbeLog() {
  static std::vector<std::u16string> log;
  return log;
}

// Records the strings a list or combo box would be given.
LRESULT ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CB_ADDSTRING || message == LB_ADDSTRING) {
    ProbeLog().push_back((message == CB_ADDSTRING ? u"CB " : u"LB ") +
                         std::u16string(reinterpret_cast<const char16_t*>(lParam)));
    return static_cast<LRESULT>(ProbeLog().size() - 1);
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HMODULE TestModule() {
  static std::once_flag once;
  std::call_once(once, [] {
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), dlgtest_pack());
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ProbeProc;
    wc.lpszClassName = u"DlgInitProbe";
    RegisterClassExW(&wc);
  });
  return GetModuleHandleW(nullptr);
}

std::vector<std::u16string> g_seen_at_init;
INT_PTR InitReadingProc(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) g_seen_at_init = ProbeLog();
  return message == WM_INITDIALOG;
}

INT_PTR QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class DialogResourcesTest : public ControlsTest {};

TEST_F(DialogResourcesTest, TemplateDataFillsControlsBeforeInitAndPicturesComeByNumber) {
  HMODULE module = TestModule();
  ProbeLog().clear();
  HWND d = CreateDialogParamW(module, MAKEINTRESOURCEW(IDD_INIT), Parent(), InitReadingProc, 0);
  ASSERT_NE(d, nullptr);
  // The 16-bit message numbers map to the list and combo messages; text
  // is UTF-8; entries of other kinds and of missing controls are skipped.
  const std::vector<std::u16string> expected = {u"CB First", u"CB Gr\u00f6\u00dfe",
                                                u"LB As a list"};
  EXPECT_EQ(g_seen_at_init, expected);
  EXPECT_EQ(ProbeLog(), expected);

  HWND picture = GetDlgItem(d, 11);
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(SendMessageW(picture, STM_GETICON, 0, 0), 0);
  RECT r{};
  GetClientRect(picture, &r);
  EXPECT_EQ(r.right, 32) << "sized to the icon";
  ShowWindow(d, SW_SHOW);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(picture, {16, 16}), RGB(0, 160, 0));
  DestroyWindow(d);

  // An indirect template gets the data of the id its creator names.
  ProbeLog().clear();
  plat::DialogTemplateWriter b(DS_SETFONT | WS_POPUP, 0, 0, 100, 50, u"", u"MS Shell Dlg", 8);
  b.Item(0, u"", 0, 10, 0, 0, 20, 20, u"DlgInitProbe");
  plat::SetDialogTemplateSource(module, IDD_INIT);
  d = CreateDialogIndirectParamW(module, b.Get(), Parent(), QuietProc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(ProbeLog(), expected);
  DestroyWindow(d);
  ProbeLog().clear();
  d = CreateDialogIndirectParamW(module, b.Get(), Parent(), QuietProc, 0);
  EXPECT_TRUE(ProbeLog().empty()) << "without a named source there is no data";
  DestroyWindow(d);
}

TEST_F(DialogResourcesTest, KeyboardCuesAppearWithTheFirstKeyboardUse) {
  constexpr UINT kBoth = UISF_HIDEFOCUS | UISF_HIDEACCEL;
  plat::DialogTemplateWriter b(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION, 10, 10, 150, 60,
                               u"Cues", u"MS Shell Dlg", 8);
  b.Item(0x80, u"&First", BS_PUSHBUTTON | WS_TABSTOP, 10, 5, 5, 50, 14)
      .Item(0x80, u"&Second", BS_PUSHBUTTON | WS_TABSTOP, 11, 60, 5, 50, 14);
  struct Step {
    UINT vk, modifiers;
    UINT expected;  // the state of the dialog and of its buttons after it
  };
  const Step steps[] = {
      {0, 0, kBoth}, {VK_TAB, 0, UISF_HIDEACCEL}, {VK_RIGHT, 0, UISF_HIDEACCEL}, {VK_MENU, 0, 0}};
  std::vector<UINT> seen_dialog, seen_first, seen_second;
  ui.OnModal({.class_name = u"#32770"}, [&](UiSession& s, HWND dialog) {
    for (const Step& step : steps) {
      if (step.vk == VK_MENU) {
        s.Key(VK_MENU);
      } else if (step.vk) {
        s.Key(step.vk, step.modifiers);
      }
      seen_dialog.push_back(static_cast<UINT>(SendMessageW(dialog, WM_QUERYUISTATE, 0, 0)));
      seen_first.push_back(
          static_cast<UINT>(SendMessageW(GetDlgItem(dialog, 10), WM_QUERYUISTATE, 0, 0)));
      seen_second.push_back(
          static_cast<UINT>(SendMessageW(GetDlgItem(dialog, 11), WM_QUERYUISTATE, 0, 0)));
    }
    EndDialog(dialog, IDOK);
  });
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, b.Get(), Parent(), QuietProc, 0), IDOK);
  std::vector<UINT> expected;
  for (const Step& step : steps) expected.push_back(step.expected);
  EXPECT_EQ(seen_dialog, expected);
  EXPECT_EQ(seen_first, expected);
  EXPECT_EQ(seen_second, expected);

  // Outside dialogs: a control's request rises to its top-level window,
  // whose update comes down to every control.
  HWND a = Make(u"Button", u"a", BS_PUSHBUTTON, 1, {5, 5, 60, 30});
  HWND c = Make(u"Button", u"c", BS_PUSHBUTTON, 2, {70, 5, 130, 30});
  SendMessageW(a, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), 0);
  EXPECT_EQ(SendMessageW(Parent(), WM_QUERYUISTATE, 0, 0), UISF_HIDEACCEL);
  EXPECT_EQ(SendMessageW(c, WM_QUERYUISTATE, 0, 0), UISF_HIDEACCEL);
  SendMessageW(c, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
  EXPECT_EQ(SendMessageW(a, WM_QUERYUISTATE, 0, 0), 0);
  SendMessageW(c, WM_CHANGEUISTATE, MAKEWPARAM(7, UISF_HIDEACCEL), 0);  // not an action
  EXPECT_EQ(SendMessageW(a, WM_QUERYUISTATE, 0, 0), 0);
}

TEST_F(DialogResourcesTest, TheDefaultLookFollowsFocusGivenByTheMouse) {
  plat::DialogTemplateWriter b(DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 200, 60,
                               u"Mouse", u"MS Shell Dlg", 8);
  b.Item(0x80, u"&Check", BS_AUTOCHECKBOX | WS_TABSTOP, 20, 5, 5, 80, 10)
      .Item(0x80, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 5, 30, 50, 14)
      .Item(0x80, u"Apply", BS_PUSHBUTTON | WS_TABSTOP, 21, 60, 30, 50, 14);
  HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), QuietProc, 0);
  ASSERT_NE(d, nullptr);
  ui.RunUntilIdle();
  auto is_default = [&](int id) {
    return (SendMessageW(GetDlgItem(d, id), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
  };
  auto click = [&](int id) {
    RECT r{};
    GetClientRect(GetDlgItem(d, id), &r);
    ui.Click(GetDlgItem(d, id), {r.right / 2, r.bottom / 2});
  };
  EXPECT_TRUE(is_default(IDOK));
  click(21);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 21));
  EXPECT_TRUE(is_default(21));
  EXPECT_FALSE(is_default(IDOK));
  click(20);
  EXPECT_FALSE(is_default(21));
  EXPECT_TRUE(is_default(IDOK)) << "back to the dialog's default";
  DestroyWindow(d);
}

TEST_F(DialogResourcesTest, TemplateCheckReportsEveryKindOfFault) {
  const std::string report = plat::test::CheckDialogTemplates(TestModule());
  EXPECT_EQ(report,
            "302: control 20 has class \"NoSuchClass\", which does not exist\n"
            "302: control id 21 used twice\n"
            "302: mnemonic 'o' used twice\n"
            "302: the text of control 22 (\"A label far too long for its tiny box\") is wider "
            "than the control\n"
            "302: control 23 lies outside the client area\n");
  EXPECT_EQ(plat::test::CheckDialogTemplates(GetModuleHandleW(u"kernel32.dll")), "");
}

}  // namespace
}  // namespace controls_test
