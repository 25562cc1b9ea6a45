// The program's message box: its record, button sets and labels from the
// layer's "user32.dll" strings, the text the box copies, and the box itself
// answered through the session: Esc by button set, the check box's result,
// the default button, wide labels, right-aligned text, Ctrl+C and F1.
#include "app/chrome/controls/creader_messagebox.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/fuzz/pdf_from_objects.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace creader_messagebox_test {
namespace {

TEST(MessageBoxParams, PointerCarryingFieldsArePointerSized) {
  EXPECT_EQ(sizeof(CReader_MessageBoxParams::hwndOwner), sizeof(void*));
  EXPECT_EQ(sizeof(CReader_MessageBoxParams::lpszText), sizeof(void*));
  EXPECT_EQ(sizeof(CReader_MessageBoxParams::pCheckBoxResult), sizeof(void*));
  EXPECT_LT(offsetof(CReader_MessageBoxParams, hwndOwner),
            offsetof(CReader_MessageBoxParams, hInstance));
  EXPECT_LT(offsetof(CReader_MessageBoxParams, lpszCheckBoxText),
            offsetof(CReader_MessageBoxParams, pCheckBoxResult));
  EXPECT_LT(offsetof(CReader_MessageBoxParams, lpszCustomText),
            offsetof(CReader_MessageBoxParams, nCustomId));
  EXPECT_EQ(CReader_MessageBoxParams{}.cbSize, 40u);
}

TEST(MessageBox, ButtonSetsAndTheirLabels) {
  plat::test::UiSession ui;
  HMODULE user32 = LoadLibraryW(u"user32.dll");
  ASSERT_NE(user32, nullptr);
  const struct {
    uint32_t style;
    std::vector<std::u16string> labels;
  } kCases[] = {
      {0, {u"OK"}},
      {1, {u"OK", u"Cancel"}},
      {2, {u"&Abort", u"&Retry", u"&Ignore"}},
      {3, {u"&Yes", u"&No", u"Cancel"}},
      {4, {u"&Yes", u"&No"}},
      {5, {u"&Retry", u"Cancel"}},
      {6, {u"Cancel", u"&Try Again", u"&Continue"}},
      {7, {}},
  };
  for (const auto& c : kCases) {
    std::vector<std::u16string> labels;
    for (int id : Reader_MessageBoxButtonSet(c.style))
      labels.push_back(Reader_MessageBoxButtonLabel(id, user32, 0));
    EXPECT_EQ(labels, c.labels) << "set " << c.style;
  }
  // Without the library the table's own texts; an id outside it no label.
  EXPECT_EQ(Reader_MessageBoxButtonLabel(10, nullptr, 0), u"&Try Again");
  EXPECT_EQ(Reader_MessageBoxButtonLabel(8, user32, 0), u"");
  FreeLibrary(user32);
}

TEST(MessageBox, TextsByPointerOrId) {
  const char16_t* text = u"Hello";
  EXPECT_EQ(Reader_MessageBoxText(reinterpret_cast<uintptr_t>(text), nullptr, 0), u"Hello");
  EXPECT_EQ(Reader_MessageBoxText(0, nullptr, 0), u"");
  plat::test::UiSession ui;
  HMODULE user32 = LoadLibraryW(u"user32.dll");
  EXPECT_EQ(Reader_MessageBoxText(805, user32, 0), u"&Yes");
  // A missing string is empty.
  EXPECT_EQ(Reader_MessageBoxText(799, user32, 0), u"");
  FreeLibrary(user32);
}

TEST(MessageBox, CopiedTextInTheDashLineLayout) {
  const std::u16string d = u"---------------------------\r\n";
  EXPECT_EQ(Reader_MessageBoxCopyText(u"Title", u"Hello", false, u"", {u"&Yes", u"&No"}),
            d + u"Title\r\n" + d + u"Hello\r\n" + d + u"Yes No \r\n" + d);
  EXPECT_EQ(Reader_MessageBoxCopyText(u"Title", u"Hello", true, u"Don't ask", {u"OK"}),
            d + u"Title\r\n" + d + u"Hello\r\n" + d + u"Don't ask\r\n" + d + u"OK \r\n" + d);
  EXPECT_EQ(Reader_StripMnemonic(u"Save && &Close"), u"Save & Close");
  EXPECT_EQ(Reader_StripMnemonic(u"trailing&"), u"trailing");
}

// ---- The box, shown modally ----------------------------------------------

struct BoxButtons {
  std::vector<int> ids;
  std::vector<std::u16string> labels;
  HWND check = nullptr;
};

BoxButtons ButtonsOf(HWND box) {
  BoxButtons out;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char16_t cls[16] = {};
    GetClassNameW(c, cls, 16);
    if (std::u16string(cls) != u"Button") continue;
    if ((GetWindowLongW(c, GWL_STYLE) & 0xF) == BS_AUTOCHECKBOX) {
      out.check = c;
      continue;
    }
    char16_t label[600] = {};
    GetWindowTextW(c, label, 600);
    out.ids.push_back(GetDlgCtrlID(c));
    out.labels.push_back(label);
  }
  return out;
}

void ClickButton(plat::test::UiSession& ui, HWND button) {
  RECT r{};
  GetClientRect(button, &r);
  ui.Click(button, {r.right / 2, r.bottom / 2});
}

// The box, with the ends of its modal run recorded.
class TestBox : public CReader_MessageBox {
 public:
  using CReader_MessageBox::CReader_MessageBox;
  void EndModalLoop(int result) override {
    ends.push_back(result);
    CReader_MessageBox::EndModalLoop(result);
  }
  // The focus the box chose itself (activation later gives a box without
  // one its first tab stop, as the dialog manager does for any dialog).
  BOOL OnInitDialog() override {
    const BOOL result = CReader_MessageBox::OnInitDialog();
    focus_at_init = GetFocus();
    return result;
  }
  std::vector<int> ends;
  HWND focus_at_init = nullptr;
};

class MessageBoxDialog : public ::testing::Test {
 protected:
  void SetUp() override { plat::RegisterSystemControls(); }
  // Shows a box of params; action runs once it is up (given the box's
  // window and object) and must end it.
  int Show(CReader_MessageBoxParams params, const std::function<void(HWND, TestBox&)>& action) {
    if (!params.lpszText) params.lpszText = reinterpret_cast<uintptr_t>(u"Hello");
    if (!params.lpszCaption) params.lpszCaption = reinterpret_cast<uintptr_t>(u"Title");
    TestBox box(params);
    plat::test::WindowMatch match;
    match.caption = u"Title";
    ui.OnModal(match, [&](plat::test::UiSession&, HWND hwnd) { action(hwnd, box); });
    return static_cast<int>(box.DoModal());
  }
  plat::test::UiSession ui;
  plat::test::TestApp app;
};

TEST_F(MessageBoxDialog, EscapeByButtonSetAndTheGreyCloseItem) {
  const struct {
    uint32_t set;
    std::vector<std::u16string> labels;
    int escape;  // 0: Esc is ignored and Close is grey
  } kCases[] = {
      {0, {u"OK"}, 1},
      {1, {u"OK", u"Cancel"}, 2},
      {2, {u"&Abort", u"&Retry", u"&Ignore"}, 0},
      {3, {u"&Yes", u"&No", u"Cancel"}, 2},
      {4, {u"&Yes", u"&No"}, 0},
      {5, {u"&Retry", u"Cancel"}, 2},
      {6, {u"Cancel", u"&Try Again", u"&Continue"}, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("set " + std::to_string(c.set));
    CReader_MessageBoxParams params;
    params.dwStyle = c.set;
    bool ignored = false;
    UINT close_state = 0;
    const int result = Show(params, [&](HWND box, TestBox& object) {
      const BoxButtons buttons = ButtonsOf(box);
      EXPECT_EQ(buttons.labels, c.labels);
      close_state = GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND);
      ui.Key(VK_ESCAPE);
      if (object.ends.empty()) {
        ignored = true;
        ClickButton(ui, GetDlgItem(box, buttons.ids.back()));
      }
    });
    if (c.escape) {
      EXPECT_EQ(result, c.escape);
      EXPECT_FALSE(ignored);
      EXPECT_EQ(close_state & MF_GRAYED, 0u);
    } else {
      EXPECT_TRUE(ignored);
      EXPECT_EQ(result, Reader_MessageBoxButtonSet(c.set).back());
      EXPECT_NE(close_state & MF_GRAYED, 0u);
    }
  }
}

TEST_F(MessageBoxDialog, TheCheckBoxResultAndTickingNeverEndsTheBox) {
  for (const bool tick : {true, false}) {
    SCOPED_TRACE(tick ? "ticked" : "unticked");
    CReader_MessageBoxParams params;
    params.dwStyle = MB_YESNO;
    params.bShowCheckBox = 1;
    params.bShowSeparator = 1;
    params.lpszCheckBoxText = reinterpret_cast<uintptr_t>(u"Don't ask again");
    int32_t checked = -1;
    params.pCheckBoxResult = &checked;
    bool open_after_tick = false;
    const int result = Show(params, [&](HWND box, TestBox& object) {
      const BoxButtons buttons = ButtonsOf(box);
      ASSERT_NE(buttons.check, nullptr);
      EXPECT_EQ(GetDlgCtrlID(buttons.check), 0);
      // The separator lies above the check box's row.
      RECT check{};
      GetWindowRect(buttons.check, &check);
      MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&check), 2);
      EXPECT_GE(object.GetSeparatorY(), 0);
      EXPECT_LT(object.GetSeparatorY(), check.top);
      if (tick) ClickButton(ui, buttons.check);
      open_after_tick = IsWindowVisible(box) != FALSE;
      ClickButton(ui, GetDlgItem(box, IDNO));
    });
    EXPECT_TRUE(open_after_tick);
    EXPECT_EQ(result, IDNO);
    EXPECT_EQ(checked, tick ? IDNO : 0);
  }
}

TEST_F(MessageBoxDialog, ADefaultBeyondTheButtonsFocusesNoneAndBeeps) {
  CReader_MessageBoxParams params;
  params.dwStyle = MB_YESNO | 0x300 | MB_ICONQUESTION;
  HWND focused = nullptr;
  std::vector<HWND> buttons;
  Show(params, [&](HWND box, TestBox& object) {
    focused = object.focus_at_init;
    for (int id : ButtonsOf(box).ids) buttons.push_back(GetDlgItem(box, id));
    ClickButton(ui, GetDlgItem(box, IDYES));
  });
  ASSERT_EQ(buttons.size(), 2u);
  for (HWND b : buttons) EXPECT_NE(focused, b);
  const std::vector<std::string> calls = ui.ShellCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "beep " + std::to_string(MB_ICONQUESTION)),
            calls.end());
  // A default index inside the set focuses that button.
  params.dwStyle = MB_YESNO | 0x100;
  Show(params, [&](HWND box, TestBox& object) {
    EXPECT_EQ(object.focus_at_init, GetDlgItem(box, IDNO));
    ClickButton(ui, GetDlgItem(box, IDNO));
  });
}

TEST_F(MessageBoxDialog, WideLabelsWidenTheirButtonsUpToALimit) {
  CReader_MessageBoxParams params;
  params.dwStyle = MB_OK;
  const std::u16string wide(200, u'W');
  params.nCustomId[0] = 100;
  params.lpszCustomText[0] = reinterpret_cast<uintptr_t>(wide.c_str());
  params.nCustomId[1] = 101;
  params.lpszCustomText[1] = reinterpret_cast<uintptr_t>(u"Some more words");
  Show(params, [&](HWND box, TestBox&) {
    RECT unit{0, 0, 52, 14};
    MapDialogRect(box, &unit);
    auto width = [&](int id) {
      RECT r{};
      GetWindowRect(GetDlgItem(box, id), &r);
      return r.right - r.left;
    };
    EXPECT_EQ(width(IDOK), unit.right);
    EXPECT_EQ(width(100), 522);
    EXPECT_GT(width(101), unit.right);
    EXPECT_LT(width(101), 522);
    // The buttons keep their order in the row.
    RECT ok{}, wide_button{};
    GetWindowRect(GetDlgItem(box, IDOK), &ok);
    GetWindowRect(GetDlgItem(box, 100), &wide_button);
    EXPECT_LT(ok.right, wide_button.left);
    ClickButton(ui, GetDlgItem(box, 101));
  });
}

TEST_F(MessageBoxDialog, RightAlignedTextEndsAtTheContentsRightEdge) {
  CReader_MessageBoxParams params;
  params.dwStyle = MB_OKCANCEL | MB_RIGHT;
  params.lpszText = reinterpret_cast<uintptr_t>(u"A short line\nand a much longer second line");
  Show(params, [&](HWND box, TestBox& object) {
    RECT client{}, margin{0, 0, 5, 0};
    GetClientRect(box, &client);
    MapDialogRect(box, &margin);
    EXPECT_EQ(object.GetTextRect().right, client.right - margin.right);
    ui.Key(VK_ESCAPE);
  });
}

TEST_F(MessageBoxDialog, TheIconStandsInTheMarginsLeftOfTheCentredText) {
  CReader_MessageBoxParams params;
  params.dwStyle = MB_OK | MB_ICONERROR;
  Show(params, [&](HWND box, TestBox& object) {
    RECT margins{7, 7, 0, 0}, gap{12, 0, 0, 0};
    MapDialogRect(box, &margins);
    MapDialogRect(box, &gap);
    const RECT icon = object.GetIconRect();
    const RECT text = object.GetTextRect();
    EXPECT_EQ(icon.left, margins.left);
    EXPECT_EQ(icon.top, margins.top);
    EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(text.left, icon.right + gap.left);
    // A one-line text is lower than the icon: centred on it.
    EXPECT_NEAR(text.top + text.bottom, icon.top + icon.bottom, 1);
    ui.Key(VK_RETURN);
  });
}

TEST_F(MessageBoxDialog, CtrlCCopiesTheBoxInTheDashLineLayout) {
  const std::u16string d = u"---------------------------\r\n";
  for (const bool check : {false, true}) {
    SCOPED_TRACE(check ? "with a check box" : "without");
    CReader_MessageBoxParams params;
    params.dwStyle = MB_YESNO;
    params.bShowCheckBox = check;
    params.lpszCheckBoxText = reinterpret_cast<uintptr_t>(u"Remember");
    std::u16string copied;
    Show(params, [&](HWND box, TestBox&) {
      ui.Key('C', plat::test::UiSession::kCtrl);
      for (const auto& entry : ui.Clipboard()) {
        if (entry.format != CF_UNICODETEXT) continue;
        copied.assign(reinterpret_cast<const char16_t*>(entry.data.data()), entry.data.size() / 2);
      }
      ClickButton(ui, GetDlgItem(box, IDYES));
    });
    const std::u16string expected = d + u"Title\r\n" + d + u"Hello\r\n" + d +
                                    (check ? u"Remember\r\n" + d : u"") + u"Yes No \r\n" + d;
    EXPECT_EQ(copied, expected + u'\0');
  }
}

DWORD_PTR g_help_context = 0;
void RecordHelp(HELPINFO* info) { g_help_context = info->dwContextId; }

TEST_F(MessageBoxDialog, F1ReachesTheHelpCallbackWithTheWindowsContextId) {
  CReader_MessageBoxParams params;
  params.dwStyle = MB_OK;
  params.lpfnMsgBoxCallback = RecordHelp;
  g_help_context = 0;
  Show(params, [&](HWND box, TestBox&) {
    SetWindowContextHelpId(box, 4711);
    ui.Key(VK_F1);
    ClickButton(ui, GetDlgItem(box, IDOK));
  });
  EXPECT_EQ(g_help_context, 4711u);
}

// ---- The whole program -----------------------------------------------------

// A one-page PDF with its cross-reference table.
std::string OnePagePdf() {
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
  };
  return pdf_fuzz::PdfFromObjects(objects, "%PDF-1.4\n");
}

// The print-all question (a Yes/No box with a check box) is the program's
// own box in the whole reader: uiprobe answers it by its text, and a run
// that leaves it unanswered fails naming it.
TEST(MessageBoxProgram, ThePrintAllQuestionIsAnsweredByItsText) {
  namespace fs = std::filesystem;
  const fs::path probe = fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
  if (!fs::exists(probe)) GTEST_SKIP() << "uiprobe is not built";
  std::string folder = (fs::temp_directory_path() / "messagebox_XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  std::ofstream(fs::path(folder) / "empty.reg").close();
  std::ofstream(fs::path(folder) / "a.pdf", std::ios::binary) << OnePagePdf();
  auto run = [&](const std::string& commands, std::string* err) {
    const std::string command = "cd '" + folder + "' && '" + probe.string() +
                                "' --settings empty.reg open a.pdf " + commands +
                                " quit >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    std::ifstream in(fs::path(folder) / "err.txt");
    std::stringstream text;
    text << in.rdbuf();
    *err = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string err;
  EXPECT_EQ(run("answer TEXT63530 7 command 33252", &err), 0) << err;
  EXPECT_EQ(run("command 33252", &err), 6) << err;
  EXPECT_NE(err.find("unanswered: messagebox Batch Printing"), std::string::npos) << err;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace creader_messagebox_test
