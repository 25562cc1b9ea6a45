#include "xfa/widgets/library/cywl_datetimepicker.h"

#include <cstdio>

#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/iywl_themeprovider.h"

// The edit part.

CYWL_DateTimeEdit::CYWL_DateTimeEdit(const CYWL_WidgetProperties& properties,
                                     CYWL_DateTimePickerImpl* picker)
    : CYWL_EditImpl(properties, picker), picker_(picker) {}

KL_INT32 CYWL_DateTimeEdit::ProcessMessage(CYWL_Note* message) {
  KL_INT32 result = CYWL_EditImpl::ProcessMessage(message);
  if (message && message->GetClassID() == YWL_CLASSID_MSGSETFOCUS) picker_->ProcessMessage(message);
  return result;
}

// The calendar part.

CYWL_DateTimeCalendar::CYWL_DateTimeCalendar(const CYWL_WidgetProperties& properties,
                                             CYWL_DateTimePickerImpl* picker)
    : CYWL_MonthCalendar(properties, picker), picker_(picker) {}

KL_INT32 CYWL_DateTimeCalendar::ProcessMessage(CYWL_Note* message) {
  if (!message) return 0;
  if (message->GetClassID() == YWL_CLASSID_MSGSETFOCUS) return picker_->ProcessMessage(message);
  if (message->GetClassID() != YWL_CLASSID_MSGMOUSE)
    return CYWL_MonthCalendar::ProcessMessage(message);
  auto* mouse = static_cast<CYWL_MsgMouse*>(message);
  KL_FLOAT x = mouse->x, y = mouse->y;
  if (mouse->command == YWL_MOUSE_LBUTTONDOWN) {
    if (YWL_RectContains(left_button_, x, y)) {
      left_state_ = 2;
      PrevMonth();
    } else if (YWL_RectContains(right_button_, x, y)) {
      right_state_ = 2;
      NextMonth();
    } else if (YWL_RectContains(today_line_, x, y) &&
               !(properties_->styles_ex & YWL_MONTHCAL_NOTODAY)) {
      JumpToToday();
    } else {
      return 1;
    }
    Repaint({0, 0, properties_->rect.width, properties_->rect.height});
    return 1;
  }
  if (mouse->command == YWL_MOUSE_LBUTTONUP) {
    if (YWL_RectContains(left_button_, x, y)) {
      left_state_ = 0;
      return 1;
    }
    if (YWL_RectContains(right_button_, x, y)) {
      right_state_ = 0;
      return 1;
    }
    if (YWL_RectContains(today_line_, x, y)) return 1;
    KL_INT32 day = DayAt(x, y);
    if (day >= 1) {
      SelectDay(day);
      picker_->ProcessSelChanged(GetShownYear(), GetShownMonth(), day);
      picker_->ShowMonthCalendar(false);
    }
    return 1;
  }
  return CYWL_MonthCalendar::ProcessMessage(message);
}

// The picker.

CYWL_DateTimePickerImpl::~CYWL_DateTimePickerImpl() {
  if (edit_) edit_->Release();
  if (calendar_) calendar_->Release();
}

KL_INT32 CYWL_DateTimePickerImpl::GetClassName(CKL_WideString& out) const {
  out = u"YWL_DATETIMEPICKER";
  return 0;
}

KL_INT32 CYWL_DateTimePickerImpl::Initialize() {
  if (CYWL_Widget::Initialize() < 0) return -1;
  // Initialised again after a Finalize, the parts are the ones made before.
  if (!calendar_) {
    CYWL_WidgetProperties calendar_props;
    calendar_props.styles = YWL_STYLE_POPUP | YWL_STYLE_BORDER;
    calendar_props.states = YWL_STATE_INVISIBLE;
    calendar_props.theme = properties_->theme;
    calendar_props.data_provider = static_cast<IYWL_MonthCalendarDP*>(&calendar_data_);
    calendar_props.owner = GetOwner();
    calendar_ = new CYWL_DateTimeCalendar(calendar_props, this);
  }
  calendar_->Initialize();
  if (!edit_) {
    CYWL_WidgetProperties edit_props;
    edit_props.styles = 2;
    edit_props.theme = properties_->theme;
    // A child, so the manager draws it and hands it the points over it.
    edit_props.parent = this;
    edit_ = new CYWL_DateTimeEdit(edit_props, this);
  }
  edit_->Initialize();
  RegisterEventTarget();
  return 0;
}

KL_INT32 CYWL_DateTimePickerImpl::Finalize() {
  if (edit_) edit_->Finalize();
  if (calendar_) {
    // An open calendar goes with its picker; initialised again, it starts
    // closed.
    calendar_->SetStates(YWL_STATE_INVISIBLE, true);
    calendar_->Finalize();
  }
  button_pressed_ = false;
  UnregisterEventTarget();
  return CYWL_Widget::Finalize();
}

KL_INT32 CYWL_DateTimePickerImpl::SetThemeProvider(IYWL_ThemeProvider* theme) {
  properties_->theme = theme;
  if (calendar_) calendar_->SetThemeProvider(theme);
  return 0;
}

void CYWL_DateTimePickerImpl::ResetEditAlignment() {
  if (!edit_) return;
  KL_UINT32 ex = properties_->styles_ex;
  KL_UINT32 add = 0;
  if (ex & YWL_DTP_EDIT_HCENTER) add |= YWL_EDIT_HALIGN_CENTER;
  if (ex & YWL_DTP_EDIT_HRIGHT) add |= YWL_EDIT_HALIGN_RIGHT;
  if (ex & YWL_DTP_EDIT_VCENTER) add |= YWL_EDIT_VALIGN_CENTER;
  if (ex & YWL_DTP_EDIT_VBOTTOM) add |= YWL_EDIT_VALIGN_BOTTOM;
  if (ex & YWL_DTP_EDIT_JUSTIFIED) add |= YWL_EDIT_JUSTIFIED;
  if (ex & YWL_DTP_EDIT_DISTRIBUTED) add |= YWL_EDIT_DISTRIBUTED;
  edit_->ModifyStylesEx(add, YWL_EDIT_ALIGN_MASK);
}

KL_INT32 CYWL_DateTimePickerImpl::Update() {
  if (IsLocked()) return -1;
  if (!properties_->theme) properties_->theme = ResolveThemeProvider();
  IYWL_ThemeProvider* theme = properties_->theme;
  if (edit_ && theme) edit_->SetThemeProvider(theme);
  client_rect_ = GetClientRect();
  const CKL_RectF& c = client_rect_;
  button_rect_ = {c.left + c.width - c.height, c.top, c.height, c.height};
  if (edit_) {
    edit_->SetWidgetRect({c.left, c.top, c.width - c.height, c.height});
    ResetEditAlignment();
    edit_->Update();
  }
  if (!calendar_) return 0;
  if (!calendar_->GetThemeProvider() && theme) calendar_->SetThemeProvider(theme);
  if (auto* dp = static_cast<IYWL_DateTimePickerDP*>(GetDataProvider()))
    dp->GetToday(this, calendar_data_.year, calendar_data_.month, calendar_data_.day);
  CKL_RectF rect;
  calendar_->GetWidgetRect(rect, true);
  rect.top += 20;
  calendar_->SetWidgetRect(rect);
  calendar_->Update();
  return 0;
}

KL_INT32 CYWL_DateTimePickerImpl::GetWidgetRect(CKL_RectF& rect, bool autosize) {
  if (!autosize) return CYWL_Widget::GetWidgetRect(rect, false);
  rect = {0, 0, 100, 20};
  InflateByFrame(rect);
  return 0;
}

KL_INT32 CYWL_DateTimePickerImpl::HitTest(KL_FLOAT x, KL_FLOAT y) {
  if (YWL_RectContains(client_rect_, x, y)) return 1;
  if (IsMonthCalendarShown() && YWL_RectContains(calendar_->GetProperties()->rect, x, y)) return 1;
  return 0;
}

KL_INT32 CYWL_DateTimePickerImpl::GetCurSel(KL_INT32& year, KL_INT32& month, KL_INT32& day) {
  year = year_;
  month = month_;
  day = day_;
  return 0;
}

KL_INT32 CYWL_DateTimePickerImpl::SetCurSel(KL_INT32 year, KL_INT32 month, KL_INT32 day) {
  if (year <= 0 || year >= 3000 || month <= 0 || month > 12 || day <= 0 || day >= 32) return -1;
  year_ = year;
  month_ = month;
  day_ = day;
  if (calendar_) calendar_->SetSelect(year, month, day);
  return 0;
}

void CYWL_DateTimePickerImpl::FormatDate(KL_INT32 year, KL_INT32 month, KL_INT32 day,
                                         CKL_WideString& text) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%d-%d-%d", year, month, day);
  std::u16string wide(buffer, buffer + std::char_traits<char>::length(buffer));
  text = CKL_WideString(wide.c_str());
}

void CYWL_DateTimePickerImpl::ProcessSelChanged(KL_INT32 year, KL_INT32 month, KL_INT32 day) {
  year_ = year;
  month_ = month;
  day_ = day;
  if (edit_) {
    CKL_WideString text;
    FormatDate(year, month, day, text);
    edit_->SetText(text);
    edit_->Update();
  }
  CYWL_EvtSelectChanged event;
  event.source = this;
  DispatchEvent(&event);
}

bool CYWL_DateTimePickerImpl::IsMonthCalendarShown() const {
  return calendar_ && calendar_->IsVisible();
}

void CYWL_DateTimePickerImpl::ShowMonthCalendar(bool show) {
  if (!calendar_ || show == IsMonthCalendarShown()) return;
  if (show) {
    CKL_RectF popup;
    calendar_->GetWidgetRect(popup, true);
    CKL_RectF anchor = {0, 0, properties_->rect.width, properties_->rect.height};
    GetPopupPos(0, popup.height, anchor, popup);
    calendar_->SetWidgetRect(popup);
    calendar_->Update();
    if (!calendar_->GetOwner()) calendar_->SetOwner(FindTopLevel());
  }
  ShowPopup(calendar_, show);
}

KL_INT32 CYWL_DateTimePickerImpl::ProcessMessage(CYWL_Note* message) {
  if (!message) return 0;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGMOUSE: {
      auto* mouse = static_cast<CYWL_MsgMouse*>(message);
      bool on_button = YWL_RectContains(button_rect_, mouse->x, mouse->y);
      switch (mouse->command) {
        case YWL_MOUSE_LBUTTONDOWN:
          if (!on_button) break;
          if (IsMonthCalendarShown()) {
            ShowMonthCalendar(false);
          } else {
            ShowMonthCalendar(true);
            button_pressed_ = true;
            Repaint(button_rect_);
          }
          break;
        case YWL_MOUSE_LBUTTONUP:
          button_pressed_ = false;
          button_state_ = on_button ? 1 : 0;
          Repaint(button_rect_);
          break;
        case YWL_MOUSE_MOVE:
          if (!on_button) button_state_ = 0;
          Repaint(button_rect_);
          break;
        case YWL_MOUSE_LEAVE:
          button_state_ = 0;
          Repaint(button_rect_);
          break;
        default:
          return CYWL_Widget::ProcessMessage(message);
      }
      return 1;
    }
    case YWL_CLASSID_MSGSETFOCUS:
      if (message->dest == this) properties_->states |= YWL_STATE_FOCUSED;
      if (message->source == this) properties_->states &= ~YWL_STATE_FOCUSED;
      if (message->source == calendar_ && IsMonthCalendarShown()) ShowMonthCalendar(false);
      Repaint(client_rect_);
      return 1;
    default:
      return CYWL_Widget::ProcessMessage(message);
  }
}

KL_INT32 CYWL_DateTimePickerImpl::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (!graphics || !theme) return -1;
  graphics->SaveGraphState();
  if (matrix) graphics->ConcatMatrix(matrix);
  if (HasBorder()) DrawBorder(graphics, theme);
  if (HasEdge()) DrawEdge(graphics, theme);
  if (!YWL_RectIsEmpty(client_rect_)) {
    CYWL_ThemeBackground button;
    button.widget = this;
    button.graphics = graphics;
    button.part = 4;
    button.states = static_cast<KL_UINT32>(button_state_);
    button.rect = button_rect_;
    theme->DrawBackground(&button);
  }
  graphics->RestoreGraphState();
  return 0;
}

// The picker with its own today record.

CYWL_DateTimePicker::CYWL_DateTimePicker(const CYWL_WidgetProperties& properties,
                                         CYWL_Widget* outer)
    : CYWL_DateTimePickerImpl(properties, outer) {
  SetDataProvider(static_cast<IYWL_DateTimePickerDP*>(&today_));
}

KL_INT32 CYWL_DateTimePicker::SetToday(KL_INT32 year, KL_INT32 month, KL_INT32 day) {
  return today_.SetToday(this, year, month, day);
}

KL_INT32 CYWL_DateTimePicker::GetEditText(CKL_WideString& text) {
  if (!edit_) return -200;
  return edit_->GetText(text);
}

KL_INT32 CYWL_DateTimePicker::SetEditText(const CKL_WideString& text) {
  if (!edit_) return -200;
  return edit_->SetText(text);
}
