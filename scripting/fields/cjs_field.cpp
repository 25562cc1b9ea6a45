#include "scripting/fields/cjs_field.h"

#include <algorithm>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "js/engine/js_engine_runtime.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "scripting/fields/cjs_icon.h"

namespace cjs_field_detail {

CReader_InterForm* InterFormOf(CReader_Document* document) {
  if (!document) return nullptr;
  auto* form = static_cast<IReader_InterForm*>(document->GetInterForm());
  return dynamic_cast<CReader_InterForm*>(form);
}

CPDF_InteractiveForm* CoreFormOf(CReader_Document* document) {
  CReader_InterForm* form = InterFormOf(document);
  return form ? form->GetCoreForm() : nullptr;
}

bool CanModifyDocument(CReader_Document* document) {
  if (!document) return false;
  return document->GetPermissions() & 0x100 || document->GetPermissions() & 0x20 ||
         document->GetPermissions() & 0x08;
}

// Binding steps shared by both classes: the name with ".." collapsed,
// taken whole when it names fields, else split at its index suffix.
bool ResolveName(CReader_Document* document, const CKL_WideString& given, CKL_WideString& name,
                 int32_t& widget_index) {
  CKL_WideString collapsed = given;
  collapsed.Replace(u"..", u".");
  CPDF_InteractiveForm* form = CoreFormOf(document);
  if (form && form->CountFields(collapsed) != 0) {
    name = collapsed;
    widget_index = -1;
    return true;
  }
  CKL_WideString base;
  int32_t index = -1;
  JSApi_ParseFieldName(collapsed, base, index);
  if (index == -1) {
    // Unbound, the object keeps the name it was made for (a field addField
    // could not make, say), so that its members find no field: an empty
    // name would stand for every field of the form.
    name = collapsed;
    return false;
  }
  name = base;
  widget_index = index;
  return true;
}

void ResetWidget(CReader_Widget* widget, int32_t type, bool value_changed) {
  if (type == 4 || type == 6) {
    CKL_WideString text;
    bool formatted = false;
    widget->FormatValue(text, false, formatted);
    widget->ResetAppearance(formatted ? &text : nullptr, value_changed);
  } else {
    widget->ResetAppearance(nullptr, value_changed);
  }
}

void RefreshWidget(CReader_Widget* widget) {
  if (CReader_Page* page = widget->GetOwnerPage()) page->InvalidateAnnot(nullptr, widget);
}

}  // namespace cjs_field_detail

using namespace cjs_field_detail;

CJS_WideStringArray& CJS_WideStringArray::operator=(const CJS_WideStringArray& other) {
  if (this == &other) return *this;
  items_.clear();
  for (const auto& item : other.items_) Add(*item);
  return *this;
}

CKL_WideString CJS_WideStringArray::GetAt(int32_t index) const {
  if (index < 0 || index >= GetSize()) return CKL_WideString();
  return *items_[static_cast<size_t>(index)];
}

void JSApi_ParseFieldName(const CKL_WideString& name, CKL_WideString& base_name,
                          int32_t& widget_index) {
  int point = -1;
  for (int i = name.GetLength() - 1; i >= 0; --i) {
    if (name[i] == u'.') {
      point = i;
      break;
    }
  }
  if (point < 0) {
    base_name = name;
    widget_index = -1;
    return;
  }
  CKL_WideString suffix = name.Mid(point + 1);
  const int index = suffix.GetInteger();
  if (index != 0) {
    base_name = name.Left(point);
    widget_index = index;
    return;
  }
  suffix.Remove(u' ');
  if (suffix == u"0") {
    base_name = name.Left(point);
    widget_index = 0;
  } else {
    base_name = name;
    widget_index = -1;
  }
}

void JSApi_UpdateFormField(CReader_Document* document, CPDF_Field* field, bool change_mark,
                           bool reset_appearance, bool refresh, bool value_changed) {
  if (!document || !field) return;
  std::vector<CReader_Widget*> widgets;
  if (CReader_InterForm* form = InterFormOf(document)) form->AppendWidgetsOfField(field, widgets);
  if (reset_appearance) {
    const int32_t type = field->GetFieldType();
    for (CReader_Widget* widget : widgets) ResetWidget(widget, type, value_changed);
  }
  if (refresh) {
    for (CReader_Widget* widget : widgets) RefreshWidget(widget);
  }
  if (change_mark) document->SetChangeMark();
}

void JSApi_UpdateFormControl(CReader_Document* document, CPDF_FormControl* control,
                             bool change_mark, bool reset_appearance, bool refresh) {
  if (!document || !control) return;
  if (CReader_Widget* widget = CJS_FieldImpl::GetWidget(document, control)) {
    if (reset_appearance) ResetWidget(widget, widget->GetFieldType(), false);
    if (refresh) RefreshWidget(widget);
  }
  if (change_mark) document->SetChangeMark();
}

void JSApi_DoDelay(CReader_Document* document, const CJS_DelayData& record) {
  const CKL_WideString& name = record.fieldName;
  const int32_t index = record.widgetIndex;
  switch (record.propertyId) {
    case kFieldPropCalcOrderIndex:
      CJS_FieldImpl::SetCalcOrderIndex(document, name, index, record.intValue);
      break;
    case kFieldPropCharLimit:
      CJS_FieldImpl::SetCharLimit(document, name, index, record.intValue);
      break;
    case kFieldPropComb:
      CJS_FieldImpl::SetComb(document, name, index, record.boolValue);
      break;
    case kFieldPropCommitOnSelChange:
      CJS_FieldImpl::SetCommitOnSelChange(document, name, index, record.boolValue);
      break;
    case kFieldPropCurrentValueIndices:
      CJS_FieldImpl::SetCurrentValueIndices(document, name, index, record.intList);
      break;
    case kFieldPropDefaultValue:
      CJS_FieldImpl::SetDefaultValue(document, name, index, record.wideStringValue);
      break;
    case kFieldPropDoNotScroll:
      CJS_FieldImpl::SetDoNotScroll(document, name, index, record.boolValue);
      break;
    case kFieldPropMultiline:
      CJS_FieldImpl::SetMultiline(document, name, index, record.boolValue);
      break;
    case kFieldPropMultipleSelection:
      CJS_FieldImpl::SetMultipleSelection(document, name, index, record.boolValue);
      break;
    case kFieldPropPassword:
      CJS_FieldImpl::SetPassword(document, name, index, record.boolValue);
      break;
    case kFieldPropRichText:
      CJS_FieldImpl::SetRichText(document, name, index, record.boolValue);
      break;
    case kFieldPropUserName:
      CJS_FieldImpl::SetUserName(document, name, index, record.wideStringValue);
      break;
    case kFieldPropValue:
      CJS_FieldImpl::SetValue(document, name, index, record.stringList);
      break;
    default:
      // The widget appearance, placement and button properties; identifier
      // 25 and unknown ones do nothing.
      CJS_FieldImpl::DoWidgetDelay(document, record);
      break;
  }
}

void JSApi_InstallFieldClasses() {
  JSApi_InstallClassStep(kJSStepDocument, CJS_FieldDocumentImpl::Definition());
  JSApi_InstallClassStep(kJSStepField, CJS_Field::Definition());
  JSApi_InstallClassStep(kJSStepXFAField, CJS_XFAField::Definition());
  JSApi_InstallClassStep(kJSStepIcon, CJS_Icon::Definition());
  CJS_FieldImpl::InstallTextColorHook();
}

// The queue's operations. A replay may run format scripts that replay the
// same queue again, so the records to apply are taken out first.
void CJS_DocumentImpl::AddDelayData(CJS_DelayData* record) {
  if (record) delay_queue_.emplace_back(record);
}

void CJS_DocumentImpl::DoFieldDelay(const CKL_WideString& field_name, int32_t widget_index) {
  std::vector<std::unique_ptr<CJS_QueuedChange>> taken;
  std::vector<std::unique_ptr<CJS_QueuedChange>> kept;
  for (auto& entry : delay_queue_) {
    auto* record = static_cast<CJS_DelayData*>(entry.get());
    if (record->fieldName == field_name && record->widgetIndex == widget_index)
      taken.push_back(std::move(entry));
    else
      kept.push_back(std::move(entry));
  }
  delay_queue_ = std::move(kept);
  for (auto& entry : taken) {
    CReader_Document* document = GetReaderDocument();
    if (!document) break;
    JSApi_DoDelay(document, *static_cast<CJS_DelayData*>(entry.get()));
  }
}

CJS_FieldImpl::CJS_FieldImpl(CJS_ObjectHolder* holder) : CJS_FieldBinding(holder) {}

CJS_FieldImpl::~CJS_FieldImpl() = default;

namespace cjs_field_binding {
Dobject* ScriptObjectOf(CJS_DocumentImpl* document) {
  CJS_ObjectHolder* holder = document ? document->GetHolder() : nullptr;
  return holder ? holder->GetScriptObject() : nullptr;
}
}  // namespace cjs_field_binding

CJS_FieldBinding::~CJS_FieldBinding() = default;

bool CJS_FieldBinding::Bind(CJS_DocumentImpl* document, const CKL_WideString& field_name,
                            int32_t& widget_index) {
  documentImpl_ = document;
  documentObject_.Reset(cjs_field_binding::ScriptObjectOf(document));
  document_ = document ? document->GetReaderDocument() : nullptr;
  return ResolveName(document_, field_name, fieldName_, widget_index);
}

void CJS_FieldBinding::DropBinding() {
  documentImpl_ = nullptr;
  documentObject_.Reset(nullptr);
  document_ = nullptr;
}

bool CJS_FieldImpl::AttachField(CJS_DocumentImpl* document, const CKL_WideString& field_name) {
  const bool found = Bind(document, field_name, widgetIndex_);
  canModify_ = CanModifyDocument(document_);
  return found;
}

void CJS_FieldImpl::DropBinding() {
  CJS_FieldBinding::DropBinding();
  canModify_ = false;
}

void CJS_FieldImpl::GetFieldList(CReader_Document* document, const CKL_WideString& name,
                                 std::vector<CPDF_Field*>& fields) {
  CPDF_InteractiveForm* form = CoreFormOf(document);
  if (!form) return;
  const int32_t count = form->CountFields(name);
  for (int32_t i = 0; i < count; ++i) {
    if (CPDF_Field* field = form->GetField(i, name)) fields.push_back(field);
  }
}

void CJS_FieldImpl::GetFieldList(const CKL_WideString& name,
                                 std::vector<CPDF_Field*>& fields) const {
  GetFieldList(document_, name, fields);
}

CPDF_FormControl* CJS_FieldImpl::GetSelectedControl(CPDF_Field* field) const {
  if (!field) return nullptr;
  if (widgetIndex_ < 0) return field->CountControls() > 0 ? field->GetControl(0) : nullptr;
  return widgetIndex_ < field->CountControls() ? field->GetControl(widgetIndex_) : nullptr;
}

CReader_Widget* CJS_FieldImpl::GetWidget(CReader_Document* document, CPDF_FormControl* control) {
  CReader_InterForm* form = InterFormOf(document);
  return form && control ? form->GetWidget(control) : nullptr;
}

bool CJS_FieldImpl::IsXFAForm() const { return document_ && document_->GetXFAKind() == 1; }

CJS_DelayData* CJS_FieldImpl::NewDelayData(int32_t id) const {
  auto* record = new CJS_DelayData();
  record->fieldName = fieldName_;
  record->widgetIndex = widgetIndex_;
  record->propertyId = id;
  return record;
}

// Every form queues a record of its kind; a field without a Document
// implementation (its document closed) queues nothing.
#define JSAPI_ADD_DELAY(type, member)                        \
  void CJS_FieldImpl::AddDelayData(int32_t id, type value) { \
    if (!documentImpl_) return;                              \
    CJS_DelayData* record = NewDelayData(id);                \
    record->member = value;                                  \
    documentImpl_->AddDelayData(record);                     \
  }
JSAPI_ADD_DELAY(int32_t, intValue)
JSAPI_ADD_DELAY(bool, boolValue)
JSAPI_ADD_DELAY(const CKL_ByteString&, byteStringValue)
JSAPI_ADD_DELAY(const CKL_WideString&, wideStringValue)
JSAPI_ADD_DELAY(const CKL_FloatRect&, rectValue)
JSAPI_ADD_DELAY(const CPWL_Color&, colorValue)
JSAPI_ADD_DELAY(const std::vector<int32_t>&, intList)
JSAPI_ADD_DELAY(const CJS_WideStringArray&, stringList)
#undef JSAPI_ADD_DELAY

void CJS_FieldImpl::SetDelay(bool delay) {
  delay_ = delay;
  if (!delay && documentImpl_) documentImpl_->DoFieldDelay(fieldName_, widgetIndex_);
}

CJS_XFAFieldImpl::CJS_XFAFieldImpl(CJS_ObjectHolder* holder) : CJS_FieldBinding(holder) {}

CJS_XFAFieldImpl::~CJS_XFAFieldImpl() = default;

bool CJS_XFAFieldImpl::AttachField(CJS_DocumentImpl* document, const CKL_WideString& field_name) {
  int32_t unused_index = -1;
  return Bind(document, field_name, unused_index);
}

CJS_FieldDocumentImpl::CJS_FieldDocumentImpl(CJS_ObjectHolder* holder) : CJS_DocumentImpl(holder) {}

CJS_FieldDocumentImpl::~CJS_FieldDocumentImpl() = default;
