// CYWL_MonthCalendar: one month as a grid of days under a header with
// previous and next buttons, a weekday row and a today line. The layout is
// fixed in pixels from the client rectangle's origin.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_MONTHCALENDAR_H_
#define XFA_WIDGETS_LIBRARY_CYWL_MONTHCALENDAR_H_

#include <vector>

#include "xfa/foundation/dates/ckl_calendardatetime.h"
#include "xfa/widgets/library/cywl_widget.h"

class CYWL_MsgMouse;

// Extended styles.
constexpr KL_UINT32 YWL_MONTHCAL_NOSELECT = 0x2;
constexpr KL_UINT32 YWL_MONTHCAL_NOTODAY = 0x4;
constexpr KL_UINT32 YWL_MONTHCAL_NOTODAYCIRCLE = 0x8;
// Day flags.
constexpr KL_UINT32 YWL_DAY_TODAY = 0x2;
constexpr KL_UINT32 YWL_DAY_SELECTED = 0x4;

class IYWL_MonthCalendarDP {
 public:
  virtual ~IYWL_MonthCalendarDP() = default;
  virtual KL_INT32 GetCaption(CYWL_Widget* widget, CKL_WideString& caption) = 0;
  virtual KL_INT32 GetCurDay(CYWL_Widget* widget) = 0;
  virtual KL_INT32 GetCurMonth(CYWL_Widget* widget) = 0;
  virtual KL_INT32 GetCurYear(CYWL_Widget* widget) = 0;
};

struct CYWL_DayItem {
  KL_INT32 day = 0;
  KL_INT32 weekday = 0;  // 0 Sunday
  KL_UINT32 flags = 0;
  CKL_RectF rect;
  CKL_WideString text;
};

class CYWL_MonthCalendar : public CYWL_Widget {
 public:
  explicit CYWL_MonthCalendar(CYWL_Widget* outer = nullptr) : CYWL_Widget(outer) {}
  CYWL_MonthCalendar(const CYWL_WidgetProperties& properties, CYWL_Widget* outer)
      : CYWL_Widget(properties, outer) {}

  KL_INT32 GetClassName(CKL_WideString& out) const override;
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_MONTHCALENDAR; }
  KL_INT32 ProcessMessage(CYWL_Note* message) override;
  KL_INT32 GetWidgetRect(CKL_RectF& rect, bool autosize) override;
  KL_INT32 Update() override;
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;

  virtual KL_INT32 CountSelected() const { return static_cast<KL_INT32>(selected_.size()); }
  // 1 and the date for an index below the count, else 0.
  virtual KL_INT32 GetSelected(KL_INT32& year, KL_INT32& month, KL_INT32& day,
                               KL_INT32 index) const;
  virtual KL_INT32 SetSelect(KL_INT32 year, KL_INT32 month, KL_INT32 day);

  // 1 moved, 0 refused at the navigation limits.
  KL_INT32 PrevMonth();
  KL_INT32 NextMonth();
  KL_INT32 GetShownYear() const { return shown_year_; }
  KL_INT32 GetShownMonth() const { return shown_month_; }
  const std::vector<CYWL_DayItem>& GetDayItems() const { return days_; }
  const CKL_WideString& GetCaptionText() const { return caption_text_; }
  const CKL_WideString& GetTodayText() const { return today_text_; }
  KL_INT32 GetHoveredDay() const { return hovered_; }
  // -1 when no day's rectangle holds the point.
  KL_INT32 DayAt(KL_FLOAT x, KL_FLOAT y) const;

 protected:
  IYWL_MonthCalendarDP* Provider() const {
    return static_cast<IYWL_MonthCalendarDP*>(GetDataProvider());
  }
  void ReadDate();
  void BuildDays();
  void Layout();
  void ShowMonth(KL_INT32 year, KL_INT32 month);
  void JumpToToday();
  void SelectDay(KL_INT32 day);
  void FormatCaption();
  const CYWL_DayItem* FindDay(KL_INT32 day) const;
  CKL_RectF DayRect(KL_INT32 day) const;
  void OnMouse(CYWL_MsgMouse* mouse);

  bool date_read_ = false;
  CKL_RectF header_, weekdays_, left_button_, right_button_, grid_, separator_, caption_,
      today_line_, client_;
  CKL_WideString caption_text_;
  CKL_WideString today_text_;
  CKL_CalendarDateTime calculator_;
  std::vector<CYWL_DayItem> days_;
  KL_INT32 shown_year_ = 2011;
  KL_INT32 shown_month_ = 1;
  KL_INT32 today_year_ = 2011;
  KL_INT32 today_month_ = 1;
  KL_INT32 today_day_ = 1;
  KL_INT32 hovered_ = -1;
  KL_INT32 left_state_ = 0;
  KL_INT32 right_state_ = 0;
  KL_INT32 earliest_year_ = 1500;
  KL_INT32 latest_year_ = 2200;
  std::vector<KL_INT32> selected_;
};

#endif  // XFA_WIDGETS_LIBRARY_CYWL_MONTHCALENDAR_H_
