// The find and replace dialogs driven through the session's input: what
// the owner receives through the registered message, the caller's buffers,
// the flags that hide or disable controls, and the errors of bad records.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commdlg_ids.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace find_dialog_test {

namespace {

using plat::test::UiSession;

struct Report {
  DWORD flags;
  std::u16string find_what;
  std::u16string replace_with;
  bool dialog_alive;
};

struct OwnerLog {
  UINT find_message = 0;
  HWND dialog = nullptr;
  std::vector<Report> reports;
  int help_presses = 0;
};
OwnerLog* g_owner = nullptr;

LRESULT OwnerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_owner && msg == g_owner->find_message) {
    const auto* r = reinterpret_cast<const FINDREPLACEW*>(lp);
    g_owner->reports.push_back({r->Flags, r->lpstrFindWhat,
                                r->lpstrReplaceWith ? r->lpstrReplaceWith : u"",
                                IsWindow(g_owner->dialog) != FALSE});
    return 0;
  }
  if (g_owner && msg == RegisterWindowMessageW(HELPMSGSTRINGW)) {
    ++g_owner->help_presses;
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

POINT Centre(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  return {(r.right - r.left) / 2, (r.bottom - r.top) / 2};
}

class FindDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_owner = &log_;
    log_.find_message = RegisterWindowMessageW(FINDMSGSTRINGW);
    owner_ = ui_.CreateTopLevel(u"Owner", OwnerProc, {50, 50, 650, 450});
    // The owner's loop lets the dialog handle its keyboard, as callers do.
    plat::SetMessagePumpFilter([this](MSG* m) -> BOOL {
      return IsWindow(log_.dialog) && IsDialogMessageW(log_.dialog, m);
    });
    record_.lStructSize = sizeof record_;
    record_.hwndOwner = owner_;
    record_.lpstrFindWhat = find_;
    record_.wFindWhatLen = 64;
    record_.lpstrReplaceWith = replace_;
    record_.wReplaceWithLen = 64;
  }
  void TearDown() override {
    plat::SetMessagePumpFilter(nullptr);
    if (IsWindow(log_.dialog)) DestroyWindow(log_.dialog);
    DestroyWindow(owner_);
    g_owner = nullptr;
  }
  HWND Open(bool replace = false) {
    log_.dialog = replace ? ReplaceTextW(&record_) : FindTextW(&record_);
    ui_.RunUntilIdle();
    return log_.dialog;
  }
  void Press(int id) {
    ui_.Click(GetDlgItem(log_.dialog, id), Centre(GetDlgItem(log_.dialog, id)));
  }

  plat::test::UiSession ui_;
  OwnerLog log_;
  HWND owner_ = nullptr;
  FINDREPLACEW record_{};
  WCHAR find_[64] = u"";
  WCHAR replace_[64] = u"";
};

TEST_F(FindDialogTest, FindNextReportsTextAndDirectionThenCancelEndsWithDialogTerm) {
  record_.Flags = FR_DOWN;
  HWND dialog = Open();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner_);
  // Empty text: nothing to find yet.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  EXPECT_TRUE(IsDlgButtonChecked(dialog, IDC_FR_DOWN));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_FR_HELP)));

  ui_.Type(u"needle");
  Press(IDOK);
  ASSERT_EQ(log_.reports.size(), 1u);
  EXPECT_EQ(log_.reports[0].flags, FR_FINDNEXT | FR_DOWN);
  EXPECT_EQ(log_.reports[0].find_what, u"needle");

  // Match case and the other direction, then Enter presses Find Next.
  Press(IDC_FR_MATCH_CASE);
  Press(IDC_FR_UP);
  SetFocus(GetDlgItem(dialog, IDC_FR_FIND_WHAT));
  ui_.Key(VK_RETURN);
  ASSERT_EQ(log_.reports.size(), 2u);
  EXPECT_EQ(log_.reports[1].flags, FR_FINDNEXT | FR_MATCHCASE);

  Press(IDCANCEL);
  ASSERT_EQ(log_.reports.size(), 3u);
  EXPECT_EQ(log_.reports[2].flags, FR_DIALOGTERM | FR_MATCHCASE);
  EXPECT_TRUE(log_.reports[2].dialog_alive);  // destroyed once the owner has read it
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(FindDialogTest, EscapeAndTheCloseBoxAlsoEndWithDialogTerm) {
  for (bool by_escape : {true, false}) {
    log_.reports.clear();
    HWND dialog = Open();
    ASSERT_TRUE(dialog);
    if (by_escape) {
      ui_.Key(VK_ESCAPE);
    } else {
      SendMessageW(dialog, WM_CLOSE, 0, 0);
      ui_.RunUntilIdle();
    }
    ASSERT_EQ(log_.reports.size(), 1u) << by_escape;
    EXPECT_TRUE(log_.reports[0].flags & FR_DIALOGTERM);
    EXPECT_FALSE(IsWindow(dialog));
  }
}

TEST_F(FindDialogTest, StartsFromTheCallersTextAndCutsAnswersToTheBuffer) {
  std::u16string(u"old").copy(find_, 3);
  record_.wFindWhatLen = 5;  // four characters and the terminator
  record_.Flags = FR_WHOLEWORD | FR_MATCHCASE;
  HWND dialog = Open();
  ASSERT_TRUE(dialog);
  WCHAR shown[16] = {};
  GetDlgItemTextW(dialog, IDC_FR_FIND_WHAT, shown, 16);
  EXPECT_EQ(std::u16string(shown), u"old");
  EXPECT_TRUE(IsDlgButtonChecked(dialog, IDC_FR_WHOLE_WORD));
  EXPECT_TRUE(IsDlgButtonChecked(dialog, IDC_FR_MATCH_CASE));
  EXPECT_TRUE(IsDlgButtonChecked(dialog, IDC_FR_UP));

  // The text is selected at the start, so typing replaces it; the box
  // takes no more than the buffer holds.
  ui_.Type(u"needles");
  Press(IDOK);
  ASSERT_EQ(log_.reports.size(), 1u);
  EXPECT_EQ(log_.reports[0].find_what, u"need");
  EXPECT_EQ(find_[4], 0);
  EXPECT_EQ(find_[5], 0);  // nothing written past the declared length
}

TEST_F(FindDialogTest, HostileRecordsStayWithinTheirBuffers) {
  // A buffer without a terminator, exactly as long as declared (the
  // sanitiser run catches a read past it), and every flag bit but the
  // hook and template ones.
  auto heap = std::make_unique<WCHAR[]>(8);
  std::fill_n(heap.get(), 8, u'x');
  record_.lpstrFindWhat = heap.get();
  record_.wFindWhatLen = 8;
  record_.Flags = ~(FR_ENABLEHOOK | FR_ENABLETEMPLATE | FR_ENABLETEMPLATEHANDLE);
  HWND dialog = Open();
  ASSERT_TRUE(dialog);
  WCHAR shown[16] = {};
  GetDlgItemTextW(dialog, IDC_FR_FIND_WHAT, shown, 16);
  EXPECT_EQ(std::u16string(shown), u"xxxxxxxx");
  Press(IDOK);
  ASSERT_EQ(log_.reports.size(), 1u);
  EXPECT_EQ(std::u16string(heap.get()), u"xxxxxxx");  // cut to fit with its terminator
  EXPECT_TRUE(log_.reports[0].flags & FR_FINDNEXT);
  DestroyWindow(dialog);
  record_.lpstrFindWhat = find_;
}

TEST_F(FindDialogTest, FlagsHideOrDisableTheirControls) {
  struct Case {
    DWORD flags;
    int id;
    bool visible;
    bool enabled;
  } cases[] = {
      {FR_HIDEUPDOWN, IDC_FR_UP, false, true},
      {FR_HIDEUPDOWN, IDC_FR_DIRECTION, false, true},
      {FR_NOUPDOWN, IDC_FR_DOWN, true, false},
      {FR_HIDEMATCHCASE, IDC_FR_MATCH_CASE, false, true},
      {FR_NOMATCHCASE, IDC_FR_MATCH_CASE, true, false},
      {FR_HIDEWHOLEWORD, IDC_FR_WHOLE_WORD, false, true},
      {FR_NOWHOLEWORD, IDC_FR_WHOLE_WORD, true, false},
      {FR_SHOWHELP, IDC_FR_HELP, true, true},
  };
  for (const Case& c : cases) {
    record_.Flags = c.flags;
    find_[0] = u'x';
    HWND dialog = Open();
    ASSERT_TRUE(dialog);
    HWND control = GetDlgItem(dialog, c.id);
    EXPECT_EQ(IsWindowVisible(control) != FALSE, c.visible) << std::hex << c.flags;
    EXPECT_EQ(IsWindowEnabled(control) != FALSE, c.enabled) << std::hex << c.flags;
    DestroyWindow(dialog);
  }
  record_.Flags = FR_SHOWHELP;
  Open();
  Press(IDC_FR_HELP);
  EXPECT_EQ(log_.help_presses, 1);
}

TEST_F(FindDialogTest, ReplaceReportsBothTextsForEachButton) {
  record_.Flags = FR_DOWN;
  HWND dialog = Open(/*replace=*/true);
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(GetDlgItem(dialog, IDC_FR_UP));
  ui_.Type(u"cat");
  SetFocus(GetDlgItem(dialog, IDC_FR_REPLACE_WITH));
  ui_.Type(u"dog");
  Press(IDOK);
  Press(IDC_FR_REPLACE);
  Press(IDC_FR_REPLACE_ALL);
  Press(IDCANCEL);
  ASSERT_EQ(log_.reports.size(), 4u);
  const DWORD actions[] = {FR_FINDNEXT, FR_REPLACE, FR_REPLACEALL, FR_DIALOGTERM};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(log_.reports[i].flags, actions[i] | FR_DOWN) << i;
    EXPECT_EQ(log_.reports[i].find_what, u"cat");
    EXPECT_EQ(log_.reports[i].replace_with, u"dog");
  }
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(FindDialogTest, OwnerDestroyingTheDialogWhileHandlingTheMessageIsSafe) {
  struct Destroyer {
    static LRESULT Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
      if (g_owner && msg == g_owner->find_message) {
        DestroyWindow(g_owner->dialog);
        ++g_owner->help_presses;
        return 0;
      }
      return DefWindowProcW(w, msg, wp, lp);
    }
  };
  HWND owner = ui_.CreateTopLevel(u"Destroyer", Destroyer::Proc, {60, 60, 400, 300});
  record_.hwndOwner = owner;
  find_[0] = u'x';
  HWND dialog = Open();
  ASSERT_TRUE(dialog);
  Press(IDOK);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(log_.help_presses, 1);
  DestroyWindow(owner);
}

LRESULT g_hook_init_param = 0;
UINT_PTR HookProc(HWND, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_INITDIALOG) g_hook_init_param = lp;
  return 0;
}

TEST_F(FindDialogTest, HookSeesTheCallersRecordAtStart) {
  record_.Flags = FR_ENABLEHOOK;
  record_.lpfnHook = HookProc;
  HWND dialog = Open();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(g_hook_init_param, reinterpret_cast<LPARAM>(&record_));
  DestroyWindow(dialog);
}

// A template in memory: one button, after the find box when asked for;
// every other control left out.
std::vector<WORD> SmallFindTemplate(bool with_box) {
  std::vector<WORD> t;
  auto dword = [&t](DWORD v) { t.push_back(LOWORD(v)), t.push_back(HIWORD(v)); };
  auto align = [&t] {
    if (t.size() % 2) t.push_back(0);
  };
  dword(WS_POPUP | WS_CAPTION | WS_SYSMENU);
  dword(0);
  t.insert(t.end(), {static_cast<WORD>(with_box ? 2 : 1), 0, 0, 120, 30});  // items, x, y, cx, cy
  t.insert(t.end(), {0, 0, 0});  // no menu, class or title
  if (with_box) {
    align();
    dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL);
    dword(0);
    t.insert(t.end(), {4, 4, 70, 12, static_cast<WORD>(IDC_FR_FIND_WHAT), 0xFFFF, 0x0081, 0, 0});
  }
  align();
  dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
  dword(0);
  t.insert(t.end(), {78, 4, 36, 14, IDOK, 0xFFFF, 0x0080, u'G', u'o', 0, 0});
  return t;
}

TEST_F(FindDialogTest, CallersTemplateInMemoryTakesThePlaceOfOurs) {
  for (bool with_box : {true, false}) {
    log_.reports.clear();
    std::u16string(u"keep").copy(find_, 5);
    const std::vector<WORD> bytes = SmallFindTemplate(with_box);
    record_.Flags = FR_ENABLETEMPLATEHANDLE | FR_DOWN | FR_HIDEUPDOWN;
    record_.hInstance = reinterpret_cast<HINSTANCE>(const_cast<WORD*>(bytes.data()));
    HWND dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(GetDlgItem(dialog, IDC_FR_MATCH_CASE));
    if (with_box) {
      SetFocus(GetDlgItem(dialog, IDC_FR_FIND_WHAT));
      ui_.Key('A', UiSession::kCtrl);
      ui_.Type(u"abc");
    }
    Press(IDOK);
    ASSERT_EQ(log_.reports.size(), 1u) << with_box;
    // The caller's text and flags stand for the controls its template
    // leaves out.
    EXPECT_EQ(log_.reports[0].flags,
              FR_FINDNEXT | FR_DOWN | FR_HIDEUPDOWN | FR_ENABLETEMPLATEHANDLE);
    EXPECT_EQ(log_.reports[0].find_what, with_box ? u"abc" : u"keep");
    DestroyWindow(dialog);
  }
}

TEST_F(FindDialogTest, DialogGoesQuietlyWithItsOwner) {
  HWND owner = ui_.CreateTopLevel(u"Short-lived", OwnerProc, {60, 60, 400, 300});
  record_.hwndOwner = owner;
  HWND dialog = Open();
  ASSERT_TRUE(dialog);
  DestroyWindow(owner);
  ui_.RunUntilIdle();
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(log_.reports.empty());  // nobody is left to tell
}

TEST_F(FindDialogTest, BadRecordsFailWithTheirErrors) {
  struct Case {
    const char* what;
    void (*spoil)(FINDREPLACEW&);
    bool replace;
    DWORD error;
  } cases[] = {
      {"size", [](FINDREPLACEW& r) { r.lStructSize = 40; }, false, CDERR_STRUCTSIZE},
      {"no owner", [](FINDREPLACEW& r) { r.hwndOwner = nullptr; }, false, CDERR_DIALOGFAILURE},
      {"zero find length", [](FINDREPLACEW& r) { r.wFindWhatLen = 0; }, false,
       FRERR_BUFFERLENGTHZERO},
      {"no find buffer", [](FINDREPLACEW& r) { r.lpstrFindWhat = nullptr; }, false,
       FRERR_BUFFERLENGTHZERO},
      {"zero replace length", [](FINDREPLACEW& r) { r.wReplaceWithLen = 0; }, true,
       FRERR_BUFFERLENGTHZERO},
      {"hook flag without hook", [](FINDREPLACEW& r) { r.Flags = FR_ENABLEHOOK; }, false,
       CDERR_NOHOOK},
      {"template without instance",
       [](FINDREPLACEW& r) {
         r.Flags = FR_ENABLETEMPLATE;
         r.lpTemplateName = MAKEINTRESOURCEW(1);
       },
       false, CDERR_NOHINSTANCE},
      {"missing template",
       [](FINDREPLACEW& r) {
         r.Flags = FR_ENABLETEMPLATE;
         r.hInstance = GetModuleHandleW(u"user32.dll");
         r.lpTemplateName = MAKEINTRESOURCEW(9);
       },
       false, CDERR_FINDRESFAILURE},
  };
  for (const Case& c : cases) {
    FINDREPLACEW r = record_;
    c.spoil(r);
    EXPECT_EQ(c.replace ? ReplaceTextW(&r) : FindTextW(&r), nullptr) << c.what;
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
  }
  EXPECT_EQ(FindTextW(nullptr), nullptr);
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

TEST_F(FindDialogTest, FirstScreens) {
  std::u16string(u"needle").copy(find_, 6);
  record_.Flags = FR_DOWN | FR_SHOWHELP;
  HWND dialog = Open();
  ASSERT_TRUE(dialog);
  ui_.ExpectImageNear(ui_.Capture(dialog), std::string(PAGORY_TEST_DATA) + "/find_dialog.png", 0);
  DestroyWindow(dialog);
  HWND replace = Open(/*replace=*/true);
  ASSERT_TRUE(replace);
  ui_.ExpectImageNear(ui_.Capture(replace), std::string(PAGORY_TEST_DATA) + "/replace_dialog.png",
                      0);
  DestroyWindow(replace);
}

// The find, replace and folder templates: classes exist, controls fit,
// texts fit at the pinned fonts, no id or mnemonic is used twice. The pack
// holds the other dialogs' templates too; only these are judged here.
TEST(FindAndFolderTemplates, PassTheTemplateCheck) {
  plat::test::UiSession ui;
  FINDREPLACEW unused{};
  FindTextW(&unused);  // registers the pack
  std::istringstream report(plat::test::CheckDialogTemplates(GetModuleHandleW(u"user32.dll")));
  std::string ours;
  for (std::string line; std::getline(report, line);) {
    for (int id : {IDD_FIND_TEXT, IDD_REPLACE_TEXT, IDD_BROWSE_FOLDER})
      if (line.rfind(std::to_string(id) + ":", 0) == 0) ours += line + "\n";
  }
  EXPECT_EQ(ours, "");
}

// Code that looks the dialogs up by name, as modules do, finds ours.
TEST(FindAndFolderEntryPoints, ResolveThroughTheirPseudoModules) {
  struct Case {
    const char16_t* module;
    const char* name;
    FARPROC address;
  } cases[] = {
      {u"user32.dll", "FindTextW", reinterpret_cast<FARPROC>(&FindTextW)},
      {u"user32.dll", "ReplaceTextW", reinterpret_cast<FARPROC>(&ReplaceTextW)},
      {u"shell32.dll", "SHBrowseForFolderW", reinterpret_cast<FARPROC>(&SHBrowseForFolderW)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetProcAddress(GetModuleHandleW(c.module), c.name), c.address) << c.name;
}

}  // namespace

}  // namespace find_dialog_test
