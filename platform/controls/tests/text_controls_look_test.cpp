// Reference pictures of edits, list boxes and combo boxes in their states;
// a missing reference is written on the first run and reviewed.
#include <string>

#include "platform/controls/controls_api.h"
#include "platform/controls/tests/controls_fixture.h"

namespace controls_test {
namespace text_controls_look_test {
namespace {

constexpr int kTolerance = 8;

class TextControlsLookTest : public ControlsTest {
 protected:
  HWND Put(const char16_t* cls, const char16_t* text, DWORD style, RECT r) {
    HWND c = Make(cls, text, style, ++id_, r);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return c;
  }
  // The parent's client area, where the controls stand.
  plat::Image Picture() {
    ui.RunUntilIdle();
    return ui.Capture(Parent());
  }
  int id_ = 600;
};

TEST_F(TextControlsLookTest, EditStates) {
  HWND selected = Put(u"Edit", u"selected text", ES_AUTOHSCROLL | WS_BORDER, {10, 10, 150, 32});
  HWND caret = Put(u"Edit", u"caret here", ES_AUTOHSCROLL | WS_BORDER, {10, 40, 150, 62});
  Put(u"Edit", u"read-only", ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, {10, 70, 150, 92});
  HWND off = Put(u"Edit", u"disabled", ES_AUTOHSCROLL | WS_BORDER, {10, 100, 150, 122});
  Put(u"Edit", u"secret", ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER, {10, 130, 150, 152});
  HWND nohide =
      Put(u"Edit", u"kept shown", ES_AUTOHSCROLL | ES_NOHIDESEL | WS_BORDER, {160, 10, 290, 32});
  Put(u"Edit", u"one two three four five six seven", ES_MULTILINE | WS_BORDER, {160, 40, 290, 100});
  EnableWindow(off, FALSE);
  SendMessageW(nohide, EM_SETSEL, 0, 4);
  SendMessageW(selected, EM_SETSEL, 0, 8);
  SetFocus(selected);
  ui.RunUntilIdle();
  ui.ExpectImageNear(Picture(), DataPath("edit_states.png"), kTolerance);
  SetFocus(caret);
  SendMessageW(caret, EM_SETSEL, 5, 5);
  ui.RunUntilIdle();
  // The caret is the thread's, drawn by the window system: one column at
  // the position asked.
  POINT p{};
  GetCaretPos(&p);
  const LRESULT pos = SendMessageW(caret, EM_POSFROMCHAR, 5, 0);
  EXPECT_EQ(p.x, static_cast<short>(LOWORD(pos)));
  EXPECT_EQ(p.y, static_cast<short>(HIWORD(pos)));
}

TEST_F(TextControlsLookTest, ListAndComboStates) {
  HWND list = Put(u"ListBox", u"", WS_BORDER | LBS_NOINTEGRALHEIGHT, {10, 10, 100, 90});
  HWND off = Put(u"ListBox", u"", WS_BORDER | LBS_NOINTEGRALHEIGHT, {110, 10, 200, 90});
  for (HWND l : {list, off}) {
    for (const char16_t* s : {u"First", u"Second", u"Third"}) {
      SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    SendMessageW(l, LB_SETCURSEL, 1, 0);
  }
  EnableWindow(off, FALSE);
  HWND combo = Put(u"ComboBox", u"", CBS_DROPDOWNLIST | WS_VSCROLL, {10, 110, 120, 200});
  HWND drop = Put(u"ComboBox", u"", CBS_DROPDOWN | WS_VSCROLL, {130, 110, 240, 200});
  for (HWND c : {combo, drop}) {
    for (const char16_t* s : {u"Red", u"Green", u"Blue"})
      SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageW(c, CB_SETCURSEL, 2, 0);
  }
  SetFocus(list);
  ui.ExpectImageNear(Picture(), DataPath("list_combo_states.png"), kTolerance);
  // The dropped list, captured as its own top-level window.
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(combo, &info);
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(info.hwndList, plat::test::UiSession::kWindow),
                     DataPath("combo_dropped.png"), kTolerance);
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
}  // namespace text_controls_look_test
}  // namespace controls_test
