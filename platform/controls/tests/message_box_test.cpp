// Message boxes: button sets and labels, the default button, Esc and the
// Close box, layout, copying as text, modality and help.
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/tests/controls_fixture.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_menu.h"

namespace controls_test {
namespace {

using plat::test::UiSession;

std::u16string TextOf(HWND hwnd) {
  char16_t buffer[1024] = {};
  GetWindowTextW(hwnd, buffer, 1024);
  return buffer;
}

struct Seen {
  std::vector<int> ids;
  std::vector<std::u16string> labels;
  int focus_id = 0;
};

// The buttons of a box, left to right.
Seen ReadBox(HWND box) {
  std::vector<std::pair<int, HWND>> buttons;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char16_t cls[16] = {};
    GetClassNameW(c, cls, 16);
    if (std::u16string(cls) != u"Button") continue;
    RECT r{};
    GetWindowRect(c, &r);
    buttons.push_back({r.left, c});
  }
  std::sort(buttons.begin(), buttons.end());
  Seen s;
  for (const auto& [x, c] : buttons) {
    s.ids.push_back(GetDlgCtrlID(c));
    s.labels.push_back(TextOf(c));
  }
  s.focus_id = GetDlgCtrlID(GetFocus());
  return s;
}

void ClickItem(UiSession& ui, HWND box, int id) {
  HWND c = GetDlgItem(box, id);
  ASSERT_NE(c, nullptr) << id;
  RECT r{};
  GetClientRect(c, &r);
  ui.Click(c, {r.right / 2, r.bottom / 2});
}

class MessageBoxTest : public ControlsTest {
 protected:
  plat::test::WindowMatch BoxMatch() const {
    plat::test::WindowMatch m;
    m.class_name = u"#32770";
    return m;
  }
};

TEST_F(MessageBoxTest, ButtonSetsLabelsAndTheDefault) {
  struct Case {
    UINT type;
    std::vector<int> ids;
    std::vector<std::u16string> labels;
    int focus;
  };
  const Case cases[] = {
      {MB_OK, {IDOK}, {u"OK"}, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, {u"OK", u"Cancel"}, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
       {IDABORT, IDRETRY, IDIGNORE},
       {u"&Abort", u"&Retry", u"&Ignore"},
       IDIGNORE},
      {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, {u"&Yes", u"&No", u"Cancel"}, IDYES},
      {MB_YESNO | MB_DEFBUTTON4, {IDYES, IDNO}, {u"&Yes", u"&No"}, IDYES},  // beyond: the first
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, {u"&Retry", u"Cancel"}, IDRETRY},
      {MB_CANCELTRYCONTINUE | MB_HELP,
       {IDCANCEL, IDTRYAGAIN, IDCONTINUE, IDHELP},
       {u"Cancel", u"&Try Again", u"&Continue", u"Help"},
       IDCANCEL},
  };
  for (const Case& c : cases) {
    Seen seen;
    ui.OnModal(BoxMatch(), [&](UiSession& s, HWND box) {
      seen = ReadBox(box);
      ClickItem(s, box, c.ids.back() == IDHELP ? c.ids.front() : c.ids.back());
    });
    const int answer = MessageBoxW(Parent(), u"Text", u"Caption", c.type);
    EXPECT_EQ(seen.ids, c.ids) << c.type;
    EXPECT_EQ(seen.labels, c.labels) << c.type;
    EXPECT_EQ(seen.focus_id, c.focus) << c.type;
    EXPECT_EQ(answer, c.ids.back() == IDHELP ? c.ids.front() : c.ids.back()) << c.type;
  }
}

TEST_F(MessageBoxTest, EscapeAndCloseAnswerCancelOrOkOnlyWhereAllowed) {
  struct Case {
    UINT type;
    int escape_answer;  // 0: Esc does nothing
  };
  const Case cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL},  {MB_YESNOCANCEL, IDCANCEL},
                        {MB_YESNO, 0}, {MB_ABORTRETRYIGNORE, 0}, {MB_RETRYCANCEL, IDCANCEL}};
  for (const Case& c : cases) {
    for (bool use_close : {false, true}) {
      bool alive_after = false;
      UINT close_state = 0;
      ui.OnModal(BoxMatch(), [&](UiSession& s, HWND box) {
        close_state = GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND);
        if (use_close) {
          PostMessageW(box, WM_CLOSE, 0, 0);
          s.RunUntilIdle();
        } else {
          s.Key(VK_ESCAPE);
        }
        alive_after = IsWindow(box) && IsWindowVisible(box);
        if (alive_after) ClickItem(s, box, ReadBox(box).ids.front());
      });
      const int answer = MessageBoxW(Parent(), u"Text", u"Caption", c.type);
      if (c.escape_answer) {
        EXPECT_EQ(answer, c.escape_answer) << c.type << " close " << use_close;
        EXPECT_FALSE(close_state & MF_GRAYED) << c.type;
      } else {
        EXPECT_TRUE(alive_after) << c.type << " close " << use_close;
        EXPECT_TRUE(close_state & MF_GRAYED) << c.type;
      }
    }
  }
}

TEST_F(MessageBoxTest, LayoutCentresTheButtonsBelowTheText) {
  const std::u16string words = [] {
    std::u16string t;
    for (int i = 0; i < 120; ++i) t += u"word ";
    return t;
  }();
  for (const std::u16string& text : {std::u16string(u"Short"), words}) {
    RECT client{}, text_rect{}, first{}, last{};
    int max_text = 0;
    ui.OnModal(BoxMatch(), [&](UiSession&, HWND box) {
      GetClientRect(box, &client);
      auto child_rect = [&](int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(box, id), &r);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
        return r;
      };
      text_rect = child_rect(plat::kMsgBoxTextId);
      first = child_rect(IDYES);
      last = child_rect(IDNO);
      RECT work{};
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      max_text = (work.right - work.left) / 2 + plat::kMsgBoxExtraTextWidth;
      EXPECT_EQ(TextOf(GetDlgItem(box, plat::kMsgBoxTextId)), text);
      EndDialog(box, IDNO);
    });
    EXPECT_EQ(MessageBoxW(Parent(), text.c_str(), u"Layout", MB_YESNO), IDNO);
    EXPECT_EQ(text_rect.left, plat::kMsgBoxMargin);
    EXPECT_EQ(text_rect.top, plat::kMsgBoxMargin);
    EXPECT_LE(text_rect.right - text_rect.left, max_text);
    EXPECT_EQ(first.top, text_rect.bottom + plat::kMsgBoxTextToButtons);
    EXPECT_EQ(first.bottom - first.top, plat::kMsgBoxButtonHeight);
    EXPECT_EQ(first.right - first.left, plat::kMsgBoxButtonWidth);
    EXPECT_EQ(last.left - first.right, plat::kMsgBoxButtonGap);
    EXPECT_NEAR(first.left, client.right - last.right, 1);
    EXPECT_EQ(client.bottom - last.bottom, plat::kMsgBoxMargin);
    if (text == words) {
      EXPECT_GT(text_rect.bottom - text_rect.top, 20) << "wrapped";
    }
  }
}

TEST_F(MessageBoxTest, SystemIconsComeFromTheLayerPackAndShowLeftOfTheText) {
  // Each sign's colour at a point of its 32-pixel picture away from the
  // white or black mark drawn over it.
  struct Case {
    UINT style;
    LPCWSTR icon;
    POINT probe;
    bool red;  // else blue, or yellow for the warning sign
  };
  const Case cases[] = {{MB_ICONHAND, IDI_HAND, {4, 16}, true},
                        {MB_ICONQUESTION, IDI_QUESTION, {4, 16}, false},
                        {MB_ICONEXCLAMATION, IDI_EXCLAMATION, {8, 25}, false},
                        {MB_ICONASTERISK, IDI_ASTERISK, {4, 16}, false}};
  for (const Case& c : cases) {
    HICON icon = LoadIconW(nullptr, c.icon);
    ASSERT_NE(icon, nullptr) << c.style;
    EXPECT_EQ(LoadIconW(nullptr, c.icon), icon) << "shared";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    RECT text_rect{};
    COLORREF probe = 0, corner = 0;
    ui.OnModal(BoxMatch(), [&](UiSession& s, HWND box) {
      GetWindowRect(GetDlgItem(box, plat::kMsgBoxTextId), &text_rect);
      MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&text_rect), 2);
      probe = s.Pixel(box, {plat::kMsgBoxMargin + c.probe.x, plat::kMsgBoxMargin + c.probe.y});
      corner = s.Pixel(box, {plat::kMsgBoxMargin, plat::kMsgBoxMargin});
      EndDialog(box, IDOK);
    });
    EXPECT_EQ(MessageBoxW(Parent(), u"Text", u"Caption", MB_OK | c.style), IDOK);
    EXPECT_EQ(text_rect.left, plat::kMsgBoxMargin + plat::kMsgBoxIconSize + plat::kMsgBoxIconGap)
        << c.style;
    EXPECT_EQ(corner, GetSysColor(COLOR_BTNFACE)) << "transparent corner, " << c.style;
    if (c.red) {
      EXPECT_GT(GetRValue(probe), 150) << c.style;
      EXPECT_LT(GetBValue(probe), 80) << c.style;
    } else if (c.icon == IDI_EXCLAMATION) {
      EXPECT_GT(GetRValue(probe), 200) << c.style;
      EXPECT_LT(GetBValue(probe), 80) << c.style;
    } else {
      EXPECT_GT(GetBValue(probe), 150) << c.style;
      EXPECT_LT(GetRValue(probe), 80) << c.style;
    }
  }
  EXPECT_EQ(LoadIconW(nullptr, IDI_WARNING), LoadIconW(nullptr, IDI_EXCLAMATION));
  EXPECT_NE(LoadIconW(nullptr, IDI_APPLICATION), nullptr);
  EXPECT_NE(LoadIconW(nullptr, IDI_WINLOGO), nullptr);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(32519)), nullptr);
}

TEST_F(MessageBoxTest, CtrlCCopiesTheBoxAsText) {
  for (UINT key : {UINT{'C'}, UINT{VK_INSERT}}) {
    ui.OnModal(BoxMatch(), [&](UiSession& s, HWND box) {
      s.Key(key, UiSession::kCtrl);
      EndDialog(box, IDOK);
    });
    MessageBoxW(Parent(), u"Save changes?", u"Pagory", MB_YESNOCANCEL);
    const std::u16string expected =
        u"---------------------------\r\nPagory\r\n---------------------------\r\nSave "
        u"changes?\r\n---------------------------\r\nYes No Cancel \r\n"
        u"---------------------------\r\n";
    std::u16string copied;
    for (const auto& entry : ui.Clipboard()) {
      if (entry.format != CF_UNICODETEXT) continue;
      copied.assign(reinterpret_cast<const char16_t*>(entry.data.data()),
                    entry.data.size() / sizeof(char16_t));
      while (!copied.empty() && copied.back() == 0) copied.pop_back();
    }
    EXPECT_EQ(copied, expected) << key;
  }
  plat::MessageBoxRecord r;
  r.caption = u"c";
  r.text = u"t";
  r.labels = {u"Save && &Close"};
  EXPECT_EQ(plat::MessageBoxCopyText(r),
            u"---------------------------\r\nc\r\n---------------------------\r\nt\r\n"
            u"---------------------------\r\nSave & Close \r\n---------------------------\r\n");
}

LRESULT PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

TEST_F(MessageBoxTest, ModalityDisablesAndRestoresExactlyTheRightWindows) {
  HWND other = ui.CreateTopLevel(u"Other", PlainProc, RECT{500, 100, 700, 200});
  HWND already = ui.CreateTopLevel(u"Already", PlainProc, RECT{500, 300, 700, 400});
  EnableWindow(already, FALSE);
  struct Case {
    bool with_owner;
    UINT extra;
    bool owner_disabled, other_disabled;
  };
  const Case cases[] = {
      {true, MB_APPLMODAL, true, false}, {true, MB_TASKMODAL, true, true}, {false, 0, true, true}};
  for (const Case& c : cases) {
    bool owner_off = false, other_off = false;
    ui.OnModal(BoxMatch(), [&](UiSession&, HWND box) {
      owner_off = !IsWindowEnabled(Parent());
      other_off = !IsWindowEnabled(other);
      EndDialog(box, IDOK);
    });
    EXPECT_EQ(MessageBoxW(c.with_owner ? Parent() : nullptr, u"t", u"c", MB_OK | c.extra), IDOK);
    EXPECT_EQ(owner_off, c.owner_disabled) << c.extra;
    EXPECT_EQ(other_off, c.other_disabled) << c.extra;
    EXPECT_TRUE(IsWindowEnabled(Parent()));
    EXPECT_TRUE(IsWindowEnabled(other));
    EXPECT_FALSE(IsWindowEnabled(already)) << "a window disabled before stays so";
  }
  DestroyWindow(other);
  DestroyWindow(already);
}

// A box without an owner disables the thread's windows while it runs; once
// it is answered the window that was active is active again and takes the
// keys (the reader's Ctrl+S after an ownerless question went nowhere).
TEST_F(MessageBoxTest, TheActiveWindowIsActiveAgainAfterTheBox) {
  HWND edit = Make(u"Edit", u"", WS_CHILD | WS_VISIBLE, 7, RECT{10, 10, 110, 30});
  for (const UINT extra : {0u, static_cast<UINT>(MB_TASKMODAL)}) {
    for (const bool with_owner : {false, true}) {
      SetActiveWindow(Parent());
      SetFocus(edit);
      ASSERT_EQ(GetActiveWindow(), Parent());
      ui.OnModal(BoxMatch(), [](UiSession&, HWND box) { EndDialog(box, IDOK); });
      EXPECT_EQ(MessageBoxW(with_owner ? Parent() : nullptr, u"t", u"c", MB_OK | extra), IDOK);
      EXPECT_EQ(GetActiveWindow(), Parent()) << extra << " " << with_owner;
      EXPECT_NE(GetFocus(), nullptr) << extra << " " << with_owner;
    }
  }
}

TEST_F(MessageBoxTest, ObserverCaptionDefaultsAndErrors) {
  std::vector<plat::MessageBoxRecord> seen;
  plat::SetMessageBoxObserver([&](const plat::MessageBoxRecord& r) { seen.push_back(r); });
  ui.OnModal(BoxMatch(), [&](UiSession&, HWND box) {
    EXPECT_EQ(TextOf(box), u"Error");
    EndDialog(box, IDOK);
  });
  const size_t beeps = ui.ShellCalls().size();
  EXPECT_EQ(MessageBoxW(Parent(), u"Broken", nullptr, MB_OK | MB_ICONHAND), IDOK);
  plat::SetMessageBoxObserver(nullptr);
  EXPECT_GT(ui.ShellCalls().size(), beeps) << "the icon's sound";
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].answer, 0);
  EXPECT_EQ(seen[1].answer, IDOK);
  EXPECT_EQ(seen[1].caption, u"Error");
  EXPECT_EQ(seen[1].text, u"Broken");
  EXPECT_EQ(seen[1].buttons, std::vector<int>{IDOK});

  HWND dead = ui.CreateTopLevel(u"Dead", PlainProc, RECT{0, 0, 10, 10});
  DestroyWindow(dead);
  SetLastError(0);
  EXPECT_EQ(MessageBoxW(dead, u"t", u"c", MB_OK), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(MessageBoxIndirectW(nullptr), 0);
}

std::vector<HELPINFO> g_help;
void HelpCallback(HELPINFO* info) { g_help.push_back(*info); }

TEST_F(MessageBoxTest, HelpGoesToTheCallback) {
  g_help.clear();
  ui.OnModal(BoxMatch(), [&](UiSession& s, HWND box) {
    ClickItem(s, box, IDHELP);
    EXPECT_TRUE(IsWindow(box)) << "Help does not end the box";
    EndDialog(box, IDOK);
  });
  MSGBOXPARAMSW p{};
  p.cbSize = sizeof p;
  p.hwndOwner = Parent();
  p.lpszText = u"Text";
  p.lpszCaption = u"Caption";
  p.dwStyle = MB_OK | MB_HELP;
  p.dwContextHelpId = 4711;
  p.lpfnMsgBoxCallback = HelpCallback;
  EXPECT_EQ(MessageBoxIndirectW(&p), IDOK);
  ASSERT_EQ(g_help.size(), 1u);
  EXPECT_EQ(g_help[0].iContextType, HELPINFO_WINDOW);
  EXPECT_EQ(g_help[0].iCtrlId, IDHELP);
  EXPECT_EQ(g_help[0].dwContextId, 4711u);
}

}  // namespace
}  // namespace controls_test
