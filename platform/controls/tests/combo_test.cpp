// Combo boxes: their children, dropping below or above, choosing and
// cancelling with the notification order, keys with the list closed and
// open (also in a dialog), owner draw, the edit child's styles and limit,
// and the drop-list's own text, and the content stamp of its list.
#include <functional>
#include <semaphore>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/controls/tests/controls_fixture.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/win_module.h"

namespace controls_test {
namespace combo_test {
namespace {

using plat::test::UiSession;

constexpr int kId = 12;

std::u16string TextOf(HWND hwnd) {
  char16_t b[128] = {};
  GetWindowTextW(hwnd, b, 128);
  return b;
}

class ComboTest : public ControlsTest {
 protected:
  HWND MakeCombo(DWORD style, RECT r = {10, 10, 160, 160}) {
    HWND c = Make(u"ComboBox", u"", style | WS_VSCROLL, kId, r);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    for (const char16_t* s : {u"Apple", u"Banana", u"Cherry", u"Date", u"Elder"}) {
      SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    ui.RunUntilIdle();
    Clear();
    return c;
  }
  void ClickButton(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    ui.Click(combo, {(info.rcButton.left + info.rcButton.right) / 2,
                     (info.rcButton.top + info.rcButton.bottom) / 2});
  }
  void ClickItem(HWND combo, int i) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    RECT r{};
    SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(&r));
    ui.Click(info.hwndList, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
};

TEST_F(ComboTest, ChildrenAndInfo) {
  struct Case {
    DWORD style;
    bool has_edit;
    bool popup_list;
  };
  const Case cases[] = {
      {CBS_SIMPLE, true, false}, {CBS_DROPDOWN, true, true}, {CBS_DROPDOWNLIST, false, true}};
  for (const Case& c : cases) {
    HWND combo = MakeCombo(c.style);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    EXPECT_EQ(info.hwndCombo, combo);
    HWND edit = GetDlgItem(combo, 1001);
    EXPECT_EQ(edit != nullptr, c.has_edit) << c.style;
    EXPECT_EQ(info.hwndItem, c.has_edit ? edit : combo);
    if (edit) {
      char16_t cls[16] = {};
      GetClassNameW(edit, cls, 16);
      EXPECT_EQ(std::u16string(cls), u"Edit");
    }
    char16_t cls[16] = {};
    GetClassNameW(info.hwndList, cls, 16);
    EXPECT_EQ(std::u16string(cls), u"ComboLBox");
    const LONG list_style = GetWindowLongW(info.hwndList, GWL_STYLE);
    EXPECT_EQ((list_style & WS_POPUP) != 0, c.popup_list) << c.style;
    EXPECT_EQ(IsWindowVisible(info.hwndList) != FALSE, !c.popup_list) << c.style;
    if (c.popup_list) {
      EXPECT_TRUE(GetWindowLongW(info.hwndList, GWL_EXSTYLE) & WS_EX_TOPMOST);
      EXPECT_EQ(GetWindow(info.hwndList, GW_OWNER), nullptr);
      RECT w{};
      GetWindowRect(combo, &w);
      EXPECT_EQ(w.bottom - w.top,
                SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0) + 6)
          << "the box is as high as its field";
    } else {
      EXPECT_EQ(info.stateButton, static_cast<DWORD>(STATE_SYSTEM_INVISIBLE));
    }
    DestroyWindow(combo);
  }
  auto proc = GetProcAddress(LoadLibraryW(u"user32.dll"), "GetComboBoxInfo");
  EXPECT_EQ(reinterpret_cast<void*>(proc), reinterpret_cast<void*>(&GetComboBoxInfo));
}

TEST_F(ComboTest, DroppingChoosingAndCancellingInOrder) {
  HWND combo = MakeCombo(CBS_DROPDOWNLIST);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(combo, &info);
  ClickButton(combo);
  EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(IsWindowVisible(info.hwndList));
  EXPECT_EQ(GetCapture(), info.hwndList);
  RECT box{}, list{};
  GetWindowRect(combo, &box);
  GetWindowRect(info.hwndList, &list);
  EXPECT_EQ(list.top, box.bottom) << "below the box";
  EXPECT_EQ(list.left, box.left);
  EXPECT_EQ(Lines("WM_COMMAND"),
            (std::vector<std::string>{"WM_COMMAND 12 CBN_SETFOCUS", "WM_COMMAND 12 CBN_DROPDOWN"}));
  // A click on an item chooses it.
  Clear();
  ClickItem(combo, 2);
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(IsWindowVisible(info.hwndList));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(TextOf(combo), u"Cherry");
  EXPECT_EQ(Lines("WM_COMMAND"),
            (std::vector<std::string>{"WM_COMMAND 12 CBN_SELENDOK", "WM_COMMAND 12 CBN_CLOSEUP",
                                      "WM_COMMAND 12 CBN_SELCHANGE"}));
  // Esc and a click outside cancel: the selection stays.
  for (bool by_click : {false, true}) {
    Clear();
    ui.Key(VK_F4);
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    ui.Key(VK_DOWN);  // moves the open list's selection
    if (by_click) {
      ui.Click(Parent(), {250, 150});
    } else {
      ui.Key(VK_ESCAPE);
    }
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2) << by_click;
    EXPECT_EQ(Lines("WM_COMMAND"), (std::vector<std::string>{"WM_COMMAND 12 CBN_DROPDOWN",
                                                             "WM_COMMAND 12 CBN_SELENDCANCEL",
                                                             "WM_COMMAND 12 CBN_CLOSEUP"}))
        << by_click;
  }
  // Keys with the list closed change the selection and tell it; type-ahead.
  Clear();
  SetFocus(combo);
  ui.Key(VK_DOWN);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3);
  ui.Type(u"b");
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Lines("WM_COMMAND 12 CBN_SELCHANGE").size(), 2u);
  // Messages tell nothing.
  Clear();
  SendMessageW(combo, CB_SETCURSEL, 4, 0);
  EXPECT_EQ(SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(u"ap")),
            0);
  EXPECT_TRUE(Lines("WM_COMMAND").empty());
  EXPECT_EQ(TextOf(combo), u"Apple");
  EXPECT_EQ(SetWindowTextW(combo, u"date"), TRUE);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Fig")), CB_ERR);
  DestroyWindow(combo);
}

TEST_F(ComboTest, DropsAboveWithoutRoomBelow) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT parent{};
  GetWindowRect(Parent(), &parent);
  SetWindowPos(Parent(), nullptr, parent.left, work.bottom - 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ui.RunUntilIdle();
  HWND combo = MakeCombo(CBS_DROPDOWN, {10, 60, 160, 220});
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(combo, &info);
  RECT box{}, list{};
  GetWindowRect(combo, &box);
  GetWindowRect(info.hwndList, &list);
  EXPECT_EQ(list.bottom, box.top) << "above the box";
  RECT dropped{};
  SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.top, list.top);
  EXPECT_EQ(dropped.bottom, box.bottom);
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_FALSE(IsWindowVisible(info.hwndList));
  DestroyWindow(combo);
}

TEST_F(ComboTest, EditChildTakesStylesLimitsAndTellsChanges) {
  HWND combo = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
  HWND edit = GetDlgItem(combo, 1001);
  // The pencil-settings pattern: digits only, six at most, prefix search.
  SetWindowLongW(edit, GWL_STYLE, GetWindowLongW(edit, GWL_STYLE) | ES_NUMBER);
  SendMessageW(combo, CB_LIMITTEXT, 6, 0);
  SetFocus(combo);
  EXPECT_EQ(GetFocus(), edit);
  Clear();
  ui.Type(u"12a34567");
  EXPECT_EQ(TextOf(combo), u"123456");
  const auto lines = Lines("WM_COMMAND");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "WM_COMMAND 12 CBN_EDITUPDATE");
  EXPECT_EQ(lines[1], "WM_COMMAND 12 CBN_EDITCHANGE");
  EXPECT_EQ(
      SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"ch")),
      2);
  EXPECT_EQ(SendMessageW(combo, CB_FINDSTRING, 2, reinterpret_cast<LPARAM>(u"a")), 0) << "wraps";
  // Choosing fills the edit, selected whole.
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(TextOf(edit), u"Banana");
  DWORD a = 0, b = 0;
  SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(b - a, 6u);
  DestroyWindow(combo);
}

TEST_F(ComboTest, EnterAndEscapeStayWithAnOpenListInADialog) {
  plat::DialogTemplateWriter t(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION, 10, 10, 150, 100,
                               u"Combo", u"MS Shell Dlg", 8);
  t.Item(0x85, u"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 20, 5, 5, 100, 80)
      .Item(0x80, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 5, 75, 50, 14);
  bool open_after_enter = false, alive = false;
  int chosen = -1;
  ui.OnModal({.class_name = u"#32770"}, [&](UiSession& s, HWND d) {
    HWND combo = GetDlgItem(d, 20);
    for (const char16_t* item : {u"one", u"two", u"three"}) {
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    s.Key(VK_DOWN, UiSession::kAlt);
    s.Key(VK_DOWN);
    s.Key(VK_RETURN);
    open_after_enter = SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
    alive = IsWindow(d) && IsWindowVisible(d);
    chosen = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    s.Key(VK_RETURN);  // closed now: the dialog's default
  });
  const INT_PTR answer = DialogBoxIndirectParamW(
      nullptr, t.Get(), Parent(),
      [](HWND d, UINT m, WPARAM w, LPARAM) -> INT_PTR {
        if (m == WM_COMMAND && LOWORD(w) == IDOK) EndDialog(d, IDOK);
        return m == WM_INITDIALOG;
      },
      0);
  EXPECT_TRUE(alive) << "Enter closed the list, not the dialog";
  EXPECT_FALSE(open_after_enter);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(answer, IDOK);
}

std::vector<std::string>& OwnerLog() {
  static std::vector<std::string> log;
  return log;
}

LRESULT OwnerComboParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  char line[128];
  if (message == WM_MEASUREITEM) {
    auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    std::snprintf(line, sizeof line, "measure type=%u item=%d", mi->CtlType,
                  static_cast<int>(mi->itemID));
    OwnerLog().push_back(line);
    mi->itemHeight = 18;
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    std::snprintf(line, sizeof line, "draw type=%u item=%d state=0x%x", di->CtlType,
                  static_cast<int>(di->itemID), di->itemState);
    OwnerLog().push_back(line);
    return TRUE;
  }
  return ParentProc(hwnd, message, wParam, lParam);
}

TEST_F(ComboTest, OwnerDrawMeasuresTheFieldFirstAndDrawsItWithTheEditState) {
  SetWindowLongPtrW(Parent(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerComboParent));
  OwnerLog().clear();
  HWND combo =
      Make(u"ComboBox", u"", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL,
           kId, {10, 10, 160, 160});
  ASSERT_GE(OwnerLog().size(), 2u);
  EXPECT_EQ(std::vector<std::string>(OwnerLog().begin(), OwnerLog().begin() + 2),
            (std::vector<std::string>{"measure type=3 item=-1", "measure type=3 item=0"}));
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 18);
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 18);
  OwnerLog().clear();
  InvalidateRect(combo, nullptr, TRUE);
  UpdateWindow(combo);
  ASSERT_FALSE(OwnerLog().empty());
  EXPECT_EQ(OwnerLog().back(), "draw type=3 item=-1 state=0x1000") << "nothing selected, the field";
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"x"));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  OwnerLog().clear();
  UpdateWindow(combo);
  ASSERT_FALSE(OwnerLog().empty());
  EXPECT_EQ(OwnerLog().back(), "draw type=3 item=0 state=0x1000");
  DestroyWindow(combo);
}

TEST_F(ComboTest, AClickInTheDialogClosesItsDroppedComboBox) {
  plat::DialogTemplateWriter t(DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 150, 100,
                               u"Combo", u"MS Shell Dlg", 8);
  t.Item(0x85, u"", CBS_DROPDOWNLIST | WS_VSCROLL, 20, 5, 5, 100, 80);
  HWND d = CreateDialogIndirectParamW(
      nullptr, t.Get(), Parent(),
      [](HWND, UINT m, WPARAM, LPARAM) -> INT_PTR { return m == WM_INITDIALOG; }, 0);
  ASSERT_NE(d, nullptr);
  HWND combo = GetDlgItem(d, 20);
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"one"));
  for (UINT message : {UINT{WM_LBUTTONDOWN}, UINT{WM_NCLBUTTONDOWN}}) {
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    SendMessageW(d, message, message == WM_NCLBUTTONDOWN ? HTNOWHERE : MK_LBUTTON,
                 MAKELPARAM(100, 150));
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) << message;
    EXPECT_EQ(GetCapture(), nullptr);
  }
  DestroyWindow(d);
}

// The stamp a caller keeps to know a box unchanged without reading it
// back: it is the list's, it moves with each change of the items and with
// nothing else, and no two boxes, nor two states of one, share one.
TEST_F(ComboTest, TheContentStampMovesWithTheItemsAndNothingElse) {
  HWND combo = MakeCombo(CBS_DROPDOWN);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  ASSERT_NE(plat::ListContentStamp(combo), 0u);
  EXPECT_EQ(plat::ListContentStamp(combo), plat::ListContentStamp(info.hwndList));
  const auto send = [combo](UINT message, WPARAM wParam, const void* lParam = nullptr) {
    return [=] { SendMessageW(combo, message, wParam, reinterpret_cast<LPARAM>(lParam)); };
  };
  char16_t buffer[32] = {};
  const struct {
    const char* step;
    std::function<void()> act;
    bool changes;
  } kSteps[] = {
      {"add", send(CB_ADDSTRING, 0, u"Fig"), true},
      {"insert", send(CB_INSERTSTRING, 1, u"Avocado"), true},
      {"delete", send(CB_DELETESTRING, 0), true},
      {"item data", send(CB_SETITEMDATA, 0, reinterpret_cast<const void*>(7)), true},
      {"select", send(CB_SETCURSEL, 2), false},
      {"read back",
       [&] {
         SendMessageW(combo, CB_GETCOUNT, 0, 0);
         SendMessageW(combo, CB_GETLBTEXTLEN, 1, 0);
         SendMessageW(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer));
       },
       false},
      {"type", [&] { SetWindowTextW(combo, u"typed"); }, false},
      {"drop and close",
       [&] {
         SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
         SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
       },
       false},
      {"delete outside", send(CB_DELETESTRING, 99), false},
      // LBS_HASSTRINGS decides whether an item answers with text or data.
      {"list style",
       [&] {
         SetWindowLongW(info.hwndList, GWL_STYLE,
                        GetWindowLongW(info.hwndList, GWL_STYLE) ^ LBS_HASSTRINGS);
       },
       true},
      {"reset", send(CB_RESETCONTENT, 0), true},
      {"add to the empty box", send(CB_ADDSTRING, 0, u"Fig"), true},
  };
  std::set<uint64_t> seen{plat::ListContentStamp(combo)};
  for (const auto& c : kSteps) {
    SCOPED_TRACE(c.step);
    const uint64_t before = plat::ListContentStamp(combo);
    c.act();
    const uint64_t after = plat::ListContentStamp(combo);
    EXPECT_EQ(after != before, c.changes);
    if (c.changes) EXPECT_TRUE(seen.insert(after).second) << "a stamp came again";
  }
  // A box made where one was destroyed (maybe in the same handle) holding
  // the same items has a stamp of its own.
  for (int again = 0; again < 3; ++again) {
    DestroyWindow(combo);
    combo = MakeCombo(CBS_DROPDOWN);
    EXPECT_TRUE(seen.insert(plat::ListContentStamp(combo)).second) << again;
  }
  HWND list = Make(u"ListBox", u"", LBS_NOTIFY, kId + 1, {170, 10, 260, 100});
  EXPECT_TRUE(seen.insert(plat::ListContentStamp(list)).second);
}

TEST_F(ComboTest, OnlyListsAndComboBoxesOfTheCallersThreadHaveAContentStamp) {
  HWND button = Make(u"Button", u"b", BS_PUSHBUTTON, kId, {10, 10, 60, 30});
  HWND gone = MakeCombo(CBS_DROPDOWNLIST);
  DestroyWindow(gone);
  for (HWND window : {HWND{}, button, gone, Parent()})
    EXPECT_EQ(plat::ListContentStamp(window), 0u);
  std::binary_semaphore made{0}, asked{0};
  HWND theirs = nullptr;
  uint64_t own_stamp = 0;
  std::thread other([&] {
    HWND top = CreateWindowExW(0, u"Static", u"top", WS_POPUP, 10, 10, 200, 150, nullptr, nullptr,
                               nullptr, nullptr);
    theirs = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | CBS_DROPDOWN, 0, 0, 100, 100, top,
                             nullptr, nullptr, nullptr);
    own_stamp = plat::ListContentStamp(theirs);
    made.release();
    asked.acquire();
    DestroyWindow(top);
  });
  made.acquire();
  EXPECT_NE(own_stamp, 0u);
  EXPECT_EQ(plat::ListContentStamp(theirs), 0u);
  asked.release();
  other.join();
}

}  // namespace
}  // namespace combo_test
}  // namespace controls_test
