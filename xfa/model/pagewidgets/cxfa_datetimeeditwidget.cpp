#include "xfa/model/pagewidgets/cxfa_datetimeeditwidget.h"

#include <ctime>
#include <new>
#include <string>

#include "base/ckl_matrix.h"
#include "platform/system/clock.h"
#include "xfa/formcalc/picture/cxfa_date.h"
#include "xfa/formcalc/picture/cxfa_datetimeformatter.h"
#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/widgets/xfa/cxfa_ywldatetimepicker.h"

namespace xfa_datetimeeditwidget {

uint32_t EnumOf(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0xFFFFFFFFu;
}

uint32_t ElementOf(const char16_t* name) {
  const XFA_ElementInfo* info = XFA_GetElementByName(name);
  return info ? info->element : 0xFFFFFFFFu;
}

// Today in the clock's zone (its standard time).
void Today(KL_INT32& year, KL_INT32& month, KL_INT32& day) {
  plat::Clock& clock = plat::CurrentClock();
  const int64_t utc_ms = clock.UtcNowMs();
  std::time_t seconds = static_cast<std::time_t>(utc_ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  seconds -= static_cast<std::time_t>(clock.ZoneRecord(utc.tm_year + 1900).bias) * 60;
  std::tm local{};
  gmtime_r(&seconds, &local);
  year = local.tm_year + 1900;
  month = local.tm_mon + 1;
  day = local.tm_mday;
}

// The picker's mode by the kind of the value's content: 1 for a time, 0
// for a date or without a value, 2 for any other kind.
KL_INT32 ModeOf(CXFA_WidgetData* data) {
  CXFA_Node* value = data->GetNode()->GetChildByElement(0, ElementOf(u"value"), false);
  if (!value) return 0;
  CXFA_Node* content = value->GetFirstChild();
  if (!content) return 0;
  const uint32_t element = content->GetElement();
  if (element == ElementOf(u"time")) return 1;
  if (element == ElementOf(u"date")) return 0;
  return 2;
}

}  // namespace xfa_datetimeeditwidget

namespace xdtw = xfa_datetimeeditwidget;

CXFA_YWLDateTimePicker* CXFA_DateTimeEditWidget::GetPicker() const {
  return static_cast<CXFA_YWLDateTimePicker*>(hosted_);
}

CXFA_YWLEdit* CXFA_DateTimeEditWidget::GetEdit() {
  return hosted_ ? GetPicker()->GetEditPart() : nullptr;
}

int32_t CXFA_DateTimeEditWidget::LoadWidget() {
  if (!widget_data_) return 0;
  if (hosted_) return CXFA_FieldWidget::LoadWidget();
  auto* picker = new (std::nothrow) CXFA_YWLDateTimePicker();
  if (!picker) return 0;
  hosted_ = picker;
  picker->Initialize();
  SetHostedWidget(picker);
  picker->SetOwner(this);
  if (CXFA_YWLEdit* edit = picker->GetEditPart()) edit->SetOwner(this);
  picker->LockUpdate();
  const CKL_WideString text = FormattedValue(kXFAValueDisplay);
  picker->SetEditText(text);
  const KL_INT32 mode = xdtw::ModeOf(widget_data_);
  picker->SetDropDownMode(mode);
  if (mode == 0) {
    const CXFA_LocaleValue& value = widget_data_->GetValueCache();
    if (!text.IsEmpty() && value.IsValid()) {
      const CXFA_Date date = value.GetDate();
      if (date.IsValid()) picker->SetCurSel(date.year, date.month, date.day);
    }
    KL_INT32 year = 0, month = 0, day = 0;
    xdtw::Today(year, month, day);
    picker->SetToday(year, month, day);
  }
  UpdateWidgetProperty();
  picker->UnlockUpdate();
  return CXFA_FieldWidget::LoadWidget();
}

int32_t CXFA_DateTimeEditWidget::PerformLayout() { return CXFA_FieldWidget::PerformLayout(); }

void CXFA_DateTimeEditWidget::UpdateWidgetProperty() {
  CXFA_YWLDateTimePicker* picker = GetPicker();
  if (!picker || !widget_data_) return;
  uint32_t picker_styles = 0;
  if (CXFA_Node* para = widget_data_->GetPara(false)) {
    CXFA_ParaData data(para);
    const uint32_t h = data.GetHAlign();
    if (h == xdtw::EnumOf(u"right"))
      picker_styles |= YWL_DTP_EDIT_HRIGHT;
    else if (h == xdtw::EnumOf(u"center"))
      picker_styles |= YWL_DTP_EDIT_HCENTER;
    else if (h == xdtw::EnumOf(u"justify"))
      picker_styles |= YWL_DTP_EDIT_JUSTIFIED;
    const uint32_t v = data.GetVAlign();
    if (v == xdtw::EnumOf(u"bottom"))
      picker_styles |= YWL_DTP_EDIT_VBOTTOM;
    else if (v == xdtw::EnumOf(u"middle"))
      picker_styles |= YWL_DTP_EDIT_VCENTER;
  }
  picker->ModifyStylesEx(picker_styles, 0xFFFFFFFFu);
  CXFA_YWLEdit* edit = picker->GetEditPart();
  if (!edit) return;
  uint32_t styles = 0;
  const int32_t cells = widget_data_->GetNumberOfCells();
  if (cells > 0) {
    edit->SetLimit(cells);
    styles |= YWL_EDIT_COMB;
  }
  if (!IsOpen()) styles |= YWL_EDIT_READONLY;
  if (widget_data_->GetHorizontalScrollPolicy() != xdtw::EnumOf(u"off"))
    styles |= YWL_EDIT_AUTOHSCROLL;
  edit->ModifyStylesEx(styles, 0xFFFFFFFFu);
}

int32_t CXFA_DateTimeEditWidget::UpdateFromData() {
  CXFA_YWLDateTimePicker* picker = GetPicker();
  if (!picker || !widget_data_) return 0;
  const CKL_WideString text = FormattedValue(IsFocused() ? kXFAValueEdit : kXFAValueDisplay);
  picker->SetEditText(text);
  if (IsFocused() && !picker->IsMonthCalendarShown() && !text.IsEmpty()) {
    const CXFA_LocaleValue& value = widget_data_->GetValueCache();
    if (value.IsValid()) {
      const CXFA_Date date = value.GetDate();
      if (date.IsValid()) picker->SetCurSel(date.year, date.month, date.day);
    }
  }
  picker->Update();
  return 1;
}

int32_t CXFA_DateTimeEditWidget::GetBBox(CKL_RectF& rect, uint32_t status, int32_t focus_only) {
  if (focus_only) return 0;
  return CXFA_FieldWidget::GetBBox(rect, status, focus_only);
}

int32_t CXFA_DateTimeEditWidget::PtInActiveRect(float x, float y) {
  CXFA_YWLDateTimePicker* picker = GetPicker();
  if (!picker) return 0;
  CKL_RectF box;
  picker->GetBBox(box);
  return YWL_RectContains(box, x, y) ? 1 : 0;
}

KL_INT32 CXFA_DateTimeEditWidget::GetPopupPos(CYWL_Widget*, KL_FLOAT min_height,
                                              KL_FLOAT max_height, const CKL_RectF& anchor,
                                              CKL_RectF& popup) {
  CKL_Matrix matrix;
  GetRotateMatrix(matrix);
  CKL_RectF mapped = anchor;
  matrix.TransformRect(mapped);
  CXFA_FormDocument* document = GetDocument();
  if (IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr)
    host->GetPopupPos(this, min_height, max_height, mapped, popup);
  return 1;
}

void CXFA_DateTimeEditWidget::OnDateTimeChanged(CYWL_Widget*, KL_INT32 year, KL_INT32 month,
                                                KL_INT32 day) {
  CXFA_YWLDateTimePicker* picker = GetPicker();
  if (!picker || !widget_data_) return;
  std::u16string picture;
  widget_data_->GetPictureContent(picture, kXFAValueEdit);
  const CXFA_Date date(year, month, day);
  const std::u16string text =
      CXFA_DateTimeFormatter::FormatDate(date, picture, widget_data_->GetLocale());
  if (CXFA_YWLEdit* edit = picker->GetEditPart()) {
    edit->SetText(CKL_WideString(text.c_str()));
    edit->Update();
  }
  // Dropping the focus commits the picked date.
  CXFA_FormDocument* document = GetDocument();
  if (IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr)
    host->SetFocusWidget(document, nullptr);
  CXFA_EventParam param;
  param.type = XFA_EVENT_Change;
  param.target = widget_data_;
  widget_data_->GetFormattedValue(param.new_text, kXFAValueRaw);
  widget_data_->ProcessEvent(XFA_GetEventActivity(XFA_EVENT_Change), &param);
}
