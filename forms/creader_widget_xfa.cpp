// The widget's binding to the XFA form of documents whose XFA kind is 2:
// the bound node, the XFA events run before the PDF actions, and the
// mirroring of values, defaults and options between the two fields.
#include <algorithm>

#include "annot/actions/creader_fieldeventdata.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_pageview.h"
#include "forms/creader_widget.h"
#include "forms/ireader_formsservice.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgethandler.h"

namespace creader_widget_xfa_detail {

// XFA event codes of the click and change events, which radio buttons also
// raise on their exclusion group.
constexpr int32_t kXFAEventClick = 0;
constexpr int32_t kXFAEventChange = 1;

bool IsGroupEvent(int32_t code) { return code == kXFAEventClick || code == kXFAEventChange; }

// The event record of the XFA side from the form filler's record. The new
// text is the value with the selection replaced by the change; a selection
// outside the value is clamped to it.
CXFA_EventParam MakeEventParam(int32_t code, const CReader_FieldEventData& data) {
  CXFA_EventParam param;
  param.type = code;
  param.change = data.change;
  param.sel_start = data.selStart;
  param.sel_end = data.selEnd;
  param.previous_text = data.value;
  param.commit_key = data.commitKey;
  if (data.modifier) param.flags |= kXFAEventFlagModifier;
  if (data.shift) param.flags |= kXFAEventFlagShift;
  if (data.keyDown) param.flags |= kXFAEventFlagKeyDown;
  if (data.willCommit) param.flags |= kXFAEventFlagWillCommit;
  const int length = data.value.GetLength();
  const int start = std::clamp(std::min(data.selStart, data.selEnd), 0, length);
  const int end = std::clamp(std::max(data.selStart, data.selEnd), 0, length);
  param.new_text = data.value.Left(start);
  param.new_text += data.change;
  param.new_text += data.value.Mid(end);
  return param;
}

// The XFA widget's value as a text of the given form (display or raw).
CKL_WideString FormattedValue(CXFA_WidgetData* data, int32_t form) {
  CKL_WideString text;
  data->GetFormattedValue(text, form);
  return text;
}

// Calls select with each item the XFA widget has selected that is one of
// the field's options, after clearing the field's selection.
template <typename Select>
void SelectXFAItems(CXFA_WidgetData* data, CPDF_Field* field, Select select) {
  field->ClearSelection(false);
  const int32_t options = field->CountOptions();
  const int32_t selected = data->CountSelectedItems();
  for (int32_t n = 0; n < selected; ++n) {
    const int32_t index = data->GetSelectedItem(n);
    if (index >= 0 && index < options) select(index);
  }
}

}  // namespace creader_widget_xfa_detail

using namespace creader_widget_xfa_detail;

int32_t Reader_MapWidgetEventToXFAEvent(int32_t widget_event) {
  switch (widget_event) {
    case kWidgetEventClick:
      return 0;
    case kWidgetEventFull:
      return 6;
    case kWidgetEventPreOpen:
      return 20;
    case kWidgetEventPostOpen:
      return 14;
    default:
      return kXFAEventNone;
  }
}

int32_t Reader_MapTriggerToXFAEvent(int32_t trigger, bool commit) {
  switch (trigger) {
    case 0:
      return 10;
    case 1:
      return 11;
    case 2:
      return 9;
    case 3:
      return 12;
    case 4:
      return 4;
    case 5:
      return 5;
    case 12:
      return commit ? kXFAEventNone : 1;
    case 14:
      return 29;
    default:
      return kXFAEventNone;
  }
}

CXFA_FormDocument* CReader_Widget::GetXFAFormDocument() const {
  if (!document_ || document_->GetXFAKind() != 2) return nullptr;
  return document_->GetXFAFormDocument();
}

CXFA_Node* CReader_Widget::GetXFANode() {
  if (xfa_node_) return xfa_node_;
  CXFA_FormDocument* xfa = GetXFAFormDocument();
  if (!xfa) return nullptr;
  CKL_WideString name;
  if (GetFieldType() == kWidgetTypeRadioButton) name = GetAnnotName();
  if (name.IsEmpty()) name = GetFullName();
  if (name.IsEmpty()) return nullptr;
  xfa_node_ = xfa->GetNodeByName(name);
  return xfa_node_;
}

CXFA_Node* CReader_Widget::GetXFAGroupNode() {
  CXFA_FormDocument* xfa = GetXFAFormDocument();
  const CKL_WideString name = GetFullName();
  return xfa && !name.IsEmpty() ? xfa->GetNodeByName(name) : nullptr;
}

CXFA_WidgetHandler* CReader_Widget::GetXFAWidgetHandler() {
  if (xfa_handler_) return xfa_handler_;
  CXFA_FormDocument* xfa = GetXFAFormDocument();
  if (xfa) xfa_handler_ = xfa->GetWidgetHandler();
  return xfa_handler_;
}

CXFA_WidgetData* CReader_Widget::GetXFAWidgetData() const {
  // The caches fill on first use; reading through a const widget may fill
  // them.
  auto* self = const_cast<CReader_Widget*>(this);
  CXFA_Node* node = self->GetXFANode();
  CXFA_WidgetHandler* handler = node ? self->GetXFAWidgetHandler() : nullptr;
  return handler ? handler->GetWidgetData(node) : nullptr;
}

bool CReader_Widget::HasXFAEvent(int32_t widget_event) {
  CXFA_Node* node = GetXFANode();
  CXFA_WidgetHandler* handler = node ? GetXFAWidgetHandler() : nullptr;
  if (!handler) return false;
  const int32_t code = Reader_MapWidgetEventToXFAEvent(widget_event);
  if (GetFieldType() == kWidgetTypeRadioButton && IsGroupEvent(code)) {
    CXFA_Node* group = GetXFAGroupNode();
    CXFA_WidgetData* group_data = group ? handler->GetWidgetData(group) : nullptr;
    if (group_data && handler->HasEvent(group_data, code)) return true;
  }
  CXFA_WidgetData* data = handler->GetWidgetData(node);
  return data && handler->HasEvent(data, code);
}

bool CReader_Widget::HasTriggerAction(int32_t trigger) {
  CXFA_Node* node = GetXFANode();
  CXFA_WidgetHandler* handler = node ? GetXFAWidgetHandler() : nullptr;
  if (handler) {
    const int32_t code = Reader_MapTriggerToXFAEvent(trigger, false);
    if (GetFieldType() == kWidgetTypeRadioButton && IsGroupEvent(code)) {
      CXFA_Node* group = GetXFAGroupNode();
      CXFA_WidgetData* group_data = group ? handler->GetWidgetData(group) : nullptr;
      if (group_data && handler->HasEvent(group_data, code)) return true;
    }
    CXFA_WidgetData* data = handler->GetWidgetData(node);
    if (data && handler->HasEvent(data, code)) return true;
  }
  return GetAAction(trigger).GetDict() != nullptr;
}

int32_t CReader_Widget::OnTrigger(int32_t trigger, CReader_FieldEventData* data,
                                  CReader_PageView* page_view) {
  CReader_FieldEventData empty;
  CReader_FieldEventData& record = data ? *data : empty;
  if (CXFA_Node* node = GetXFANode()) {
    const int32_t code = Reader_MapTriggerToXFAEvent(trigger, record.willCommit != 0);
    CXFA_WidgetHandler* handler = GetXFAWidgetHandler();
    if (code != kXFAEventNone && handler) {
      int32_t result = 0;
      if (CXFA_WidgetData* widget_data = handler->GetWidgetData(node)) {
        CXFA_EventParam param = MakeEventParam(code, record);
        result = handler->RunEvent(widget_data, &param);
      }
      if (CXFA_FormDocument* xfa = GetXFAFormDocument()) xfa->Refresh();
      if (result == 1) return 1;
    }
  }
  const CPDF_Action action = GetAAction(trigger);
  if (!action.GetDict() || action.GetType() == CPDF_Action::kUnknown) return 0;
  CReader_App* app = forms_service_ ? forms_service_->GetApp() : Reader_GetApp();
  IReader_ActionHandler* runner = app ? app->GetActionHandler() : nullptr;
  if (!runner) return 0;
  CReader_DocView* view = page_view ? page_view->GetDocView() : nullptr;
  return runner->DoFieldAction(action, trigger, document_, view, GetFormField(), &record);
}

int32_t CReader_Widget::OnXFAEvent(int32_t widget_event, CReader_FieldEventData* data,
                                   CReader_PageView* /*page_view*/) {
  CXFA_Node* node = GetXFANode();
  const int32_t code = Reader_MapWidgetEventToXFAEvent(widget_event);
  if (!node || code == kXFAEventNone) return 0;
  CXFA_WidgetHandler* handler = GetXFAWidgetHandler();
  if (!handler) return 0;
  CReader_FieldEventData empty;
  const CReader_FieldEventData& record = data ? *data : empty;
  if (GetFieldType() == kWidgetTypeRadioButton && IsGroupEvent(code)) {
    CXFA_Node* group = GetXFAGroupNode();
    if (CXFA_WidgetData* group_data = group ? handler->GetWidgetData(group) : nullptr) {
      CXFA_EventParam param = MakeEventParam(code, record);
      handler->RunEvent(group_data, &param);
    }
  }
  CXFA_WidgetData* widget_data = handler->GetWidgetData(node);
  if (!widget_data) return 0;
  CXFA_EventParam param = MakeEventParam(code, record);
  return handler->RunEvent(widget_data, &param) == 1 ? 1 : 0;
}

void CReader_Widget::SyncToXFA(bool notify) {
  CXFA_WidgetData* data = GetXFAWidgetData();
  CPDF_FormControl* control = GetFormControl();
  CPDF_Field* field = control ? control->GetField() : nullptr;
  if (!data || !field) return;
  switch (GetFieldType()) {
    case kWidgetTypeComboBox:
    case kWidgetTypeListBox: {
      data->ClearAllSelections();
      const int32_t items = data->CountChoiceListItems();
      const int32_t selected = field->CountSelectedItems();
      for (int32_t n = 0; n < selected; ++n) {
        const int32_t index = field->GetSelectedIndex(n);
        if (index >= 0 && index < items) data->SetItemState(index, true, false);
      }
      if (GetFieldType() == kWidgetTypeComboBox) data->SetValueText(field->GetValue(), false, -1);
      break;
    }
    case kWidgetTypeTextField:
      data->SetValueText(field->GetValue(), false, -1);
      break;
    case kWidgetTypeCheckBox:
    case kWidgetTypeRadioButton:
      data->SetCheckState(control->IsChecked() ? 0 : 1, false);
      break;
    default:
      return;
  }
  if (notify) data->NotifyValueChanged();
}

void CReader_Widget::SyncFromXFA() {
  CXFA_WidgetData* data = GetXFAWidgetData();
  CPDF_Field* field = GetFormField();
  if (!data || !field) return;
  const int32_t type = GetFieldType();
  switch (type) {
    case kWidgetTypeComboBox:
    case kWidgetTypeListBox:
      SelectXFAItems(data, field,
                     [field](int32_t index) { field->SetItemSelection(index, true, true); });
      if (type == kWidgetTypeComboBox)
        field->SetValue(FormattedValue(data, kXFAValueDisplay), true);
      break;
    case kWidgetTypeTextField:
      field->SetValue(FormattedValue(data, kXFAValueDisplay), true);
      break;
    case kWidgetTypeCheckBox:
    case kWidgetTypeRadioButton:
      SetCheck(data->GetCheckState() == 0, true);
      break;
    default:
      break;
  }
}

void CReader_Widget::SyncDefaultsFromXFA() {
  CXFA_FormDocument* xfa = GetXFAFormDocument();
  CXFA_Node* node = GetXFANode();
  CXFA_WidgetData* data = GetXFAWidgetData();
  CPDF_Field* field = GetFormField();
  if (!xfa || !node || !data || !field) return;
  const int32_t type = GetFieldType();
  if (type == kWidgetTypeRadioButton) {
    if (CXFA_Node* group = GetXFAGroupNode()) xfa->ResetNode(group);
  }
  xfa->ResetNode(node);
  switch (type) {
    case kWidgetTypeCheckBox:
    case kWidgetTypeRadioButton:
      SetDefaultCheck(data->GetCheckState() == 0);
      break;
    case kWidgetTypeComboBox:
    case kWidgetTypeListBox:
      SelectXFAItems(data, field,
                     [field](int32_t index) { field->SetItemDefaultSelection(index, true); });
      if (type == kWidgetTypeComboBox) field->SetDefaultValue(FormattedValue(data, kXFAValueRaw));
      break;
    case kWidgetTypeTextField:
      field->SetDefaultValue(FormattedValue(data, kXFAValueRaw));
      break;
    default:
      break;
  }
}

void CReader_Widget::SyncOptionsFromXFA() {
  CXFA_WidgetData* data = GetXFAWidgetData();
  CPDF_Field* field = GetFormField();
  if (!data || !field) return;
  const int32_t type = GetFieldType();
  if (type != kWidgetTypeComboBox && type != kWidgetTypeListBox) return;
  // A combo box rebuilds quietly and announces only its emptied value; a
  // list box announces each change.
  const bool notify = type == kWidgetTypeListBox;
  field->ClearSelection(false);
  field->ClearOptions(notify);
  const int32_t items = data->CountChoiceListItems();
  for (int32_t i = 0; i < items; ++i) {
    CKL_WideString text;
    data->GetChoiceListItem(text, i, kXFAValueRaw);
    field->InsertOption(text, i, notify);
  }
  if (type == kWidgetTypeComboBox) field->SetValue(CKL_WideString(), true);
}
