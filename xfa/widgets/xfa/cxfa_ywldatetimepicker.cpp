#include "xfa/widgets/xfa/cxfa_ywldatetimepicker.h"

#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/iywl_themeprovider.h"

// The edit part.

CXFA_YWLDateTimeEdit::CXFA_YWLDateTimeEdit(const CYWL_WidgetProperties& properties,
                                           CXFA_YWLDateTimePicker* picker)
    : CXFA_YWLEdit(properties, picker), picker_(picker) {}

KL_INT32 CXFA_YWLDateTimeEdit::ProcessMessage(CYWL_Note* message) {
  if (message && message->GetClassID() == YWL_CLASSID_MSGMOUSE) {
    auto* mouse = static_cast<CYWL_MsgMouse*>(message);
    if (mouse->command == YWL_MOUSE_LBUTTONDOWN || mouse->command == YWL_MOUSE_RBUTTONDOWN) {
      properties_->states |= YWL_STATE_FOCUSED;
      if (picker_->IsMonthCalendarShown()) {
        picker_->ShowMonthCalendar(false);
        CKL_RectF rect = picker_->GetProperties()->rect;
        picker_->Repaint({0, 0, rect.width, rect.height});
      }
    }
  }
  return CXFA_YWLEdit::ProcessMessage(message);
}

// The calendar.

CXFA_YWLMonthCalendar::CXFA_YWLMonthCalendar(const CYWL_WidgetProperties& properties,
                                             CXFA_YWLDateTimePicker* picker)
    : CYWL_DateTimeCalendar(properties, picker), xfa_picker_(picker) {}

CXFA_YWLMonthCalendar::~CXFA_YWLMonthCalendar() = default;

KL_INT32 CXFA_YWLMonthCalendar::ProcessMessage(CYWL_Note* message) {
  if (message && message->GetClassID() == YWL_CLASSID_MSGMOUSE) {
    auto* mouse = static_cast<CYWL_MsgMouse*>(message);
    KL_FLOAT x = mouse->x, y = mouse->y;
    if (mouse->command == YWL_MOUSE_LBUTTONUP && !YWL_RectContains(left_button_, x, y) &&
        !YWL_RectContains(right_button_, x, y) && !YWL_RectContains(today_line_, x, y)) {
      KL_INT32 day = DayAt(x, y);
      if (day >= 1) {
        SelectDay(day);
        xfa_picker_->ProcessSelChanged(GetShownYear(), GetShownMonth(), day);
        xfa_picker_->ShowMonthCalendar(false);
      }
      return 1;
    }
  }
  return CYWL_DateTimeCalendar::ProcessMessage(message);
}

// The picker.

CXFA_YWLDateTimePicker::CXFA_YWLDateTimePicker(CYWL_Widget* outer)
    : CYWL_DateTimePicker(CYWL_WidgetProperties(), outer) {}

CXFA_YWLDateTimePicker::~CXFA_YWLDateTimePicker() {
  if (xfa_edit_) xfa_edit_->Release();
}

void CXFA_YWLDateTimePicker::CreateMonthCalendar() {
  if (calendar_) return;
  CYWL_WidgetProperties props;
  props.styles = YWL_STYLE_POPUP | YWL_STYLE_BORDER;
  props.states = YWL_STATE_INVISIBLE;
  props.theme = properties_->theme;
  props.data_provider = static_cast<IYWL_MonthCalendarDP*>(&calendar_data_);
  // A child without capture: the widget manager hands it the points that
  // fall on it while it is shown (and skips it while hidden).
  props.parent = this;
  calendar_ = new CXFA_YWLMonthCalendar(props, this);
}

void CXFA_YWLDateTimePicker::CreateEdit() {
  if (xfa_edit_) return;
  CYWL_WidgetProperties props;
  props.styles = 2;
  props.theme = properties_->theme;
  xfa_edit_ = new CXFA_YWLDateTimeEdit(props, this);
}

KL_INT32 CXFA_YWLDateTimePicker::Initialize() {
  if (CYWL_Widget::Initialize() < 0) return -1;
  properties_->styles_ex = YWL_DTP_EDIT_HCENTER;
  CreateMonthCalendar();
  CreateEdit();
  calendar_->Initialize();
  xfa_edit_->Initialize();
  RegisterEventTarget();
  return 0;
}

KL_INT32 CXFA_YWLDateTimePicker::Finalize() {
  if (xfa_edit_) xfa_edit_->Finalize();
  return CYWL_DateTimePickerImpl::Finalize();
}

KL_INT32 CXFA_YWLDateTimePicker::GetEditText(CKL_WideString& text) {
  return xfa_edit_ ? xfa_edit_->GetText(text) : -200;
}

KL_INT32 CXFA_YWLDateTimePicker::SetEditText(const CKL_WideString& text) {
  return xfa_edit_ ? xfa_edit_->SetText(text) : -200;
}

bool CXFA_YWLDateTimePicker::EditReadOnly() const {
  return xfa_edit_ && (xfa_edit_->GetStylesEx() & YWL_EDIT_READONLY);
}

bool CXFA_YWLDateTimePicker::IsButtonShown() {
  if (drop_down_mode_ != 0) return false;
  auto focused = [](CYWL_Widget* w) { return w && (w->GetStates() & YWL_STATE_FOCUSED); };
  return focused(this) || focused(calendar_) || focused(xfa_edit_);
}

KL_INT32 CXFA_YWLDateTimePicker::GetWidgetRect(CKL_RectF& rect, bool autosize) {
  KL_INT32 result = CYWL_Widget::GetWidgetRect(rect, autosize);
  if (IsButtonShown()) rect.width += button_width_;
  return result;
}

void CXFA_YWLDateTimePicker::GetBBox(CKL_RectF& rect) {
  GetWidgetRect(rect, false);
  if (!IsMonthCalendarShown()) return;
  CKL_RectF calendar = calendar_->GetProperties()->rect;
  calendar.left += properties_->rect.left;
  calendar.top += properties_->rect.top;
  rect = YWL_RectUnion(rect, calendar);
}

KL_INT32 CXFA_YWLDateTimePicker::Update() {
  if (IsLocked()) return -1;
  if (!properties_->theme) properties_->theme = ResolveThemeProvider();
  IYWL_ThemeProvider* theme = properties_->theme;
  if (theme && calendar_) calendar_->SetThemeProvider(theme);
  client_rect_ = GetClientRect();
  if (xfa_edit_) {
    if (theme) xfa_edit_->SetThemeProvider(theme);
    CXFA_YWLMargin m;
    if (owner_) owner_->GetUIMargin(m);
    const CKL_RectF& c = client_rect_;
    xfa_edit_->SetWidgetRect(
        {c.left + m.left, c.top + m.top, c.width - m.left - m.right, c.height - m.top - m.bottom});
    KL_UINT32 ex = properties_->styles_ex;
    KL_UINT32 align = 0;
    if (ex & YWL_DTP_EDIT_HCENTER) align |= YWL_EDIT_HALIGN_CENTER;
    if (ex & YWL_DTP_EDIT_HRIGHT) align |= YWL_EDIT_HALIGN_RIGHT;
    if (ex & YWL_DTP_EDIT_JUSTIFIED) align |= YWL_EDIT_JUSTIFIED;
    if (ex & YWL_DTP_EDIT_DISTRIBUTED) align |= YWL_EDIT_DISTRIBUTED;
    if (ex & YWL_DTP_EDIT_VCENTER) align |= YWL_EDIT_VALIGN_CENTER;
    if (ex & YWL_DTP_EDIT_VBOTTOM) align |= YWL_EDIT_VALIGN_BOTTOM;
    xfa_edit_->ModifyStylesEx(align, YWL_EDIT_ALIGN_MASK);
    xfa_edit_->Update();
  }
  if (calendar_) {
    if (!calendar_->GetThemeProvider() && theme) calendar_->SetThemeProvider(theme);
    if (auto* dp = static_cast<IYWL_DateTimePickerDP*>(GetDataProvider()))
      dp->GetToday(this, calendar_data_.year, calendar_data_.month, calendar_data_.day);
    CKL_RectF rect;
    calendar_->GetWidgetRect(rect, true);
    rect.top = properties_->rect.height;
    calendar_->SetWidgetRect(rect);
    calendar_->Update();
  }
  auto* width = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_SCROLLBAR_WIDTH));
  button_width_ = width ? *width : 0;
  return 0;
}

KL_INT32 CXFA_YWLDateTimePicker::HitTest(KL_FLOAT x, KL_FLOAT y) {
  const CKL_RectF& r = properties_->rect;
  if (YWL_RectContains({0, 0, r.width, r.height}, x, y)) return YWL_HIT_EDIT;
  if (IsButtonShown() && YWL_RectContains({0, 0, r.width + button_width_, r.height}, x, y))
    return YWL_HIT_CLIENT;
  if (IsMonthCalendarShown() && YWL_RectContains(calendar_->GetProperties()->rect, x, y))
    return YWL_HIT_CLIENT;
  return YWL_HIT_NONE;
}

KL_INT32 CXFA_YWLDateTimePicker::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  if (!graphics) return -1;
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (theme) {
    graphics->SaveGraphState();
    if (matrix) graphics->ConcatMatrix(matrix);
    if (HasBorder()) DrawBorder(graphics, theme);
    if (HasEdge()) DrawEdge(graphics, theme);
    if (!YWL_RectIsEmpty(button_rect_)) {
      CYWL_ThemeBackground button;
      button.widget = this;
      button.graphics = graphics;
      button.part = 4;
      button.states = static_cast<KL_UINT32>(button_state_);
      button.rect = button_rect_;
      theme->DrawBackground(&button);
    }
    graphics->RestoreGraphState();
  }
  auto draw_part = [&](CYWL_Widget* part) {
    CKL_Matrix m;
    m.Translate(part->GetProperties()->rect.left, part->GetProperties()->rect.top);
    if (matrix) m.Concat(*matrix);
    part->DrawWidget(graphics, &m);
  };
  if (xfa_edit_) draw_part(xfa_edit_);
  if (IsMonthCalendarShown()) draw_part(calendar_);
  return 0;
}

void CXFA_YWLDateTimePicker::ShowMonthCalendar(bool show) {
  if (!owner_ || !calendar_ || show == IsMonthCalendarShown()) return;
  CKL_RectF before = properties_->rect;
  if (show) {
    CKL_RectF size;
    calendar_->GetWidgetRect(size, true);
    CKL_RectF anchor = properties_->rect;
    anchor.width = size.width;
    CKL_RectF popup = size;
    owner_->GetPopupPos(this, size.height, size.height, anchor, popup);
    calendar_->SetWidgetRect(popup);
    if (year_ > 0 && month_ > 0 && day_ > 0) calendar_->SetSelect(year_, month_, day_);
    calendar_->Update();
  }
  calendar_->SetStates(YWL_STATE_INVISIBLE, !show);
  if (show && xfa_edit_) {
    CYWL_MsgSetFocus focus;
    focus.source = xfa_edit_;
    focus.dest = calendar_;
    xfa_edit_->ProcessMessage(&focus);
  }
  CKL_RectF calendar = calendar_->GetProperties()->rect;
  CKL_RectF area = YWL_RectUnion({0, 0, before.width, before.height}, calendar);
  Repaint(YWL_RectInflate(area, 2, 2));
}

void CXFA_YWLDateTimePicker::ProcessSelChanged(KL_INT32 year, KL_INT32 month, KL_INT32 day) {
  year_ = year;
  month_ = month;
  day_ = day;
  if (owner_) owner_->OnDateTimeChanged(this, year, month, day);
}

void CXFA_YWLDateTimePicker::OnXFAFocus(CYWL_Note* message) {
  CKL_RectF previous = button_rect_;
  if (message->dest == this) {
    properties_->states |= YWL_STATE_FOCUSED;
    if (drop_down_mode_ == 0 && xfa_edit_ && !EditReadOnly())
      button_rect_ = {properties_->rect.width, 0, button_width_, properties_->rect.height - 1};
    if (xfa_edit_) {
      CYWL_MsgSetFocus focus;
      focus.source = message->source;
      focus.dest = xfa_edit_;
      xfa_edit_->ProcessMessage(&focus);
    }
  } else if (message->source == this) {
    properties_->states &= ~YWL_STATE_FOCUSED;
    button_rect_ = {};
    if (IsMonthCalendarShown()) ShowMonthCalendar(false);
    if (xfa_edit_ && (xfa_edit_->GetStates() & YWL_STATE_FOCUSED)) {
      CYWL_MsgSetFocus focus;
      focus.source = xfa_edit_;
      focus.dest = message->dest;
      xfa_edit_->ProcessMessage(&focus);
    }
  }
  Repaint(YWL_RectInflate(previous, 2, 2));
}

KL_INT32 CXFA_YWLDateTimePicker::ProcessMessage(CYWL_Note* message) {
  if (!message) return 0;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGSETFOCUS:
      OnXFAFocus(message);
      return 1;
    case YWL_CLASSID_MSGMOUSE: {
      auto* mouse = static_cast<CYWL_MsgMouse*>(message);
      if (mouse->command == YWL_MOUSE_LBUTTONDOWN) {
        if (!YWL_RectContains(button_rect_, mouse->x, mouse->y)) return 0;
        ShowMonthCalendar(!IsMonthCalendarShown());
        return 1;
      }
      if (mouse->command == YWL_MOUSE_LEAVE && IsMonthCalendarShown())
        return calendar_->ProcessMessage(message);
      break;
    }
    case YWL_CLASSID_MSGKEY:
      if (xfa_edit_ && (xfa_edit_->GetStates() & YWL_STATE_FOCUSED))
        return xfa_edit_->ProcessMessage(message);
      break;
    default:
      break;
  }
  return CYWL_DateTimePickerImpl::ProcessMessage(message);
}
