// Buttons through input and messages: click orders, check cycles, radio
// groups, focus notifications, double clicks and owner draw.
#include "platform/controls/tests/controls_fixture.h"

namespace controls_test {
namespace {

using Names = std::vector<std::string>;

class ButtonTest : public ControlsTest {
 protected:
  // The button's own messages among those a click involves.
  Names ClickTrace(HWND b) {
    Names out;
    for (const std::string& n : ui.TraceNames(b)) {
      if (n == "WM_LBUTTONDOWN" || n == "WM_LBUTTONUP" || n == "WM_CAPTURECHANGED" ||
          n == "WM_KEYDOWN" || n == "WM_KEYUP" || n == "BM_CLICK") {
        out.push_back(n);
      }
    }
    return out;
  }
};

TEST_F(ButtonTest, ClickNotifiesAfterTheReleaseAndTheCaptureEndsLast) {
  HWND b = Make(u"Button", u"OK", BS_PUSHBUTTON, 7, {10, 10, 90, 40});
  ui.ClearTrace();
  ui.InjectPointer(Screen(b, {20, 10}), 0);
  ui.InjectPointer(Screen(b, {20, 10}), MK_LBUTTON);
  ui.RunUntilIdle();
  EXPECT_EQ(GetCapture(), b);
  EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  EXPECT_TRUE(Lines().empty());
  ui.InjectPointer(Screen(b, {20, 10}), 0);
  ui.RunUntilIdle();
  EXPECT_EQ(ClickTrace(b), (Names{"WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_CAPTURECHANGED"}));
  EXPECT_EQ(Lines(), (Names{"WM_COMMAND 7 BN_CLICKED"}));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0), BST_FOCUS);
}

TEST_F(ButtonTest, DraggingOutShowsReleasedAndReleasingOutsideClicksNothing) {
  HWND b = Make(u"Button", u"OK", BS_PUSHBUTTON, 7, {10, 10, 90, 40});
  ui.InjectPointer(Screen(b, {20, 10}), 0);
  ui.InjectPointer(Screen(b, {20, 10}), MK_LBUTTON);
  ui.InjectPointer(Screen(b, {200, 100}), MK_LBUTTON);
  ui.RunUntilIdle();
  EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  // Back in: pushed again; out again and released: nothing.
  ui.InjectPointer(Screen(b, {30, 15}), MK_LBUTTON);
  ui.RunUntilIdle();
  EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  ui.InjectPointer(Screen(b, {200, 100}), MK_LBUTTON);
  ui.InjectPointer(Screen(b, {200, 100}), 0);
  ui.RunUntilIdle();
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, SpaceClicksAFocusedButtonOnRelease) {
  HWND b = Make(u"Button", u"OK", BS_PUSHBUTTON | WS_TABSTOP, 7, {10, 10, 90, 40});
  SetFocus(b);
  ui.InjectKey(VK_SPACE, true, u" ");
  ui.RunUntilIdle();
  EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  EXPECT_TRUE(Lines().empty());
  ui.InjectKey(VK_SPACE, false);
  ui.RunUntilIdle();
  EXPECT_EQ(Lines(), (Names{"WM_COMMAND 7 BN_CLICKED"}));
}

TEST_F(ButtonTest, BmClickClicksOnlyWhenEnabled) {
  struct Case {
    bool enabled;
    Names expected;
  };
  const Case cases[] = {{true, {"WM_COMMAND 7 BN_CLICKED"}}, {false, {}}};
  for (const Case& c : cases) {
    HWND b = Make(u"Button", u"OK", BS_PUSHBUTTON, 7, {10, 10, 90, 40});
    EnableWindow(b, c.enabled);
    Clear();
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Lines(), c.expected) << c.enabled;
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, AutoKindsCycleTheirCheckBeforeTheParentHears) {
  struct Case {
    DWORD style;
    std::vector<LRESULT> checks;  // after each click
  };
  const Case cases[] = {
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED}},
      {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED}},  // the parent decides
      {BS_3STATE, {BST_UNCHECKED}},
  };
  for (const Case& c : cases) {
    HWND b = Make(u"Button", u"Check", c.style, 9, {10, 10, 150, 30});
    for (LRESULT expected : c.checks) {
      Clear();
      ui.Click(b, {5, 10});
      EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), expected) << c.style;
      EXPECT_EQ(Lines(), (Names{"WM_COMMAND 9 BN_CLICKED"}));
    }
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, SetCheckKeepsIndeterminateForThreeStateOnly) {
  HWND two = Make(u"Button", u"a", BS_CHECKBOX, 1, {0, 0, 80, 20});
  HWND three = Make(u"Button", u"b", BS_3STATE, 2, {0, 30, 80, 50});
  HWND push = Make(u"Button", u"c", BS_PUSHBUTTON, 3, {0, 60, 80, 80});
  for (HWND b : {two, three, push}) SendMessageW(b, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(SendMessageW(two, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(three, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
  EXPECT_EQ(SendMessageW(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ButtonTest, AutoRadioGroupKeepsOneCheckedBetweenGroupMarks) {
  // Before the group, the group of three, and a radio after the next mark.
  HWND before = Make(u"Button", u"x", BS_AUTORADIOBUTTON | WS_GROUP, 1, {0, 0, 100, 20});
  HWND a = Make(u"Button", u"a", BS_AUTORADIOBUTTON | WS_GROUP, 2, {0, 30, 100, 50});
  HWND b = Make(u"Button", u"b", BS_AUTORADIOBUTTON, 3, {0, 60, 100, 80});
  HWND c = Make(u"Button", u"c", BS_AUTORADIOBUTTON, 4, {0, 90, 100, 110});
  HWND after = Make(u"Button", u"y", BS_AUTORADIOBUTTON | WS_GROUP, 5, {0, 120, 100, 140});
  SendMessageW(before, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(after, BM_SETCHECK, BST_CHECKED, 0);
  for (HWND pick : {a, c, b, b}) {
    ui.Click(pick, {5, 10});
    for (HWND r : {a, b, c}) {
      EXPECT_EQ(SendMessageW(r, BM_GETCHECK, 0, 0), r == pick ? BST_CHECKED : BST_UNCHECKED);
    }
    EXPECT_EQ(SendMessageW(before, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(after, BM_GETCHECK, 0, 0), BST_CHECKED);
  }
}

TEST_F(ButtonTest, RadioReachedByFocusIsChosenUnlessTheDialogSaysNot) {
  HWND a = Make(u"Button", u"a", BS_AUTORADIOBUTTON | WS_GROUP, 1, {0, 0, 100, 20});
  HWND b = Make(u"Button", u"b", BS_AUTORADIOBUTTON, 2, {0, 30, 100, 50});
  HWND c = Make(u"Button", u"c", BS_AUTORADIOBUTTON, 3, {0, 60, 100, 80});
  SetFocus(a);
  EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_CHECKED);
  Clear();
  SetFocus(b);
  EXPECT_EQ(Lines(), (Names{"WM_COMMAND 2 BN_CLICKED"}));
  EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageW(c, BM_SETDONTCLICK, TRUE, 0);
  Clear();
  SetFocus(c);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // A click that brings the focus chooses once.
  SetFocus(a);
  SendMessageW(b, BM_SETDONTCLICK, FALSE, 0);
  SendMessageW(a, BM_SETCHECK, BST_UNCHECKED, 0);
  SendMessageW(b, BM_SETCHECK, BST_UNCHECKED, 0);
  Clear();
  SendMessageW(b, BM_CLICK, 0, 0);
  EXPECT_EQ(Lines(), (Names{"WM_COMMAND 2 BN_CLICKED"}));
  EXPECT_EQ(GetFocus(), b);
}

TEST_F(ButtonTest, NotifyStyleReportsFocusAndDoubleClicks) {
  HWND plain = Make(u"Button", u"P", BS_PUSHBUTTON, 1, {0, 0, 80, 30});
  HWND notify = Make(u"Button", u"N", BS_PUSHBUTTON | BS_NOTIFY, 2, {0, 40, 80, 70});
  SetFocus(plain);
  Clear();
  SetFocus(notify);
  SetFocus(plain);
  EXPECT_EQ(Lines(), (Names{"WM_COMMAND 2 BN_SETFOCUS", "WM_COMMAND 2 BN_KILLFOCUS"}));
  // A double click is a second click without BS_NOTIFY, a double click with it.
  Clear();
  ui.Advance(1000);
  ui.DoubleClick(plain, {10, 10});
  EXPECT_EQ(Lines(), (Names{"WM_COMMAND 1 BN_CLICKED", "WM_COMMAND 1 BN_CLICKED"}));
  Clear();
  ui.Advance(1000);
  ui.DoubleClick(notify, {10, 10});
  EXPECT_EQ(Lines("WM_COMMAND 2 BN_"), (Names{"WM_COMMAND 2 BN_SETFOCUS", "WM_COMMAND 2 BN_CLICKED",
                                              "WM_COMMAND 2 BN_DOUBLECLICKED"}));
}

TEST_F(ButtonTest, GroupBoxTakesNeitherClicksNorFocus) {
  HWND g = Make(u"Button", u"Group", BS_GROUPBOX, 3, {10, 10, 200, 100});
  ui.Click(g, {50, 50});
  EXPECT_TRUE(Lines("WM_COMMAND").empty());
  EXPECT_NE(GetFocus(), g);
  EXPECT_EQ(SendMessageW(g, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(ButtonTest, DialogCodesFollowTheKind) {
  struct Case {
    DWORD style;
    LRESULT code;
  };
  const Case cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_AUTOCHECKBOX, DLGC_BUTTON},
      {BS_GROUPBOX, DLGC_STATIC},
  };
  for (const Case& c : cases) {
    HWND b = Make(u"Button", u"x", c.style, 1, {0, 0, 80, 20});
    EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, SetStyleSwitchesTheDefaultButton) {
  HWND b = Make(u"Button", u"OK", BS_PUSHBUTTON, 1, {0, 0, 80, 30});
  SendMessageW(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLongW(b, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_TRUE(GetWindowLongW(b, GWL_STYLE) & WS_VISIBLE);
}

// A button whose subclass turns it owner-drawn after creation, keeping its
// own check state, as flat image buttons do.
TEST_F(ButtonTest, OwnerDrawSetAfterCreationDrawsThroughTheParentWithItsStates) {
  HWND b = Make(u"Button", u"Flat", BS_PUSHBUTTON | WS_TABSTOP, 4, {10, 10, 90, 40});
  SetWindowLongW(b, GWL_STYLE, (GetWindowLongW(b, GWL_STYLE) & ~BS_TYPEMASK) | BS_OWNERDRAW);
  InvalidateRect(b, nullptr, TRUE);
  Clear();
  ui.RunUntilIdle();
  EXPECT_EQ(Lines(), (Names{"WM_DRAWITEM 4 type=4 action=1 state=0x0"}));
  // Pressed: focus first, then the selection.
  Clear();
  ui.InjectPointer(Screen(b, {20, 10}), 0);
  ui.InjectPointer(Screen(b, {20, 10}), MK_LBUTTON);
  ui.RunUntilIdle();
  EXPECT_EQ(Lines(), (Names{"WM_DRAWITEM 4 type=4 action=4 state=0x10",
                            "WM_DRAWITEM 4 type=4 action=2 state=0x11"}));
  EXPECT_EQ(ui.Pixel(b, {5, 5}), GetSysColor(COLOR_HIGHLIGHT));
  Clear();
  ui.InjectPointer(Screen(b, {20, 10}), 0);
  ui.RunUntilIdle();
  EXPECT_EQ(Lines(),
            (Names{"WM_DRAWITEM 4 type=4 action=2 state=0x10", "WM_COMMAND 4 BN_CLICKED"}));
  // Disabled and without focus.
  Clear();
  EnableWindow(b, FALSE);
  ui.RunUntilIdle();
  EXPECT_EQ(Lines("WM_DRAWITEM").back(), "WM_DRAWITEM 4 type=4 action=1 state=0x4");
  // Hidden focus rectangles reach the owner too.
  EnableWindow(b, TRUE);
  SetFocus(b);
  SendMessageW(b, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  Clear();
  InvalidateRect(b, nullptr, TRUE);
  ui.RunUntilIdle();
  EXPECT_EQ(Lines(), (Names{"WM_DRAWITEM 4 type=4 action=1 state=0x210"}));
  EXPECT_EQ(SendMessageW(b, WM_QUERYUISTATE, 0, 0), UISF_HIDEFOCUS);
}

TEST_F(ButtonTest, FontAndImagesAreKeptAsGiven) {
  HWND b = Make(u"Button", u"", BS_PUSHBUTTON | BS_BITMAP, 1, {0, 0, 80, 30});
  EXPECT_EQ(SendMessageW(b, WM_GETFONT, 0, 0), 0);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(b, WM_GETFONT, 0, 0)), font);
  HBITMAP bmp = CreateBitmap(8, 8, 1, 32, nullptr);
  EXPECT_EQ(SendMessageW(b, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp)), 0);
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageW(b, BM_GETIMAGE, IMAGE_BITMAP, 0)), bmp);
  EXPECT_EQ(SendMessageW(b, BM_GETIMAGE, IMAGE_ICON, 0), 0);
  DestroyWindow(b);
  DeleteObject(bmp);
}

}  // namespace
}  // namespace controls_test
