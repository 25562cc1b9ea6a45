// Edit controls: typing and selection by keys and mouse, undo, the
// clipboard, styles read when they act, notifications, the line messages
// against a reference layout, Enter and Tab in and out of dialogs, the
// context menu and the input method.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/controls/tests/controls_fixture.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_clipboard.h"

std::string PlatEditScript(const uint8_t* data, size_t size);

namespace controls_test {
namespace edit_test {
namespace {

TEST(EditScript, RandomScriptsMatchTheModel) {
  std::mt19937 random(20261217);
  for (int script = 0; script < 60; ++script) {
    std::vector<uint8_t> bytes(200);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const std::string violation = PlatEditScript(bytes.data(), bytes.size());
    ASSERT_TRUE(violation.empty())
        << "script " << script << " (setup " << int{bytes[0]} << "): " << violation;
  }
}

TEST(EditScript, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/edit_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PlatEditScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename().string();
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
}

using plat::test::UiSession;

constexpr int kId = 7;

std::u16string TextOf(HWND hwnd) {
  std::u16string s(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
  s.resize(static_cast<size_t>(GetWindowTextW(hwnd, s.data(), static_cast<int>(s.size()))));
  return s;
}

std::pair<int, int> Sel(HWND edit) {
  DWORD a = 0, b = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  return {static_cast<int>(a), static_cast<int>(b)};
}

void PutClipboard(HWND owner, const std::u16string& s) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (s.size() + 1) * 2);
  std::memcpy(GlobalLock(h), s.c_str(), (s.size() + 1) * 2);
  GlobalUnlock(h);
  SetClipboardData(CF_UNICODETEXT, h);
  CloseClipboard();
}

std::u16string ReadClipboard(UiSession& ui) {
  for (const auto& e : ui.Clipboard()) {
    if (e.format != CF_UNICODETEXT) continue;
    std::u16string s(reinterpret_cast<const char16_t*>(e.data.data()), e.data.size() / 2);
    while (!s.empty() && s.back() == 0) s.pop_back();
    return s;
  }
  return u"";
}

class EditTest : public ControlsTest {
 protected:
  HWND MakeEdit(DWORD style, const char16_t* text = u"", RECT r = {10, 10, 210, 34}) {
    HWND e = Make(u"Edit", text, style | WS_BORDER, kId, r);
    SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    SetFocus(e);
    ui.RunUntilIdle();
    Clear();
    return e;
  }
};

// One keyboard step: text typed, or a key with modifiers.
struct Step {
  std::u16string type;
  UINT vk = 0;
  UINT mods = 0;
};

TEST_F(EditTest, KeysEditAndSelect) {
  struct Case {
    const char* name;
    DWORD style;
    std::u16string initial;
    std::vector<Step> steps;
    std::u16string text;
    int sel_start, sel_end;
  };
  constexpr UINT S = UiSession::kShift, C = UiSession::kCtrl;
  const Case cases[] = {
      {"typing", ES_AUTOHSCROLL, u"", {{u"hello"}}, u"hello", 5, 5},
      {"backspace", ES_AUTOHSCROLL, u"", {{u"abc"}, {u"", VK_BACK}}, u"ab", 2, 2},
      {"home then delete",
       ES_AUTOHSCROLL,
       u"",
       {{u"abc"}, {u"", VK_HOME}, {u"", VK_DELETE}},
       u"bc",
       0,
       0},
      {"shift left selects",
       ES_AUTOHSCROLL,
       u"",
       {{u"abcd"}, {u"", VK_LEFT, S}, {u"", VK_LEFT, S}},
       u"abcd",
       2,
       4},
      {"typing replaces selection",
       ES_AUTOHSCROLL,
       u"",
       {{u"abcd"}, {u"", VK_HOME, S}, {u"x"}},
       u"x",
       1,
       1},
      {"ctrl left by words",
       ES_AUTOHSCROLL,
       u"",
       {{u"one two three"}, {u"", VK_LEFT, C}, {u"", VK_LEFT, C}},
       u"one two three",
       4,
       4},
      {"ctrl shift right",
       ES_AUTOHSCROLL,
       u"",
       {{u"one two"}, {u"", VK_HOME}, {u"", VK_RIGHT, S | C}},
       u"one two",
       0,
       4},
      {"ctrl backspace", ES_AUTOHSCROLL, u"", {{u"one two"}, {u"", VK_BACK, C}}, u"one ", 4, 4},
      {"ctrl a selects all", ES_AUTOHSCROLL, u"", {{u"abc"}, {u"", 'A', C}}, u"abc", 0, 3},
      {"undo typing", ES_AUTOHSCROLL, u"", {{u"abc"}, {u"", 'Z', C}}, u"", 0, 0},
      {"undo the undo",
       ES_AUTOHSCROLL,
       u"",
       {{u"abc"}, {u"", 'Z', C}, {u"", 'Z', C}},
       u"abc",
       3,
       3},
      {"uppercase", ES_AUTOHSCROLL | ES_UPPERCASE, u"", {{u"aBc"}}, u"ABC", 3, 3},
      {"lowercase", ES_AUTOHSCROLL | ES_LOWERCASE, u"", {{u"aBc"}}, u"abc", 3, 3},
      {"digits only", ES_AUTOHSCROLL | ES_NUMBER, u"", {{u"1a2"}}, u"12", 2, 2},
      {"read-only", ES_AUTOHSCROLL | ES_READONLY, u"", {{u"abc"}}, u"", 0, 0},
      {"multi-line enter",
       ES_MULTILINE,
       u"",
       {{u"ab"}, {u"", VK_RETURN}, {u"c"}},
       u"ab\r\nc",
       5,
       5},
      {"left over a line end",
       ES_MULTILINE,
       u"",
       {{u"ab"}, {u"", VK_RETURN}, {u"", VK_LEFT}},
       u"ab\r\n",
       2,
       2},
      {"backspace joins lines",
       ES_MULTILINE,
       u"",
       {{u"ab"}, {u"", VK_RETURN}, {u"", VK_BACK}},
       u"ab",
       2,
       2},
      {"up keeps the column",
       ES_MULTILINE,
       u"",
       {{u"ab"}, {u"", VK_RETURN}, {u"cd"}, {u"", VK_UP}},
       u"ab\r\ncd",
       2,
       2},
      {"ctrl end",
       ES_MULTILINE,
       u"",
       {{u"ab"}, {u"", VK_RETURN}, {u"cd"}, {u"", VK_HOME, C}, {u"", VK_END, C}},
       u"ab\r\ncd",
       6,
       6},
      {"single-line enter", ES_AUTOHSCROLL, u"", {{u"ab"}, {u"", VK_RETURN}}, u"ab", 2, 2},
      {"tab outside a dialog", ES_MULTILINE, u"", {{u"a"}, {u"", VK_TAB}}, u"a\t", 2, 2},
  };
  for (const Case& c : cases) {
    HWND e = MakeEdit(c.style, c.initial.c_str());
    for (const Step& s : c.steps) {
      if (!s.type.empty()) ui.Type(s.type);
      if (s.vk) ui.Key(s.vk, s.mods);
    }
    EXPECT_EQ(TextOf(e), c.text) << c.name;
    EXPECT_EQ(Sel(e), std::make_pair(c.sel_start, c.sel_end)) << c.name;
    DestroyWindow(e);
  }
}

TEST_F(EditTest, NotificationsFollowChangesAsWin32Documents) {
  for (DWORD multi : {DWORD{0}, DWORD{ES_MULTILINE}}) {
    HWND e = MakeEdit(ES_AUTOHSCROLL | multi);
    ui.Type(u"a");
    SendMessageW(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"b"));
    SetWindowTextW(e, u"new");
    const std::vector<std::string> expected_single = {
        "WM_COMMAND 7 EN_UPDATE", "WM_COMMAND 7 EN_CHANGE", "WM_COMMAND 7 EN_UPDATE",
        "WM_COMMAND 7 EN_CHANGE", "WM_COMMAND 7 EN_UPDATE", "WM_COMMAND 7 EN_CHANGE"};
    std::vector<std::string> expected = expected_single;
    if (multi) expected.resize(4);  // nothing for WM_SETTEXT
    EXPECT_EQ(Lines("WM_COMMAND"), expected) << multi;
    EXPECT_EQ(TextOf(e), u"new");
    EXPECT_FALSE(SendMessageW(e, EM_GETMODIFY, 0, 0)) << "WM_SETTEXT clears the flag";
    EXPECT_FALSE(SendMessageW(e, EM_CANUNDO, 0, 0));
    // Focus notifications.
    Clear();
    SetFocus(Parent());
    SetFocus(e);
    EXPECT_EQ(Lines("WM_COMMAND"),
              (std::vector<std::string>{"WM_COMMAND 7 EN_KILLFOCUS", "WM_COMMAND 7 EN_SETFOCUS"}));
    DestroyWindow(e);
  }
}

TEST_F(EditTest, LimitDigitsSetLaterAndClipboard) {
  HWND e = MakeEdit(ES_AUTOHSCROLL);
  SendMessageW(e, EM_SETLIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessageW(e, EM_GETLIMITTEXT, 0, 0), 5);
  ui.Type(u"abcdefg");
  EXPECT_EQ(TextOf(e), u"abcde");
  EXPECT_EQ(Lines("WM_COMMAND 7 EN_MAXTEXT").size(), 2u);
  // ES_NUMBER given after creation filters the next character typed.
  SetWindowTextW(e, u"");
  SetWindowLongW(e, GWL_STYLE, GetWindowLongW(e, GWL_STYLE) | ES_NUMBER);
  ui.Type(u"4x2");
  EXPECT_EQ(TextOf(e), u"42");

  // Copy, cut and paste by keys and messages; a single line pastes up to
  // its first line end.
  SendMessageW(e, EM_SETSEL, 0, -1);
  ui.Key('C', UiSession::kCtrl);
  EXPECT_EQ(ReadClipboard(ui), u"42");
  SendMessageW(e, EM_SETSEL, 0, 1);
  SendMessageW(e, WM_CUT, 0, 0);
  EXPECT_EQ(TextOf(e), u"2");
  EXPECT_EQ(ReadClipboard(ui), u"4");
  SetWindowLongW(e, GWL_STYLE, GetWindowLongW(e, GWL_STYLE) & ~ES_NUMBER);
  SendMessageW(e, EM_SETLIMITTEXT, 0, 0);
  PutClipboard(e, u"first\r\nsecond");
  SendMessageW(e, EM_SETSEL, 1, 1);
  ui.Key(VK_INSERT, UiSession::kShift);
  EXPECT_EQ(TextOf(e), u"2first");

  // A password edit shows stars and refuses to give its text away.
  HWND p = MakeEdit(ES_AUTOHSCROLL | ES_PASSWORD, u"", {10, 50, 210, 74});
  EXPECT_EQ(SendMessageW(p, EM_GETPASSWORDCHAR, 0, 0), u'*');
  ui.Type(u"secret");
  PutClipboard(p, u"before");
  SendMessageW(p, EM_SETSEL, 0, -1);
  ui.Key('C', UiSession::kCtrl);
  SendMessageW(p, WM_CUT, 0, 0);
  EXPECT_EQ(ReadClipboard(ui), u"before");
  EXPECT_EQ(TextOf(p), u"secret");
  DestroyWindow(p);
  DestroyWindow(e);
}

// The reference layout: words broken greedily after spaces at the width of
// the formatting rectangle, measured with GetTextExtentPoint32W.
std::vector<std::u16string> ReferenceLines(HWND edit, const std::u16string& text) {
  RECT fr{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fr));
  const int width = fr.right - fr.left;
  HDC dc = GetDC(edit);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
  auto fits = [&](const std::u16string& s) {
    SIZE size{};
    GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &size);
    return size.cx <= width;
  };
  std::vector<std::u16string> lines;
  size_t p = 0;
  while (true) {
    size_t q = text.find(u"\r\n", p);
    const std::u16string para =
        text.substr(p, q == std::u16string::npos ? std::u16string::npos : q - p);
    size_t s = 0;
    if (para.empty()) lines.push_back(u"");
    while (s < para.size()) {
      size_t k = s;
      while (k < para.size() && fits(para.substr(s, k - s + 1))) ++k;
      if (k == para.size()) {
        lines.push_back(para.substr(s));
        break;
      }
      size_t brk = k;
      if (para[k] == u' ') {
        while (brk < para.size() && para[brk] == u' ') ++brk;
      } else {
        while (brk > s && para[brk - 1] != u' ') --brk;
        if (brk == s) brk = std::max(k, s + 1);
      }
      lines.push_back(para.substr(s, brk - s));
      s = brk;
    }
    if (q == std::u16string::npos) break;
    p = q + 2;
  }
  SelectObject(dc, old);
  ReleaseDC(edit, dc);
  return lines;
}

TEST_F(EditTest, LineMessagesMatchAReferenceLayout) {
  const std::u16string text =
      u"The quick brown fox jumps over the lazy dog and keeps running far away.\r\n"
      u"\r\nSupercalifragilisticexpialidocioussupercalifragilistic word\r\nend";
  HWND e = MakeEdit(ES_MULTILINE | WS_VSCROLL, u"", {10, 10, 160, 60});
  SetWindowTextW(e, text.c_str());
  const std::vector<std::u16string> ref = ReferenceLines(e, text);
  ASSERT_GE(ref.size(), 6u);
  EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), static_cast<LRESULT>(ref.size()));
  int index = 0;
  for (size_t i = 0; i < ref.size(); ++i) {
    const int line = static_cast<int>(i);
    const int start = static_cast<int>(SendMessageW(e, EM_LINEINDEX, i, 0));
    // Lines follow one another: the text between is the line or a CR LF.
    if (text.compare(static_cast<size_t>(index), 2, u"\r\n") == 0 && start == index + 2) index += 2;
    EXPECT_EQ(start, index) << i;
    EXPECT_EQ(SendMessageW(e, EM_LINELENGTH, start, 0), static_cast<LRESULT>(ref[i].size())) << i;
    EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, start, 0), line) << i;
    char16_t buffer[260] = {};
    buffer[0] = 260;
    const LRESULT n = SendMessageW(e, EM_GETLINE, i, reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(n)), ref[i]) << i;
    if (!ref[i].empty()) {
      // A point inside a character maps back to it.
      const LRESULT pos = SendMessageW(e, EM_POSFROMCHAR, start + 1, 0);
      ASSERT_NE(pos, -1) << i;
      const LRESULT back =
          SendMessageW(e, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(pos), HIWORD(pos) + 2));
      EXPECT_EQ(LOWORD(back), start + 1) << i;
      EXPECT_EQ(HIWORD(back), line) << i;
    }
    index = start + static_cast<int>(ref[i].size());
  }
  EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, ref.size(), 0), -1);
  EXPECT_EQ(SendMessageW(e, EM_POSFROMCHAR, text.size(), 0), -1);
  // Scrolling by the bar's line codes and to the caret.
  EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessageW(e, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  EXPECT_EQ(Lines("WM_COMMAND 7 EN_VSCROLL").size(), 1u);
  SendMessageW(e, EM_SETSEL, 0, 0);
  SendMessageW(e, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessageW(e, EM_SETSEL, text.size(), text.size());
  SendMessageW(e, EM_SCROLLCARET, 0, 0);
  EXPECT_GT(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  DestroyWindow(e);
}

// Lines stand one font height apart whenever the font changes, whether
// the height was asked for under the old font or not, and a caret below
// the lines shown scrolls by that height.
TEST_F(EditTest, LinesStandOneHeightOfTheFontInUseApart) {
  const std::u16string text = u"one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix";
  HWND e = MakeEdit(ES_MULTILINE, text.c_str(), {10, 10, 210, 70});
  const auto height_of = [](HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return static_cast<int>(tm.tmHeight);
  };
  const auto y_of = [&](int line) {
    const LRESULT start = SendMessageW(e, EM_LINEINDEX, line, 0);
    return static_cast<int>(static_cast<short>(HIWORD(SendMessageW(e, EM_POSFROMCHAR, start, 0))));
  };
  HFONT large =
      CreateFontW(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  HFONT small = CreateFontW(-9, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  const struct {
    HFONT font;
    bool ask_before;  // the height asked for before the next change
  } steps[] = {{nullptr, true},
               {large, false},
               {small, true},
               {large, true},
               {static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), false},
               {small, false}};
  for (const auto& step : steps) {
    if (step.font) SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(step.font), TRUE);
    if (!step.ask_before) continue;
    const HFONT in_use = reinterpret_cast<HFONT>(SendMessageW(e, WM_GETFONT, 0, 0));
    const int h = height_of(in_use);
    ASSERT_GT(h, 0);
    SendMessageW(e, EM_SETSEL, 0, 0);
    SendMessageW(e, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(y_of(1) - y_of(0), h);
    EXPECT_EQ(y_of(2) - y_of(0), 2 * h);
    // The caret on the last line brings it into the lines shown.
    SendMessageW(e, EM_SETSEL, text.size(), text.size());
    SendMessageW(e, EM_SCROLLCARET, 0, 0);
    RECT client{};
    GetClientRect(e, &client);
    const int shown = std::max(1, static_cast<int>(client.bottom) / h);
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), std::max(0, 6 - shown)) << h;
  }
  // The last font set, never asked for until now, measures too.
  SendMessageW(e, EM_SETSEL, 0, 0);
  SendMessageW(e, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(y_of(1) - y_of(0), height_of(small));
  DestroyWindow(e);
  DeleteObject(large);
  DeleteObject(small);
}

TEST_F(EditTest, SelectionMessagesAndMouse) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, u"alpha beta gamma");
  struct Case {
    WPARAM start;
    LPARAM end;
    std::pair<int, int> sel;
  };
  const Case cases[] = {
      {0, -1, {0, 16}}, {3, 1, {1, 3}}, {2, 100, {2, 16}}, {WPARAM(-1), 0, {16, 16}}};
  for (const Case& c : cases) {
    SendMessageW(e, EM_SETSEL, c.start, c.end);
    EXPECT_EQ(Sel(e), c.sel) << static_cast<INT_PTR>(c.start) << " " << c.end;
  }
  EXPECT_EQ(SendMessageW(e, EM_GETSEL, 0, 0), MAKELONG(16, 16));
  // Double click selects a word; a drag selects from the press.
  const LRESULT beta = SendMessageW(e, EM_POSFROMCHAR, 7, 0);
  ui.DoubleClick(e, {static_cast<short>(LOWORD(beta)), static_cast<short>(HIWORD(beta)) + 3});
  EXPECT_EQ(Sel(e), std::make_pair(6, 10));
  const LRESULT a0 = SendMessageW(e, EM_POSFROMCHAR, 0, 0);
  const LRESULT a5 = SendMessageW(e, EM_POSFROMCHAR, 5, 0);
  ui.Drag(e, {static_cast<short>(LOWORD(a0)), 5}, {static_cast<short>(LOWORD(a5)), 5});
  EXPECT_EQ(Sel(e), std::make_pair(0, 5));
  // Without focus the selection hides, so it paints as text only; with
  // ES_NOHIDESEL it shows.
  DestroyWindow(e);
}

TEST_F(EditTest, EnterAndTabInADialog) {
  struct Case {
    DWORD style;
    UINT vk;
    bool ends_dialog;
    std::u16string text;
  };
  const Case cases[] = {
      {ES_MULTILINE, VK_RETURN, true, u""},
      {ES_MULTILINE | ES_WANTRETURN, VK_RETURN, false, u"\r\n"},
      {ES_AUTOHSCROLL, VK_RETURN, true, u""},
      {ES_MULTILINE, VK_TAB, false, u""},  // moves the focus
  };
  for (const Case& c : cases) {
    plat::DialogTemplateWriter b(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION, 10, 10, 150,
                                 80, u"Edit", u"MS Shell Dlg", 8);
    b.Item(0x81, u"", c.style | WS_TABSTOP | WS_BORDER, 10, 5, 5, 100, 40)
        .Item(0x80, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 5, 55, 50, 14);
    std::u16string text;
    bool alive = false;
    HWND focus_after = nullptr, ok = nullptr;
    ui.OnModal({.class_name = u"#32770"}, [&](UiSession& s, HWND d) {
      ok = GetDlgItem(d, IDOK);
      s.Key(c.vk);
      alive = IsWindow(d) && IsWindowVisible(d);
      if (alive) {
        text = TextOf(GetDlgItem(d, 10));
        focus_after = GetFocus();
        EndDialog(d, 99);
      }
    });
    const INT_PTR answer = DialogBoxIndirectParamW(
        nullptr, b.Get(), Parent(),
        [](HWND d, UINT m, WPARAM w, LPARAM) -> INT_PTR {
          if (m == WM_COMMAND && LOWORD(w) == IDOK) EndDialog(d, IDOK);
          return m == WM_INITDIALOG;
        },
        0);
    EXPECT_EQ(answer, c.ends_dialog ? IDOK : 99) << c.style << " " << c.vk;
    if (!c.ends_dialog) {
      EXPECT_EQ(text, c.text) << c.style;
    }
    if (c.vk == VK_TAB) {
      EXPECT_EQ(focus_after, ok);
    }
  }
}

TEST_F(EditTest, ContextMenuByRightClickAndShiftF10) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, u"copy me");
  SendMessageW(e, EM_SETSEL, 0, 4);
  ui.AnswerMenu(WM_COPY);
  ui.Click(e, {20, 5}, VK_RBUTTON);
  EXPECT_EQ(ReadClipboard(ui), u"copy");
  ui.AnswerMenu(EM_SETSEL);  // Select All
  ui.Key(VK_F10, UiSession::kShift);
  EXPECT_EQ(Sel(e), std::make_pair(0, 7));
  ui.AnswerMenu(WM_CLEAR);
  ui.Click(e, {20, 5}, VK_RBUTTON);
  EXPECT_EQ(TextOf(e), u"");
  ui.AnswerMenu(WM_UNDO);
  ui.Click(e, {20, 5}, VK_RBUTTON);
  EXPECT_EQ(TextOf(e), u"copy me");
  DestroyWindow(e);
}

TEST_F(EditTest, InputMethodCompositionTypesTheResult) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, u"a");
  SendMessageW(e, EM_SETSEL, 1, 1);
  ui.Compose(u"ni", u"\u4f60\u597d");
  EXPECT_EQ(TextOf(e), u"a\u4f60\u597d");
  EXPECT_EQ(Lines("WM_COMMAND 7 EN_CHANGE").size(), 2u);
  DestroyWindow(e);
}

// A number field built the way the program's spin edit is: a multi-line
// edit with its own vertical bar, whose arrows step a value in a range;
// typed numbers outside the range are put back at once; keys that would
// move between lines are swallowed.
struct SpinEdit {
  HWND edit = nullptr;
  WNDPROC base = nullptr;
  int min = 0, max = 0, value = 0;
  bool updating = false;
  std::vector<std::string> parent_heard;

  static SpinEdit*& Current() {
    static SpinEdit* current = nullptr;
    return current;
  }
  void SetValue(int v) {
    updating = true;
    value = v;
    const std::u16string digits = [&] {
      std::string d = std::to_string(v);
      return std::u16string(d.begin(), d.end());
    }();
    SetWindowTextW(edit, (digits + u"\r\n\r\n").c_str());
    const LRESULT length = SendMessageW(edit, EM_LINELENGTH, 0, 0);
    if (length > 0) {
      SendMessageW(edit, EM_SETSEL, 0, length);
      SendMessageW(edit, EM_SCROLLCARET, 0, 0);
      SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(digits.c_str()));
    }
    updating = false;
  }
  void SetRange(int lo, int hi, int v) {
    min = lo;
    max = hi;
    SetValue(v < lo || v > hi ? lo : v);
  }
  bool LineValue(int line, int* out) {
    char16_t buffer[260] = {};
    buffer[0] = 260;
    const LRESULT n =
        SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer));
    if (n <= 0) return false;
    int i = 0, sign = 1, v = 0;
    while (i < n && buffer[i] == u' ') ++i;
    if (i < n && (buffer[i] == u'-' || buffer[i] == u'+')) sign = buffer[i++] == u'-' ? -1 : 1;
    while (i < n && buffer[i] >= u'0' && buffer[i] <= u'9') v = v * 10 + (buffer[i++] - u'0');
    *out = sign * v;
    return true;
  }
  void OnChange() {
    parent_heard.push_back("0x0300");
    if (updating) return;
    int v = 0;
    if (!LineValue(static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0)), &v)) return;
    if (v >= min && v <= max) value = v;
    SetValue(value);
  }
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SpinEdit* self = Current();
    switch (message) {
      case WM_VSCROLL:
        if (LOWORD(wParam) == SB_LINEUP && self->value < self->max) self->SetValue(self->value + 1);
        if (LOWORD(wParam) == SB_LINEDOWN && self->value > self->min)
          self->SetValue(self->value - 1);
        return 0;
      case WM_MOUSEWHEEL:
        return 0;
      case WM_KEYDOWN:
      case WM_KEYUP:
        switch (wParam) {
          case VK_PRIOR:
          case VK_NEXT:
          case VK_END:
          case VK_HOME:
          case VK_UP:
          case VK_DOWN:
            return 0;
          case VK_RIGHT: {
            POINT caret{};
            GetCaretPos(&caret);
            const LRESULT at = SendMessageW(hwnd, EM_CHARFROMPOS, 0, MAKELPARAM(caret.x, caret.y));
            if (LOWORD(at) >= SendMessageW(hwnd, EM_LINELENGTH, 0, 0)) return 0;
            break;
          }
        }
        break;
    }
    return CallWindowProcW(self->base, hwnd, message, wParam, lParam);
  }
};

LRESULT SpinParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && SpinEdit::Current()) {
    SpinEdit::Current()->OnChange();
    return 0;
  }
  return ParentProc(hwnd, message, wParam, lParam);
}

TEST_F(EditTest, ASpinEditBuiltOnTheEditBehavesAsItsUsersExpect) {
  SetWindowLongPtrW(Parent(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpinParentProc));
  SpinEdit spin;
  SpinEdit::Current() = &spin;
  spin.edit =
      MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, u"", {10, 10, 110, 34});
  spin.base = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(spin.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpinEdit::Proc)));
  auto shown = [&] {
    int v = -1;
    return spin.LineValue(0, &v) ? v : -1;
  };
  spin.SetRange(1, 720, 0);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(TextOf(spin.edit), u"1\r\n\r\n");
  EXPECT_EQ(SendMessageW(spin.edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_FALSE(spin.parent_heard.empty()) << "the replacement tells the parent";
  spin.SetValue(720);
  SendMessageW(spin.edit, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(shown(), 720);
  spin.SetValue(719);
  SendMessageW(spin.edit, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(shown(), 720);

  spin.SetRange(0, 360, 200);
  SetFocus(spin.edit);
  ui.Type(u"9999");
  EXPECT_EQ(shown(), 200);
  EXPECT_EQ(spin.value, 200);
  // Clearing leaves the field empty and the value as it was.
  SendMessageW(spin.edit, EM_SETSEL, 0, 3);
  ui.Key(VK_BACK);
  EXPECT_EQ(shown(), -1);
  EXPECT_EQ(spin.value, 200);
  ui.Type(u"42");
  EXPECT_EQ(spin.value, 42);
  // Keys that would reach the empty lines do nothing; Left still moves.
  for (UINT vk : {UINT{VK_DOWN}, UINT{VK_NEXT}, UINT{VK_END}, UINT{VK_RIGHT}}) {
    ui.Key(vk);
    EXPECT_EQ(Sel(spin.edit), std::make_pair(2, 2)) << vk;
  }
  ui.Key(VK_LEFT);
  EXPECT_EQ(Sel(spin.edit), std::make_pair(1, 1));
  SetWindowLongPtrW(spin.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(spin.base));
  SpinEdit::Current() = nullptr;
  DestroyWindow(spin.edit);
}

}  // namespace
}  // namespace edit_test
}  // namespace controls_test
