#include "scripting/annotation/cjs_annotation.h"

#include "annot/annots/creader_baseannot.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "js/api/cjs_document.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine_runtime.h"
#include "pdf/document/cpdf_dictionary.h"
#include "scripting/annotation/cjs_annotpropertyrecord.h"
#include "scripting/annotation/cjs_link.h"
#include "scripting/annotation/cjs_ocg.h"
#include "scripting/annotation/jsannot_writers.h"

namespace cjs_annotation_detail {

// Refused reads give undefined and raise nothing; assignments raise.
template <bool (CJS_AnnotationImpl::*Member)(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&)>
int32_t AnnotQuietGetter(void* host, Dobject* object, JSValue* result, JSValue* /*exception*/,
                         const char16_t* name) {
  CJS_PropertyValue value(CJS_TypedValue::Wrap(result, 0));
  value.BeginGet();
  return JSApi_CallProperty<CJS_AnnotationImpl, Member>(host, object, value, nullptr, name);
}

#define JSAPI_ANNOT_PROPERTY(name)                                          \
  CJS_PropertySpec {                                                        \
    u## #name, AnnotQuietGetter<&CJS_AnnotationImpl::name>,                 \
        JSApi_PropertySetter<CJS_AnnotationImpl, &CJS_AnnotationImpl::name> \
  }
constexpr CJS_PropertySpec kAnnotationProperties[] = {
    JSAPI_ANNOT_PROPERTY(alignment),
    JSAPI_ANNOT_PROPERTY(AP),
    JSAPI_ANNOT_PROPERTY(arrowBegin),
    JSAPI_ANNOT_PROPERTY(arrowEnd),
    JSAPI_ANNOT_PROPERTY(attachIcon),
    JSAPI_ANNOT_PROPERTY(author),
    JSAPI_ANNOT_PROPERTY(borderEffectIntensity),
    JSAPI_ANNOT_PROPERTY(borderEffectStyle),
    JSAPI_ANNOT_PROPERTY(callout),
    JSAPI_ANNOT_PROPERTY(caretSymbol),
    JSAPI_ANNOT_PROPERTY(contents),
    JSAPI_ANNOT_PROPERTY(creationDate),
    JSAPI_ANNOT_PROPERTY(dash),
    JSAPI_ANNOT_PROPERTY(delay),
    JSAPI_ANNOT_PROPERTY(doc),
    JSAPI_ANNOT_PROPERTY(doCaption),
    JSAPI_ANNOT_PROPERTY(fillColor),
    JSAPI_ANNOT_PROPERTY(gestures),
    JSAPI_ANNOT_PROPERTY(hidden),
    JSAPI_ANNOT_PROPERTY(inReplyTo),
    JSAPI_ANNOT_PROPERTY(intent),
    JSAPI_ANNOT_PROPERTY(leaderExtend),
    JSAPI_ANNOT_PROPERTY(leaderLength),
    JSAPI_ANNOT_PROPERTY(lineEnding),
    JSAPI_ANNOT_PROPERTY(lock),
    JSAPI_ANNOT_PROPERTY(modDate),
    JSAPI_ANNOT_PROPERTY(name),
    JSAPI_ANNOT_PROPERTY(noteIcon),
    JSAPI_ANNOT_PROPERTY(noView),
    JSAPI_ANNOT_PROPERTY(opacity),
    JSAPI_ANNOT_PROPERTY(page),
    JSAPI_ANNOT_PROPERTY(point),
    JSAPI_ANNOT_PROPERTY(points),
    JSAPI_ANNOT_PROPERTY(popupOpen),
    JSAPI_ANNOT_PROPERTY(popupRect),
    JSAPI_ANNOT_PROPERTY(print),
    JSAPI_ANNOT_PROPERTY(quads),
    JSAPI_ANNOT_PROPERTY(readOnly),
    JSAPI_ANNOT_PROPERTY(rect),
    JSAPI_ANNOT_PROPERTY(refType),
    JSAPI_ANNOT_PROPERTY(richContents),
    JSAPI_ANNOT_PROPERTY(richDefaults),
    JSAPI_ANNOT_PROPERTY(rotate),
    JSAPI_ANNOT_PROPERTY(seqNum),
    JSAPI_ANNOT_PROPERTY(soundIcon),
    JSAPI_ANNOT_PROPERTY(state),
    JSAPI_ANNOT_PROPERTY(stateModel),
    JSAPI_ANNOT_PROPERTY(strokeColor),
    JSAPI_ANNOT_PROPERTY(style),
    JSAPI_ANNOT_PROPERTY(subject),
    JSAPI_ANNOT_PROPERTY(textFont),
    JSAPI_ANNOT_PROPERTY(textSize),
    JSAPI_ANNOT_PROPERTY(toggleNoView),
    JSAPI_ANNOT_PROPERTY(type),
    JSAPI_ANNOT_PROPERTY(vertices),
    JSAPI_ANNOT_PROPERTY(width),
};
#undef JSAPI_ANNOT_PROPERTY
static_assert(std::size(kAnnotationProperties) == 56);

constexpr CJS_MethodSpec kAnnotationMethods[] = {
    JSAPI_METHOD(CJS_AnnotationImpl, destroy, 0),
};

Dobject* ScriptObjectOfDocument(CJS_DocumentImpl* document) {
  CJS_ObjectHolder* holder = document ? document->GetHolder() : nullptr;
  return holder ? holder->GetScriptObject() : nullptr;
}

}  // namespace cjs_annotation_detail

using namespace cjs_annotation_detail;

std::span<const CJS_PropertySpec> CJS_AnnotationImpl::GetPropertyTable() {
  return kAnnotationProperties;
}
std::span<const CJS_MethodSpec> CJS_AnnotationImpl::GetMethodTable() { return kAnnotationMethods; }

void JSApi_InstallAnnotationClasses() {
  JSApi_InstallClassStep(kJSStepAnnotation, CJS_AnnotationImpl::Definition());
  JSApi_InstallClassStep(kJSStepLink, CJS_LinkImpl::Definition());
  JSApi_InstallClassStep(kJSStepOCG, CJS_OCGImpl::Definition());
  JSApi_SetAnnotChangeApplier(JSAnnot_ApplyPropertyChange);
}

bool JSApi_NewAnnotationObject(CJS_ContextKey* context_key, CJS_DocumentImpl* document,
                               CReader_Annot* annot, CJS_TypedValue& result) {
  if (!document || !annot) return false;
  Dobject* object = JSApi_NewObjectOfClass(context_key, CJS_AnnotationImpl::kClassName);
  auto* impl = JSApi_ImplOf<CJS_AnnotationImpl>(object);
  if (!impl) return false;
  impl->Attach(document, annot);
  result.SetHolder(impl->GetHolder());
  return true;
}

void JSApi_RefreshAnnot(CReader_Annot* annot) {
  if (!annot) return;
  if (auto* base = dynamic_cast<CReader_BaseAnnot*>(annot)) base->ResetAppearance();
  CReader_Page* page = annot->GetOwnerPage();
  if (!page) return;
  page->InvalidateAnnot(nullptr, annot);
  if (CReader_Document* document = page->GetDocument()) document->SetChangeMark();
}

void CJS_AnnotationImpl::Attach(CJS_DocumentImpl* document, CReader_Annot* annot) {
  document_ = document;
  documentObject_.Reset(ScriptObjectOfDocument(document));
  annot_ = annot;
  annot_serial_ = annot ? annot->GetSerial() : 0;
  CReader_Document* reader = document ? document->GetReaderDocument() : nullptr;
  modifiable_ = reader && (reader->CheckPermission(32) != 0 || reader->CheckPermission(8) != 0);
}

CReader_Annot* CJS_AnnotationImpl::GetLiveAnnot() const {
  CReader_Document* reader = document_ ? document_->GetReaderDocument() : nullptr;
  return reader && reader->IsLiveAnnot(annot_, annot_serial_) ? annot_ : nullptr;
}

CPDF_Dictionary* CJS_AnnotationImpl::LiveDict() const { return JSAnnot_GetDict(GetLiveAnnot()); }

int32_t CJS_AnnotationImpl::GetSubtypeIndex() {
  CReader_Annot* annot = GetLiveAnnot();
  if (!annot) return -1;
  CKL_ByteString subtype = annot->GetSubtype();
  // The markup base answers its family name; its dictionary's "Subtype" is
  // the annotation's own.
  if (subtype == "Markup") {
    CPDF_Dictionary* dict = JSAnnot_GetDict(annot);
    subtype = dict ? dict->GetString("Subtype") : CKL_ByteString();
  }
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kJSAnnotSubtypeNames)); ++i) {
    if (subtype == kJSAnnotSubtypeNames[i]) return i;
  }
  return -1;
}

bool CJS_AnnotationImpl::Applies(uint32_t subtypes) {
  if (subtypes == jsannot_subtype::kAll) return true;
  const int32_t index = GetSubtypeIndex();
  return (subtypes & (index < 0 ? jsannot_subtype::kOther : 1u << index)) != 0;
}

CJS_AnnotPropertyRecord CJS_AnnotationImpl::NewRecord(int32_t code) const {
  CPDF_Dictionary* dict = LiveDict();
  CJS_AnnotPropertyRecord record(dict ? dict->GetWideText("NM") : CKL_WideString());
  record.propertyCode = code;
  record.annot = annot_;
  record.annotSerial = annot_serial_;
  return record;
}

bool CJS_AnnotationImpl::Commit(CJS_AnnotPropertyRecord& record, bool refresh) {
  if (delay_) {
    if (document_) document_->AddPendingAnnotChange(new CJS_AnnotPropertyRecord(std::move(record)));
    return true;
  }
  CReader_Document* reader = document_ ? document_->GetReaderDocument() : nullptr;
  if (!reader || !reader->IsLiveAnnot(record.annot, record.annotSerial)) return false;
  JSAnnot_WriteRecordValue(reader, record);
  if (refresh) JSApi_RefreshAnnot(record.annot);
  return true;
}

void CJS_AnnotationImpl::SetDelay(bool delay) {
  delay_ = delay;
  if (delay) return;
  CPDF_Dictionary* dict = LiveDict();
  if (!dict || !document_) return;
  document_->ApplyPendingAnnotChanges(dict->GetWideText("NM"));
  // An applied change may have run scripts that removed the annotation.
  if (CReader_Annot* annot = GetLiveAnnot()) JSApi_RefreshAnnot(annot);
}
