// The date/time picker: its calendar popup, picking a day, the date range
// it accepts and the button.
#include <gtest/gtest.h>

#include <string>

#include "base/ckl_refptr.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/widgets/library/cywl_datetimepicker.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/tests/widget_fakes.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

namespace datetimepicker_test {

namespace {

class Today : public IYWL_DateTimePickerDP {
 public:
  KL_INT32 GetCaption(CYWL_Widget*, CKL_WideString&) override { return 0; }
  KL_INT32 GetToday(CYWL_Widget*, KL_INT32& y, KL_INT32& m, KL_INT32& d) override {
    y = 2011;
    m = 3;
    d = 17;
    return 0;
  }
  KL_INT32 SetToday(CYWL_Widget*, KL_INT32, KL_INT32, KL_INT32) override { return 0; }
};

class Changes : public CYWL_Widget {
 public:
  KL_INT32 ProcessEvent(CYWL_Note* event) override {
    if (event->GetClassID() == YWL_CLASSID_EVTSELECTCHANGED) ++count;
    return 1;
  }
  int count = 0;
};

// A picker at (10, 300) in a top-level form: 142 x 22 with a one-pixel
// border, so the button is the 20 x 20 square at (121, 1).
struct Picker {
  Picker() {
    KL_EnsureGraphicsEngineForTests();
    theme.Initialize();
    CYWL_WidgetProperties form_props;
    form_props.rect = {0, 0, 400, 400};
    form_props.styles = YWL_STYLE_POPUP;
    form = CKL_RefPtr<CYWL_Widget>::Adopt(new CYWL_Widget(form_props, nullptr));
    form->Initialize();
    changes = CKL_RefPtr<Changes>::Adopt(new Changes());
    changes->Initialize();
    changes->RegisterEventTarget();
    CYWL_WidgetProperties props;
    props.rect = {10, 300, 142, 22};
    props.styles = YWL_STYLE_BORDER;
    props.parent = form.Get();
    props.owner = form.Get();
    props.theme = &theme;
    props.data_provider = static_cast<IYWL_DateTimePickerDP*>(&today);
    picker =
        CKL_RefPtr<CYWL_DateTimePickerImpl>::Adopt(new CYWL_DateTimePickerImpl(props, nullptr));
    picker->Initialize();
    picker->Update();
  }
  ~Picker() {
    changes->UnregisterEventTarget();
    picker->Finalize();
    changes->Finalize();
    form->Finalize();
  }
  void Mouse(CYWL_Widget* to, KL_INT32 command, KL_FLOAT x, KL_FLOAT y) {
    CYWL_MsgMouse mouse;
    mouse.command = command;
    mouse.x = x;
    mouse.y = y;
    delegate->OnProcessMessageToForm(to, &mouse);
  }
  void ClickButton() {
    Mouse(picker.Get(), YWL_MOUSE_LBUTTONDOWN, 130, 10);
    Mouse(picker.Get(), YWL_MOUSE_LBUTTONUP, 130, 10);
  }
  std::u16string EditText() {
    CKL_WideString text;
    picker->GetEditPart()->GetText(text);
    return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
  }

  CYWL_WidgetMgrDelegate* delegate = XFA_GetYWLApp()->GetWidgetMgr()->GetDelegate();
  CYWL_DateTimePickerThemePart theme;
  Today today;
  CKL_RefPtr<CYWL_Widget> form;
  CKL_RefPtr<Changes> changes;
  CKL_RefPtr<CYWL_DateTimePickerImpl> picker;
};

TEST(DateTimePickerTest, SetCurSelRange) {
  TestApp app;
  Picker p;
  KL_INT32 y = 0, m = 0, d = 0;
  p.picker->GetCurSel(y, m, d);
  EXPECT_EQ(y, -1);
  EXPECT_EQ(m, -1);
  EXPECT_EQ(d, -1);
  struct Case {
    KL_INT32 y, m, d, result;
  } cases[] = {
      {2999, 12, 31, 0}, {3000, 1, 1, -1}, {2010, 13, 1, -1}, {2010, 2, 0, -1}, {2010, 2, 31, 0},
      {0, 5, 5, -1},     {2010, 0, 5, -1}, {2010, 5, 32, -1}, {1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.picker->SetCurSel(c.y, c.m, c.d), c.result) << c.y << "-" << c.m << "-" << c.d;
    if (c.result == 0) {
      p.picker->GetCurSel(y, m, d);
      EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
  }
  // The edit text is left alone; no event.
  EXPECT_EQ(p.EditText(), u"");
  EXPECT_EQ(p.changes->count, 0);
  CKL_WideString text;
  CYWL_DateTimePickerImpl::FormatDate(2010, 3, 7, text);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), u"2010-3-7");
}

TEST(DateTimePickerTest, PickingADay) {
  TestApp app;
  Picker p;
  CYWL_DateTimeCalendar* calendar = p.picker->GetCalendarPart();
  // Laid out 20 below its own auto-size place until shown.
  CKL_RectF auto_rect;
  calendar->GetWidgetRect(auto_rect, true);
  EXPECT_EQ(calendar->GetProperties()->rect.top, auto_rect.top + 20);
  EXPECT_EQ(p.picker->GetButtonRect().left, 121);
  p.ClickButton();
  ASSERT_TRUE(p.picker->IsMonthCalendarShown());
  EXPECT_EQ(calendar->GetOwner(), p.form.Get());
  EXPECT_EQ(app.mgr()->GetCapture(), calendar);
  // Today's month from the provider.
  EXPECT_EQ(calendar->GetShownYear(), 2011);
  EXPECT_EQ(calendar->GetShownMonth(), 3);
  // Placed against the picker by the popup rule, as wide as itself.
  EXPECT_EQ(calendar->GetProperties()->rect.left, 10);
  EXPECT_EQ(calendar->GetProperties()->rect.width, auto_rect.width);
  const CYWL_DayItem* five = nullptr;
  for (const CYWL_DayItem& item : calendar->GetDayItems())
    if (item.day == 5) five = &item;
  ASSERT_NE(five, nullptr);
  KL_FLOAT x = five->rect.left + five->rect.width / 2;
  KL_FLOAT y = five->rect.top + five->rect.height / 2;
  p.Mouse(calendar, YWL_MOUSE_LBUTTONDOWN, x, y);
  EXPECT_TRUE(p.picker->IsMonthCalendarShown());
  p.Mouse(calendar, YWL_MOUSE_LBUTTONUP, x, y);
  EXPECT_EQ(p.EditText(), u"2011-3-5");
  EXPECT_EQ(p.changes->count, 1);
  EXPECT_FALSE(p.picker->IsMonthCalendarShown());
  KL_INT32 yy = 0, mm = 0, dd = 0;
  p.picker->GetCurSel(yy, mm, dd);
  EXPECT_EQ(yy * 10000 + mm * 100 + dd, 20110305);
  EXPECT_EQ(app.mgr()->GetCapture(), nullptr);
}

TEST(DateTimePickerTest, CalendarNavigationAndClosing) {
  TestApp app;
  Picker p;
  CYWL_DateTimeCalendar* calendar = p.picker->GetCalendarPart();
  p.ClickButton();
  ASSERT_TRUE(p.picker->IsMonthCalendarShown());
  // Presses outside every area and releases on nothing change nothing.
  p.Mouse(calendar, YWL_MOUSE_LBUTTONDOWN, -5, -5);
  p.Mouse(calendar, YWL_MOUSE_LBUTTONUP, -5, -5);
  EXPECT_TRUE(p.picker->IsMonthCalendarShown());
  EXPECT_EQ(p.changes->count, 0);
  // The button while open closes without pressing. (The manager hands
  // points to the calendar while it holds the capture; the host brings the
  // press on the button to the picker itself.)
  auto direct = [&](KL_INT32 command, KL_FLOAT x, KL_FLOAT y) {
    CYWL_MsgMouse mouse;
    mouse.command = command;
    mouse.x = x;
    mouse.y = y;
    p.picker->ProcessMessage(&mouse);
  };
  direct(YWL_MOUSE_LBUTTONDOWN, 130, 10);
  EXPECT_FALSE(p.picker->IsMonthCalendarShown());
  direct(YWL_MOUSE_LBUTTONUP, 130, 10);
  EXPECT_FALSE(p.picker->IsButtonPressed());
  EXPECT_EQ(p.picker->GetButtonState(), 1);
  // Pressing it again opens and presses.
  direct(YWL_MOUSE_LBUTTONDOWN, 130, 10);
  EXPECT_TRUE(p.picker->IsMonthCalendarShown());
  EXPECT_TRUE(p.picker->IsButtonPressed());
  direct(YWL_MOUSE_LBUTTONDOWN, 130, 10);
  EXPECT_FALSE(p.picker->IsMonthCalendarShown());
  direct(YWL_MOUSE_LBUTTONUP, 130, 10);
  direct(YWL_MOUSE_MOVE, 20, 10);
  EXPECT_EQ(p.picker->GetButtonState(), 0);
  // Opened again, the focus leaving the calendar closes it.
  p.ClickButton();
  ASSERT_TRUE(p.picker->IsMonthCalendarShown());
  CYWL_MsgSetFocus focus;
  focus.source = calendar;
  focus.dest = p.form.Get();
  calendar->ProcessMessage(&focus);
  EXPECT_FALSE(p.picker->IsMonthCalendarShown());
  // Hit test covers the calendar only while it is shown.
  KL_FLOAT cx = calendar->GetProperties()->rect.left + 5;
  KL_FLOAT cy = calendar->GetProperties()->rect.top + 5;
  EXPECT_EQ(p.picker->HitTest(cx, cy), YWL_RectContains(p.picker->GetClientRect(), cx, cy));
  EXPECT_EQ(p.picker->HitTest(5, 5), 1);
  CKL_RectF rect;
  p.picker->GetWidgetRect(rect, true);
  EXPECT_EQ(rect.width, 102);
  EXPECT_EQ(rect.height, 22);
}

TEST(DateTimePickerTest, EditAlignment) {
  TestApp app;
  Picker p;
  p.picker->ModifyStylesEx(YWL_DTP_EDIT_HCENTER | YWL_DTP_EDIT_VBOTTOM | YWL_DTP_EDIT_JUSTIFIED, 0);
  p.picker->GetEditPart()->ModifyStylesEx(YWL_EDIT_HALIGN_RIGHT, 0);
  p.picker->Update();
  EXPECT_EQ(p.picker->GetEditPart()->GetStylesEx() & YWL_EDIT_ALIGN_MASK,
            YWL_EDIT_HALIGN_CENTER | YWL_EDIT_VALIGN_BOTTOM | YWL_EDIT_JUSTIFIED);
  CKL_RectF er = p.picker->GetEditPart()->GetProperties()->rect;
  EXPECT_EQ(er.width, 140 - 20);
}

}  // namespace

namespace {

TEST(DateTimePickerTest, BuiltInToday) {
  TestApp app;
  KL_EnsureGraphicsEngineForTests();
  CYWL_DateTimePickerThemePart theme;
  theme.Initialize();
  CYWL_WidgetProperties props;
  props.rect = {0, 0, 142, 22};
  props.theme = &theme;
  auto picker = CKL_RefPtr<CYWL_DateTimePicker>::Adopt(new CYWL_DateTimePicker(props));
  CKL_WideString text;
  EXPECT_EQ(picker->GetEditText(text), -200);
  EXPECT_EQ(picker->SetEditText(u"x"), -200);
  picker->Initialize();
  picker->Update();
  picker->ShowMonthCalendar(true);
  EXPECT_EQ(picker->GetCalendarPart()->GetShownYear(), 2010);
  EXPECT_EQ(picker->GetCalendarPart()->GetShownMonth(), 12);
  picker->ShowMonthCalendar(false);
  picker->SetToday(2012, 7, 4);
  picker->Update();
  auto* dp = static_cast<IYWL_DateTimePickerDP*>(picker->GetDataProvider());
  KL_INT32 y = 0, m = 0, d = 0;
  dp->GetToday(picker.Get(), y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20120704);
  EXPECT_EQ(picker->SetEditText(u"2012-7-4"), 0);
  EXPECT_EQ(picker->GetEditText(text), 0);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), u"2012-7-4");
  picker->Finalize();
}

}  // namespace

}  // namespace datetimepicker_test
