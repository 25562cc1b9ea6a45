// The definitions of the Field, XFAField and Document classes: their member
// tables, and the Document members that make Field objects and replay or
// drop the queue of delayed changes.
#include "app/objects/document/creader_document.h"
#include "forms/creader_interform.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine_runtime.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "scripting/fields/cjs_field.h"

namespace cjs_fieldclass_detail {

#define JSAPI_FIELD_ROW(name) JSAPI_PROPERTY(CJS_FieldImpl, name)
constexpr CJS_PropertySpec kFieldProperties[] = {
    JSAPI_FIELD_ROW(alignment),
    JSAPI_FIELD_ROW(borderStyle),
    JSAPI_FIELD_ROW(buttonAlignX),
    JSAPI_FIELD_ROW(buttonAlignY),
    JSAPI_FIELD_ROW(buttonFitBounds),
    JSAPI_FIELD_ROW(buttonPosition),
    JSAPI_FIELD_ROW(buttonScaleHow),
    JSAPI_FIELD_ROW(buttonScaleWhen),
    JSAPI_FIELD_ROW(calcOrderIndex),
    JSAPI_FIELD_ROW(charLimit),
    JSAPI_FIELD_ROW(comb),
    JSAPI_FIELD_ROW(commitOnSelChange),
    JSAPI_FIELD_ROW(currentValueIndices),
    JSAPI_FIELD_ROW(defaultStyle),
    JSAPI_FIELD_ROW(defaultValue),
    JSAPI_FIELD_ROW(doNotScroll),
    JSAPI_FIELD_ROW(doNotSpellCheck),
    JSAPI_FIELD_ROW(delay),
    JSAPI_FIELD_ROW(display),
    JSAPI_FIELD_ROW(doc),
    JSAPI_FIELD_ROW(editable),
    JSAPI_FIELD_ROW(exportValues),
    JSAPI_FIELD_ROW(hidden),
    JSAPI_FIELD_ROW(fileSelect),
    JSAPI_FIELD_ROW(fillColor),
    JSAPI_FIELD_ROW(lineWidth),
    JSAPI_FIELD_ROW(highlight),
    JSAPI_FIELD_ROW(multiline),
    JSAPI_FIELD_ROW(multipleSelection),
    JSAPI_FIELD_ROW(name),
    JSAPI_FIELD_ROW(numItems),
    JSAPI_FIELD_ROW(page),
    JSAPI_FIELD_ROW(password),
    JSAPI_FIELD_ROW(print),
    JSAPI_FIELD_ROW(radiosInUnison),
    JSAPI_FIELD_ROW(readonly),
    JSAPI_FIELD_ROW(rect),
    JSAPI_FIELD_ROW(required),
    JSAPI_FIELD_ROW(richText),
    JSAPI_FIELD_ROW(richValue),
    JSAPI_FIELD_ROW(rotation),
    JSAPI_FIELD_ROW(strokeColor),
    JSAPI_FIELD_ROW(style),
    JSAPI_FIELD_ROW(submitName),
    JSAPI_FIELD_ROW(textColor),
    JSAPI_FIELD_ROW(textFont),
    JSAPI_FIELD_ROW(textSize),
    JSAPI_FIELD_ROW(type),
    JSAPI_FIELD_ROW(userName),
    JSAPI_FIELD_ROW(value),
    JSAPI_FIELD_ROW(valueAsString),
    JSAPI_FIELD_ROW(source),
};
#undef JSAPI_FIELD_ROW
static_assert(std::size(kFieldProperties) == 52);

#define JSAPI_FIELD_METHOD(name, count) JSAPI_METHOD(CJS_FieldImpl, name, count)
// Rows whose member succeeds without doing anything.
#define JSAPI_FIELD_NO_EFFECT(name, count) \
  CJS_MethodSpec { u## #name, JSApi_MethodWrapper<CJS_FieldImpl, &CJS_FieldImpl::NoEffect>, count }
constexpr CJS_MethodSpec kFieldMethods[] = {
    JSAPI_FIELD_METHOD(browseForFileToSubmit, 0),
    JSAPI_FIELD_METHOD(buttonGetCaption, 1),
    JSAPI_FIELD_METHOD(buttonGetIcon, 1),
    JSAPI_FIELD_METHOD(buttonImportIcon, 0),
    JSAPI_FIELD_METHOD(buttonSetCaption, 2),
    JSAPI_FIELD_METHOD(buttonSetIcon, 2),
    JSAPI_FIELD_METHOD(checkThisBox, 2),
    JSAPI_FIELD_METHOD(clearItems, 0),
    JSAPI_FIELD_METHOD(defaultIsChecked, 2),
    JSAPI_FIELD_METHOD(deleteItemAt, 1),
    JSAPI_FIELD_METHOD(getArray, 0),
    JSAPI_FIELD_METHOD(getItemAt, 0),
    JSAPI_FIELD_METHOD(getLock, 0),
    JSAPI_FIELD_METHOD(insertItemAt, 0),
    JSAPI_FIELD_METHOD(isBoxChecked, 1),
    JSAPI_FIELD_METHOD(isDefaultChecked, 1),
    JSAPI_FIELD_METHOD(setAction, 2),
    JSAPI_FIELD_METHOD(setFocus, 0),
    JSAPI_FIELD_METHOD(setItems, 1),
    JSAPI_FIELD_NO_EFFECT(setLock, 0),
    JSAPI_FIELD_NO_EFFECT(signatureGetModifications, 0),
    JSAPI_FIELD_NO_EFFECT(signatureGetSeedValue, 0),
    JSAPI_FIELD_NO_EFFECT(signatureInfo, 0),
    JSAPI_FIELD_NO_EFFECT(signatureSetSeedValue, 0),
    JSAPI_FIELD_NO_EFFECT(signatureSign, 0),
    JSAPI_FIELD_NO_EFFECT(signatureValidate, 0),
};
#undef JSAPI_FIELD_METHOD
#undef JSAPI_FIELD_NO_EFFECT
static_assert(std::size(kFieldMethods) == 26);

constexpr CJS_PropertySpec kXFAFieldProperties[] = {JSAPI_PROPERTY(CJS_XFAFieldImpl, rect)};

#define JSAPI_XFA_METHOD(name)                                                       \
  CJS_MethodSpec {                                                                   \
    u## #name, JSApi_MethodWrapper<CJS_XFAFieldImpl, &CJS_XFAFieldImpl::NoEffect>, 0 \
  }
constexpr CJS_MethodSpec kXFAFieldMethods[] = {
    JSAPI_METHOD(CJS_XFAFieldImpl, setFocus, 0),
    JSAPI_XFA_METHOD(setLock),
    JSAPI_XFA_METHOD(signatureGetModifications),
    JSAPI_XFA_METHOD(signatureGetSeedValue),
    JSAPI_XFA_METHOD(signatureInfo),
    JSAPI_XFA_METHOD(signatureSetSeedValue),
    JSAPI_XFA_METHOD(signatureSign),
    JSAPI_XFA_METHOD(signatureValidate),
};
#undef JSAPI_XFA_METHOD

constexpr CJS_PropertySpec kDocumentProperties[] = {JSAPI_PROPERTY(CJS_FieldDocumentImpl, delay)};
constexpr CJS_MethodSpec kDocumentMethods[] = {JSAPI_METHOD(CJS_FieldDocumentImpl, getField, 1),
                                               JSAPI_METHOD(CJS_FieldDocumentImpl, addField, 4)};

bool IsDynamicXFA(CReader_Document* document) { return document && document->GetXFAKind() == 1; }

}  // namespace cjs_fieldclass_detail

using namespace cjs_fieldclass_detail;

std::span<const CJS_PropertySpec> CJS_Field::GetPropertyTable() { return kFieldProperties; }
std::span<const CJS_MethodSpec> CJS_Field::GetMethodTable() { return kFieldMethods; }

bool CJS_Field::AttachObject(CJS_ObjectHolder* field, CJS_DocumentImpl* document,
                             const CKL_WideString& field_name) {
  auto* impl = field ? dynamic_cast<CJS_FieldImpl*>(field->GetEmbedObject()) : nullptr;
  return impl && impl->AttachField(document, field_name);
}

std::span<const CJS_PropertySpec> CJS_XFAField::GetPropertyTable() { return kXFAFieldProperties; }
std::span<const CJS_MethodSpec> CJS_XFAField::GetMethodTable() { return kXFAFieldMethods; }

bool CJS_XFAField::AttachObject(CJS_ObjectHolder* field, CJS_DocumentImpl* document,
                                const CKL_WideString& field_name) {
  auto* impl = field ? dynamic_cast<CJS_XFAFieldImpl*>(field->GetEmbedObject()) : nullptr;
  return impl && impl->AttachField(document, field_name);
}

std::span<const CJS_PropertySpec> CJS_FieldDocumentImpl::GetPropertyTable() {
  return kDocumentProperties;
}
std::span<const CJS_MethodSpec> CJS_FieldDocumentImpl::GetMethodTable() { return kDocumentMethods; }

int CJS_FieldDocumentImpl::DefineClass(JSRuntimeKey* key, int object_type) {
  return JSApi_DefineClass(key, kClassName, object_type,
                           JSApi_ConstructObject<CJS_Document, CJS_FieldDocumentImpl>,
                           JSApi_DestructObject, {}, GetPropertyTable(), GetMethodTable());
}

CJS_ClassDefinition CJS_FieldDocumentImpl::Definition() {
  return {DefineClass, CJS_Document::GetConstantTable, GetPropertyTable, GetMethodTable, nullptr};
}

bool CJS_FieldDocumentImpl::delay(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || IsDynamicXFA(document)) return false;
  if (value.IsGetting()) {
    value.PutInt(delay_ ? 1 : 0);
    return true;
  }
  if (!(document->GetPermissions() & 0x08)) return false;
  bool on = false;
  value.GetBool(on);
  delay_ = on;
  // The whole queue leaves first: a replayed change may run scripts that
  // queue or replay again.
  std::vector<std::unique_ptr<CJS_QueuedChange>> queue = std::move(GetDelayQueue());
  GetDelayQueue().clear();
  if (on) return true;
  for (auto& entry : queue) {
    CReader_Document* current = GetReaderDocument();
    if (!current) break;
    JSApi_DoDelay(current, *static_cast<CJS_DelayData*>(entry.get()));
  }
  return true;
}

bool CJS_FieldDocumentImpl::getField(CJS_ContextKey* context_key, const CJS_ArgumentList& arguments,
                                     CJS_TypedValue& result, CKL_WideString&) {
  if (arguments.GetSize() < 1) return false;
  CReader_Document* document = GetReaderDocument();
  if (!document) return false;
  const CKL_WideString name = arguments.GetAt(0).ToWideString();
  // A dynamic XFA form has no fields to give until its engine exists.
  if (IsDynamicXFA(document)) {
    result.SetNull();
    return true;
  }
  CKL_WideString collapsed = name;
  collapsed.Replace(u"..", u".");
  auto* form = static_cast<IReader_InterForm*>(document->GetInterForm());
  CPDF_InteractiveForm* core = form ? form->GetCoreForm() : nullptr;
  bool found = core && core->CountFields(collapsed) != 0;
  if (!found && core) {
    CKL_WideString base;
    int32_t index = -1;
    JSApi_ParseFieldName(collapsed, base, index);
    if (index != -1 && core->CountFields(base) != 0) {
      CPDF_Field* field = core->GetField(0, base);
      found = field && index < field->CountControls();
    }
  }
  if (!found) {
    result.SetNull();
    return true;
  }
  return AnswerFieldObject(context_key, name, result);
}

bool CJS_FieldDocumentImpl::AnswerFieldObject(CJS_ContextKey* context_key,
                                              const CKL_WideString& name, CJS_TypedValue& result) {
  Dobject* object = JSApi_NewObjectOfClass(context_key, u"Field");
  auto* impl = JSApi_ImplOf<CJS_FieldImpl>(object);
  if (!impl) return false;
  impl->AttachField(this, name);
  result.SetHostObject(object);
  return true;
}
