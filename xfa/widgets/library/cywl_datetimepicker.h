// CYWL_DateTimePickerImpl: a date entry field. An edit part shows the date
// as text, a square button at the right opens a month calendar popup, and
// picking a day there stores the date, writes it into the edit part and
// reports the change.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_DATETIMEPICKER_H_
#define XFA_WIDGETS_LIBRARY_CYWL_DATETIMEPICKER_H_

#include "xfa/widgets/library/cywl_edit.h"
#include "xfa/widgets/library/cywl_monthcalendar.h"

class CYWL_DateTimePickerImpl;

// Extended styles (the edit text alignment).
constexpr KL_UINT32 YWL_DTP_EDIT_HCENTER = 0x20;
constexpr KL_UINT32 YWL_DTP_EDIT_HRIGHT = 0x40;
constexpr KL_UINT32 YWL_DTP_EDIT_JUSTIFIED = 0x80;
constexpr KL_UINT32 YWL_DTP_EDIT_DISTRIBUTED = 0x100;
constexpr KL_UINT32 YWL_DTP_EDIT_VCENTER = 0x200;
constexpr KL_UINT32 YWL_DTP_EDIT_VBOTTOM = 0x400;

class IYWL_DateTimePickerDP {
 public:
  virtual ~IYWL_DateTimePickerDP() = default;
  virtual KL_INT32 GetCaption(CYWL_Widget* widget, CKL_WideString& caption) = 0;
  virtual KL_INT32 GetToday(CYWL_Widget* widget, KL_INT32& year, KL_INT32& month,
                            KL_INT32& day) = 0;
  virtual KL_INT32 SetToday(CYWL_Widget* widget, KL_INT32 year, KL_INT32 month, KL_INT32 day) = 0;
};

// The edit part: also tells the picker about focus changes.
class CYWL_DateTimeEdit : public CYWL_EditImpl {
 public:
  CYWL_DateTimeEdit(const CYWL_WidgetProperties& properties, CYWL_DateTimePickerImpl* picker);
  KL_INT32 ProcessMessage(CYWL_Note* message) override;

 private:
  CYWL_DateTimePickerImpl* picker_;  // borrowed: owns this edit
};

// The calendar popup: picking a day hands it to the picker and closes.
class CYWL_DateTimeCalendar : public CYWL_MonthCalendar {
 public:
  CYWL_DateTimeCalendar(const CYWL_WidgetProperties& properties, CYWL_DateTimePickerImpl* picker);
  KL_INT32 ProcessMessage(CYWL_Note* message) override;

 private:
  CYWL_DateTimePickerImpl* picker_;  // borrowed: owns this calendar
};

class CYWL_DateTimePickerImpl : public CYWL_Widget {
 public:
  explicit CYWL_DateTimePickerImpl(CYWL_Widget* outer = nullptr) : CYWL_Widget(outer) {}
  CYWL_DateTimePickerImpl(const CYWL_WidgetProperties& properties, CYWL_Widget* outer)
      : CYWL_Widget(properties, outer) {}
  ~CYWL_DateTimePickerImpl() override;

  KL_INT32 GetClassName(CKL_WideString& out) const override;
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_DATETIMEPICKER; }
  KL_INT32 Initialize() override;
  KL_INT32 Finalize() override;
  KL_INT32 ProcessMessage(CYWL_Note* message) override;
  KL_INT32 GetWidgetRect(CKL_RectF& rect, bool autosize) override;
  KL_INT32 Update() override;
  KL_INT32 HitTest(KL_FLOAT x, KL_FLOAT y) override;
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;
  KL_INT32 SetThemeProvider(IYWL_ThemeProvider* theme) override;

  virtual KL_INT32 GetCurSel(KL_INT32& year, KL_INT32& month, KL_INT32& day);
  // -1 for a date out of range (years 1-2999, months 1-12, days 1-31).
  virtual KL_INT32 SetCurSel(KL_INT32 year, KL_INT32 month, KL_INT32 day);

  void ShowMonthCalendar(bool show);
  bool IsMonthCalendarShown() const;
  void ProcessSelChanged(KL_INT32 year, KL_INT32 month, KL_INT32 day);
  static void FormatDate(KL_INT32 year, KL_INT32 month, KL_INT32 day, CKL_WideString& text);
  void ResetEditAlignment();

  CYWL_DateTimeEdit* GetEditPart() const { return edit_; }
  CYWL_DateTimeCalendar* GetCalendarPart() const { return calendar_; }
  const CKL_RectF& GetButtonRect() const { return button_rect_; }
  KL_INT32 GetButtonState() const { return button_state_; }
  bool IsButtonPressed() const { return button_pressed_; }

 protected:
  // What the calendar asks for today.
  class CalendarData : public IYWL_MonthCalendarDP {
   public:
    KL_INT32 GetCaption(CYWL_Widget*, CKL_WideString& caption) override {
      caption = CKL_WideString();
      return 0;
    }
    KL_INT32 GetCurDay(CYWL_Widget*) override { return day; }
    KL_INT32 GetCurMonth(CYWL_Widget*) override { return month; }
    KL_INT32 GetCurYear(CYWL_Widget*) override { return year; }
    KL_INT32 year = 2010;
    KL_INT32 month = 3;
    KL_INT32 day = 29;
  };

  bool button_pressed_ = false;
  KL_INT32 button_state_ = 1;
  CKL_RectF button_rect_;
  KL_INT32 year_ = -1;
  KL_INT32 month_ = -1;
  KL_INT32 day_ = -1;
  CKL_RectF client_rect_;
  CYWL_DateTimeEdit* edit_ = nullptr;          // owned reference
  CYWL_DateTimeCalendar* calendar_ = nullptr;  // owned reference
  CalendarData calendar_data_;
};

// The picker with its own today record (17 December 2010 until SetToday).
class CYWL_DateTimePicker : public CYWL_DateTimePickerImpl {
 public:
  explicit CYWL_DateTimePicker(const CYWL_WidgetProperties& properties,
                               CYWL_Widget* outer = nullptr);

  // Handed to the calendar on the next Update.
  KL_INT32 SetToday(KL_INT32 year, KL_INT32 month, KL_INT32 day);
  // -200 without an edit part (before Initialize).
  KL_INT32 GetEditText(CKL_WideString& text);
  KL_INT32 SetEditText(const CKL_WideString& text);

 private:
  class TodayRecord : public IYWL_DateTimePickerDP {
   public:
    KL_INT32 GetCaption(CYWL_Widget*, CKL_WideString&) override { return 0; }
    KL_INT32 GetToday(CYWL_Widget*, KL_INT32& y, KL_INT32& m, KL_INT32& d) override {
      y = year;
      m = month;
      d = day;
      return 0;
    }
    KL_INT32 SetToday(CYWL_Widget*, KL_INT32 y, KL_INT32 m, KL_INT32 d) override {
      year = y;
      month = m;
      day = d;
      return 0;
    }
    KL_INT32 year = 2010;
    KL_INT32 month = 12;
    KL_INT32 day = 17;
  };
  TodayRecord today_;
};

#endif  // XFA_WIDGETS_LIBRARY_CYWL_DATETIMEPICKER_H_
