// The XFA date/time picker: when its button exists, the calendar placed by
// the owner, and a picked day handed to the owner without touching the text.
#include "xfa/widgets/xfa/cxfa_ywldatetimepicker.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ckl_refptr.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/tests/xfa_owner_fake.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace xfa_datetimepicker_test {

struct Picker {
  explicit Picker(KL_INT32 mode = 0, bool read_only = false) {
    KL_EnsureGraphicsEngineForTests();
    theme.Initialize();
    picker = CKL_RefPtr<CXFA_YWLDateTimePicker>::Adopt(new CXFA_YWLDateTimePicker());
    picker->GetProperties()->rect = {10, 20, 120, 22};
    picker->SetThemeProvider(&theme);
    EXPECT_EQ(picker->Initialize(), 0);
    picker->SetOwner(&owner);
    picker->GetEditPart()->SetOwner(&owner);
    picker->SetDropDownMode(mode);
    if (read_only) picker->GetEditPart()->ModifyStylesEx(YWL_EDIT_READONLY, 0);
    picker->SetToday(2024, 5, 17);
    picker->Update();
  }
  ~Picker() { picker->Finalize(); }
  void Focus(bool on) {
    CYWL_MsgSetFocus focus;
    (on ? focus.dest : focus.source) = picker.Get();
    picker->ProcessMessage(&focus);
  }
  KL_INT32 Press(KL_FLOAT x, KL_FLOAT y) {
    CYWL_MsgMouse mouse;
    mouse.command = YWL_MOUSE_LBUTTONDOWN;
    mouse.x = x;
    mouse.y = y;
    return picker->ProcessMessage(&mouse);
  }
  std::u16string Text() {
    CKL_WideString text;
    picker->GetEditText(text);
    return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
  }
  RecordingOwner owner;
  CYWL_DateTimePickerThemePart theme;
  CKL_RefPtr<CXFA_YWLDateTimePicker> picker;
};

TEST(XFADateTimePickerTest, ButtonOnlyInModeZeroWhileFocusedAndEditable) {
  TestApp app;
  struct Case {
    const char* name;
    KL_INT32 mode;
    bool read_only;
    bool button;
  } cases[] = {
      {"drop-down mode 0", 0, false, true},
      {"drop-down mode 1", 1, false, false},
      {"mode 2", 2, false, false},
      {"read-only edit part", 0, true, false},
  };
  for (const Case& c : cases) {
    Picker p(c.mode, c.read_only);
    EXPECT_TRUE(YWL_RectIsEmpty(p.picker->GetButtonRect())) << c.name;
    p.Focus(true);
    EXPECT_EQ(!YWL_RectIsEmpty(p.picker->GetButtonRect()), c.button) << c.name;
    CKL_RectF rect;
    p.picker->GetWidgetRect(rect, false);
    if (c.button) {
      EXPECT_EQ(rect.width, 120 + 17) << c.name;
      EXPECT_EQ(p.picker->HitTest(125, 5), YWL_HIT_CLIENT) << c.name;
      EXPECT_EQ(p.Press(125, 5), 1) << c.name;
      EXPECT_TRUE(p.picker->IsMonthCalendarShown()) << c.name;
    } else {
      // A read-only picker keeps its room for the button but has none.
      EXPECT_EQ(p.picker->IsButtonShown(), c.read_only) << c.name;
      EXPECT_EQ(p.Press(125, 5), 0) << c.name;
      EXPECT_FALSE(p.picker->IsMonthCalendarShown()) << c.name;
      EXPECT_EQ(p.owner.Count("popup"), 0) << c.name;
    }
    EXPECT_EQ(p.picker->HitTest(50, 5), YWL_HIT_EDIT) << c.name;
    p.Focus(false);
    EXPECT_TRUE(YWL_RectIsEmpty(p.picker->GetButtonRect())) << c.name;
    EXPECT_FALSE(p.picker->IsMonthCalendarShown()) << c.name;
  }
}

TEST(XFADateTimePickerTest, PickedDayGoesToTheOwnerAndClosesTheCalendar) {
  TestApp app;
  Picker p;
  p.picker->SetEditText(u"before");
  p.Focus(true);
  ASSERT_EQ(p.Press(125, 5), 1);
  ASSERT_TRUE(p.picker->IsMonthCalendarShown());
  // The owner placed it, with the calendar's own height as both limits.
  EXPECT_EQ(p.owner.Count("popup"), 1);
  EXPECT_EQ(p.owner.popup_min, p.owner.popup_max);
  EXPECT_GT(p.owner.popup_min, 0);
  // Showing the calendar takes the focus from the edit part.
  EXPECT_FALSE(p.picker->GetEditPart()->GetStates() & YWL_STATE_FOCUSED);
  CKL_RectF box;
  p.picker->GetBBox(box);
  EXPECT_GT(box.height, 22);

  CYWL_DateTimeCalendar* calendar = p.picker->GetCalendarPart();
  const CYWL_DayItem* fifteenth = nullptr;
  for (const CYWL_DayItem& item : calendar->GetDayItems())
    if (item.day == 15) fifteenth = &item;
  ASSERT_NE(fifteenth, nullptr);
  CYWL_MsgMouse up;
  up.command = YWL_MOUSE_LBUTTONUP;
  up.x = fifteenth->rect.left + fifteenth->rect.width / 2;
  up.y = fifteenth->rect.top + fifteenth->rect.height / 2;
  calendar->ProcessMessage(&up);
  ASSERT_EQ(p.owner.Count("date"), 1);
  EXPECT_EQ(p.owner.log.back(), "date " + std::to_string(calendar->GetShownYear()) + "-" +
                                    std::to_string(calendar->GetShownMonth()) + "-15");
  EXPECT_FALSE(p.picker->IsMonthCalendarShown());
  EXPECT_EQ(p.Text(), u"before");
  KL_INT32 y = 0, m = 0, d = 0;
  p.picker->GetCurSel(y, m, d);
  EXPECT_EQ(d, 15);
  // A press on the edit part while the calendar is open closes it.
  ASSERT_EQ(p.Press(125, 5), 1);
  ASSERT_TRUE(p.picker->IsMonthCalendarShown());
  CYWL_MsgMouse down;
  down.command = YWL_MOUSE_LBUTTONDOWN;
  down.x = 5;
  down.y = 5;
  p.picker->GetEditPart()->ProcessMessage(&down);
  EXPECT_FALSE(p.picker->IsMonthCalendarShown());
}

// The page widget hands its points to the picker through the widget
// manager: a click on a day of the open calendar picks it, and while the
// calendar is hidden the same point reaches nothing.
TEST(XFADateTimePickerTest, ClicksThroughTheManagerReachTheOpenCalendar) {
  TestApp app;
  Picker p;
  p.Focus(true);
  auto send = [&](KL_INT32 command, KL_FLOAT x, KL_FLOAT y) {
    CYWL_MsgMouse mouse;
    mouse.command = command;
    mouse.x = x;
    mouse.y = y;
    return app.delegate()->OnProcessMessageToForm(p.picker.Get(), &mouse);
  };
  ASSERT_EQ(send(YWL_MOUSE_LBUTTONDOWN, 125, 5), 1);
  ASSERT_TRUE(p.picker->IsMonthCalendarShown());
  CYWL_DateTimeCalendar* calendar = p.picker->GetCalendarPart();
  const CKL_RectF at = calendar->GetProperties()->rect;
  const CYWL_DayItem* ninth = nullptr;
  for (const CYWL_DayItem& item : calendar->GetDayItems())
    if (item.day == 9) ninth = &item;
  ASSERT_NE(ninth, nullptr);
  const KL_FLOAT x = at.left + ninth->rect.left + ninth->rect.width / 2;
  const KL_FLOAT y = at.top + ninth->rect.top + ninth->rect.height / 2;
  send(YWL_MOUSE_LBUTTONDOWN, x, y);
  send(YWL_MOUSE_LBUTTONUP, x, y);
  ASSERT_EQ(p.owner.Count("date"), 1);
  EXPECT_EQ(p.owner.log.back().substr(p.owner.log.back().size() - 2), "-9");
  EXPECT_FALSE(p.picker->IsMonthCalendarShown());
  send(YWL_MOUSE_LBUTTONDOWN, x, y);
  send(YWL_MOUSE_LBUTTONUP, x, y);
  EXPECT_EQ(p.owner.Count("date"), 1);
}

}  // namespace xfa_datetimepicker_test
