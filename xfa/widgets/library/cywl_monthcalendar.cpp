#include "xfa/widgets/library/cywl_monthcalendar.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "xfa/foundation/dates/kl_calendar.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/iywl_themeprovider.h"

namespace {

const char16_t* const kMonthNames[] = {u"January",   u"February", u"March",    u"April",
                                       u"May",       u"June",     u"July",     u"August",
                                       u"September", u"October",  u"November", u"December"};
const char16_t* const kWeekdayNames[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};

CKL_WideString Widen(const char* text) {
  std::u16string wide(text, text + std::char_traits<char>::length(text));
  return CKL_WideString(wide.c_str(), static_cast<int>(wide.size()));
}

}  // namespace

KL_INT32 CYWL_MonthCalendar::GetClassName(CKL_WideString& out) const {
  out = u"YWL_MONTHCALENDAR";
  return 0;
}

KL_INT32 CYWL_MonthCalendar::GetWidgetRect(CKL_RectF& rect, bool autosize) {
  if (!autosize) return CYWL_Widget::GetWidgetRect(rect, false);
  rect = {0, 0, 200, 160};
  InflateByFrame(rect);
  return 0;
}

KL_INT32 CYWL_MonthCalendar::Update() {
  if (IsLocked()) return -1;
  if (!properties_->theme) properties_->theme = ResolveThemeProvider();
  ReadDate();
  BuildDays();
  Layout();
  return 0;
}

void CYWL_MonthCalendar::ReadDate() {
  if (date_read_) return;
  date_read_ = true;
  if (IYWL_MonthCalendarDP* provider = Provider()) {
    today_year_ = provider->GetCurYear(this);
    today_month_ = provider->GetCurMonth(this);
    today_day_ = provider->GetCurDay(this);
  } else {
    today_year_ = today_month_ = today_day_ = 1;
  }
  shown_year_ = today_year_;
  shown_month_ = today_month_;
  char text[64];
  std::snprintf(text, sizeof(text), "Today, %d/%d/%d", today_day_, today_month_, today_year_);
  today_text_ = Widen(text);
  FormatCaption();
  earliest_year_ = 1500;
  latest_year_ = 2200;
}

void CYWL_MonthCalendar::FormatCaption() {
  if (shown_month_ < 1 || shown_month_ > 12) {
    caption_text_.Empty();
    return;
  }
  CKL_WideString name(kMonthNames[shown_month_ - 1]);
  char year[16];
  std::snprintf(year, sizeof(year), ", %d", shown_year_);
  caption_text_ = name;
  caption_text_ += Widen(year);
}

void CYWL_MonthCalendar::BuildDays() {
  days_.clear();
  calculator_.Set(shown_year_, static_cast<KL_UINT8>(shown_month_), 1, 0, 0, 0, 0);
  KL_INT32 weekday = calculator_.GetDayOfWeek();
  KL_INT32 count = KL_GetDaysInMonth(shown_year_, shown_month_);
  bool today_month = shown_year_ == today_year_ && shown_month_ == today_month_;
  for (KL_INT32 day = 1; day <= count; ++day, weekday = (weekday + 1) % 7) {
    CYWL_DayItem item;
    item.day = day;
    item.weekday = weekday;
    if (today_month && day == today_day_) item.flags |= YWL_DAY_TODAY;
    if (std::find(selected_.begin(), selected_.end(), day) != selected_.end())
      item.flags |= YWL_DAY_SELECTED;
    char text[16];
    std::snprintf(text, sizeof(text), "%d", day);
    item.text = Widen(text);
    days_.push_back(std::move(item));
  }
}

void CYWL_MonthCalendar::Layout() {
  client_ = GetClientRect();
  KL_FLOAT cx = client_.left, cy = client_.top;
  header_ = {cx, cy, 200, 30};
  weekdays_ = {cx, cy + 30, 196, 16};
  left_button_ = {cx + 5, cy + 7, 18, 16};
  right_button_ = {cx + 177, cy + 7, 18, 16};
  grid_ = {cx, cy + 46, 196, 96};
  separator_ = {cx + 5, cy + 42, 186, 1};
  caption_ = {cx + 50, cy + 5, 100, 20};
  today_line_ = {cx + 28, cy + 142, 200, 16};
  KL_INT32 row = 0;
  for (CYWL_DayItem& item : days_) {
    item.rect = {cx + 28.0f * item.weekday, cy + 46 + 16.0f * row, 28, 16};
    if (item.weekday == 6) ++row;
  }
}

const CYWL_DayItem* CYWL_MonthCalendar::FindDay(KL_INT32 day) const {
  if (day < 1 || day > static_cast<KL_INT32>(days_.size())) return nullptr;
  return &days_[day - 1];
}

CKL_RectF CYWL_MonthCalendar::DayRect(KL_INT32 day) const {
  const CYWL_DayItem* item = FindDay(day);
  return item ? item->rect : CKL_RectF{};
}

KL_INT32 CYWL_MonthCalendar::DayAt(KL_FLOAT x, KL_FLOAT y) const {
  for (const CYWL_DayItem& item : days_) {
    if (YWL_RectContains(item.rect, x, y)) return item.day;
  }
  return -1;
}

void CYWL_MonthCalendar::ShowMonth(KL_INT32 year, KL_INT32 month) {
  shown_year_ = year;
  shown_month_ = month;
  hovered_ = -1;
  BuildDays();
  Layout();
  FormatCaption();
}

KL_INT32 CYWL_MonthCalendar::PrevMonth() {
  if (shown_year_ <= earliest_year_) return 0;
  if (shown_month_ == 1)
    ShowMonth(shown_year_ - 1, 12);
  else
    ShowMonth(shown_year_, shown_month_ - 1);
  return 1;
}

KL_INT32 CYWL_MonthCalendar::NextMonth() {
  if (shown_year_ >= latest_year_) return 0;
  if (shown_month_ == 12)
    ShowMonth(shown_year_ + 1, 1);
  else
    ShowMonth(shown_year_, shown_month_ + 1);
  return 1;
}

void CYWL_MonthCalendar::JumpToToday() {
  if (shown_year_ != today_year_ || shown_month_ != today_month_)
    ShowMonth(today_year_, today_month_);
  SelectDay(today_day_);
}

void CYWL_MonthCalendar::SelectDay(KL_INT32 day) {
  if (properties_->styles_ex & YWL_MONTHCAL_NOSELECT) return;
  if (std::find(selected_.begin(), selected_.end(), day) != selected_.end()) return;
  for (CYWL_DayItem& item : days_) item.flags &= ~YWL_DAY_SELECTED;
  selected_.clear();
  if (day >= 1 && day <= static_cast<KL_INT32>(days_.size()))
    days_[day - 1].flags |= YWL_DAY_SELECTED;
  selected_.push_back(day);
}

KL_INT32 CYWL_MonthCalendar::GetSelected(KL_INT32& year, KL_INT32& month, KL_INT32& day,
                                         KL_INT32 index) const {
  if (index < 0 || index >= CountSelected()) return 0;
  year = shown_year_;
  month = shown_month_;
  day = selected_[index];
  return 1;
}

KL_INT32 CYWL_MonthCalendar::SetSelect(KL_INT32 year, KL_INT32 month, KL_INT32 day) {
  ShowMonth(year, month);
  SelectDay(day);
  return 0;
}

void CYWL_MonthCalendar::OnMouse(CYWL_MsgMouse* mouse) {
  KL_FLOAT x = mouse->x, y = mouse->y;
  KL_UINT32 styles_ex = properties_->styles_ex;
  switch (mouse->command) {
    case YWL_MOUSE_LBUTTONDOWN:
      if (YWL_RectContains(left_button_, x, y)) {
        left_state_ = 2;
        PrevMonth();
        Repaint(left_button_);
      } else if (YWL_RectContains(right_button_, x, y)) {
        right_state_ = 2;
        NextMonth();
        Repaint(right_button_);
      } else if (YWL_RectContains(today_line_, x, y)) {
        if (!(styles_ex & YWL_MONTHCAL_NOTODAY)) {
          JumpToToday();
          Repaint(client_);
        }
      } else if (!(styles_ex & YWL_MONTHCAL_NOSELECT) && !selected_.empty()) {
        KL_INT32 old_day = selected_.front();
        KL_INT32 new_day = DayAt(x, y);
        if (new_day != -1 && new_day != old_day) {
          SelectDay(new_day);
          CYWL_EvtDateSelected event;
          event.source = this;
          event.year = shown_year_;
          event.month = shown_month_;
          event.day = new_day;
          DispatchEvent(&event);
          Repaint(YWL_RectUnion(DayRect(old_day), DayRect(new_day)));
        }
      }
      break;
    case YWL_MOUSE_LBUTTONUP:
      if (YWL_RectContains(left_button_, x, y)) {
        left_state_ = 0;
        Repaint(client_);
      } else if (YWL_RectContains(right_button_, x, y)) {
        right_state_ = 0;
        Repaint(client_);
      } else {
        KL_INT32 day = DayAt(x, y);
        if (day != -1) SelectDay(day);
      }
      break;
    case YWL_MOUSE_MOVE: {
      if (styles_ex & YWL_MONTHCAL_NOSELECT) break;
      KL_INT32 day = YWL_RectContains(grid_, x, y) ? DayAt(x, y) : -1;
      if (day != hovered_) {
        CKL_RectF old_rect = DayRect(hovered_);
        hovered_ = day;
        Repaint(YWL_RectUnion(old_rect, DayRect(day)));
      }
      break;
    }
    case YWL_MOUSE_LEAVE:
      if (hovered_ != -1) {
        CKL_RectF rect = DayRect(hovered_);
        hovered_ = -1;
        Repaint(rect);
      }
      break;
    default:
      break;
  }
}

KL_INT32 CYWL_MonthCalendar::ProcessMessage(CYWL_Note* message) {
  if (!message) return 0;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGMOUSE:
      OnMouse(static_cast<CYWL_MsgMouse*>(message));
      return 1;
    case YWL_CLASSID_MSGSETFOCUS:
      if (message->dest == this) properties_->states |= YWL_STATE_FOCUSED;
      if (message->source == this) properties_->states &= ~YWL_STATE_FOCUSED;
      Repaint(client_);
      return 1;
    case YWL_CLASSID_MSGKEY:
      return 1;
    default:
      return CYWL_Widget::ProcessMessage(message);
  }
}

KL_INT32 CYWL_MonthCalendar::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (!graphics || !theme) return -1;
  graphics->SaveGraphState();
  if (matrix) graphics->ConcatMatrix(matrix);
  if (HasBorder()) DrawBorder(graphics, theme);
  if (HasEdge()) DrawEdge(graphics, theme);
  KL_UINT32 styles_ex = properties_->styles_ex;
  auto background = [&](KL_INT32 part, const CKL_RectF& rect, KL_UINT32 states) {
    CYWL_ThemeBackground params;
    params.widget = this;
    params.graphics = graphics;
    params.part = part;
    params.states = states;
    params.rect = rect;
    theme->DrawBackground(&params);
  };
  auto text = [&](KL_INT32 part, const CKL_RectF& rect, const CKL_WideString& value,
                  KL_UINT32 states, KL_INT32 alignment) {
    CYWL_ThemeText params;
    params.widget = this;
    params.graphics = graphics;
    params.part = part;
    params.states = states;
    params.rect = rect;
    params.text = value;
    params.text_styles = YWL_TEXTSTYLE_SINGLELINE;
    params.alignment = alignment;
    theme->DrawText(&params);
  };
  bool frame_today = !(styles_ex & YWL_MONTHCAL_NOTODAYCIRCLE);
  background(3, client_, 0);
  background(14, header_, 0);
  background(4, left_button_, static_cast<KL_UINT32>(left_state_));
  background(5, right_button_, static_cast<KL_UINT32>(right_state_));
  background(6, separator_, 0);
  for (const CYWL_DayItem& item : days_) {
    KL_UINT32 states = 0;
    if (item.flags & YWL_DAY_SELECTED)
      states = (item.flags & YWL_DAY_TODAY) && frame_today ? 0x90 : 0x10;
    else if (item.day == hovered_)
      states = 4;
    else if (item.flags & YWL_DAY_TODAY)
      states = 0x80;
    background(10, item.rect, states);
  }
  if (frame_today && shown_year_ == today_year_ && shown_month_ == today_month_)
    background(9, DayRect(today_day_), 0);
  text(9, caption_, caption_text_, 0, 5);
  for (KL_INT32 column = 0; column < 7; ++column)
    text(12, {weekdays_.left + 28.0f * column, weekdays_.top, 28, 12},
         CKL_WideString(kWeekdayNames[column]), 0, 5);
  for (const CYWL_DayItem& item : days_)
    text(10, item.rect, item.text, item.flags | (item.day == hovered_ ? 4u : 0u), 5);
  text(11, {}, CKL_WideString(), 0, 5);
  if (!(styles_ex & YWL_MONTHCAL_NOTODAY)) text(13, today_line_, today_text_, 0, 4);
  graphics->RestoreGraphState();
  return 0;
}
