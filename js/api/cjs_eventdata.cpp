#include "js/api/cjs_eventdata.h"

#include <array>

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_document.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/ijs_scripthost.h"
#include "js/engine/js_engine.h"

namespace cjs_eventdata {

struct EventText {
  const char16_t* type;
  const char16_t* name;
};

// Indexed by event code.
constexpr std::array<EventText, kJSEventCount + 1> kEvents = {{
    {u"", u""},
    {u"App", u"Init"},
    {u"Doc", u"Open"},
    {u"Doc", u"WillPrint"},
    {u"Doc", u"DidPrint"},
    {u"Doc", u"WillSave"},
    {u"Doc", u"DidSave"},
    {u"Doc", u"WillClose"},
    {u"Page", u"Open"},
    {u"Page", u"Close"},
    {u"Page", u"InView"},
    {u"Page", u"OutView"},
    {u"Field", u"Mouse Down"},
    {u"Field", u"Mouse Up"},
    {u"Field", u"Mouse Enter"},
    {u"Field", u"Mouse Exit"},
    {u"Field", u"Focus"},
    {u"Field", u"Blur"},
    {u"Field", u"Keystroke"},
    {u"Field", u"Validate"},
    {u"Field", u"Calculate"},
    {u"Field", u"Format"},
    {u"Screen", u"Focus"},
    {u"Screen", u"Blur"},
    {u"Screen", u"Open"},
    {u"Screen", u"Close"},
    {u"Screen", u"Mouse Down"},
    {u"Screen", u"Mouse Up"},
    {u"Screen", u"Mouse Enter"},
    {u"Screen", u"Mouse Exit"},
    {u"Screen", u"InView"},
    {u"Screen", u"OutView"},
    {u"Batch", u"Exec"},
    {u"Menu", u"Exec"},
    {u"Console", u"Exec"},
    {u"External", u"Exec"},
    {u"BookMark", u"Mouse Up"},
    {u"Link", u"Mouse Up"},
}};

bool IsFieldEvent(int32_t code) {
  return code >= kJSEventFieldMouseDown && code <= kJSEventFieldFormat;
}

}  // namespace cjs_eventdata

const char16_t* JSApi_EventTypeText(int32_t code) {
  if (code < 0 || code > kJSEventCount) return u"";
  return cjs_eventdata::kEvents[code].type;
}

const char16_t* JSApi_EventNameText(int32_t code) {
  if (code < 0 || code > kJSEventCount) return u"";
  return cjs_eventdata::kEvents[code].name;
}

CJS_EventData::CJS_EventData(CJS_ScriptContext* owner) : owner_(owner) {}

void CJS_EventData::Reset(int32_t code) {
  code_ = code;
  targetName_.Empty();
  sourceName_.Empty();
  ownChange_.Empty();
  changeEx_.Empty();
  change_ = nullptr;
  commitKey_ = -1;
  keyDown_ = false;
  modifier_ = false;
  shift_ = false;
  selEnd_ = nullptr;
  ownSelEnd_ = 0;
  selStart_ = nullptr;
  ownSelStart_ = 0;
  willCommit_ = false;
  value_ = nullptr;
  fieldFull_ = false;
  rc_ = nullptr;
  ownRc_ = 0;
  bookmark_ = nullptr;
  document_ = nullptr;
  screen_ = nullptr;
  active_ = true;
}

void CJS_EventData::OnApp_Init() { Reset(kJSEventAppInit); }

void CJS_EventData::StartDocumentEvent(int32_t code, CReader_Document* document) {
  Reset(code);
  document_ = document;
}

void CJS_EventData::StartFieldEvent(int32_t code, bool modifier, bool shift,
                                    const CKL_WideString& target_name, CKL_WideString* value) {
  Reset(code);
  modifier_ = modifier;
  shift_ = shift;
  targetName_ = target_name;
  value_ = value;
}

void CJS_EventData::OnDoc_Open(CReader_Document* document, const CKL_WideString& target_name) {
  StartDocumentEvent(kJSEventDocOpen, document);
  targetName_ = target_name;
}

void CJS_EventData::OnDoc_WillPrint(CReader_Document* document) {
  StartDocumentEvent(kJSEventDocWillPrint, document);
}

void CJS_EventData::OnDoc_DidPrint(CReader_Document* document) {
  StartDocumentEvent(kJSEventDocDidPrint, document);
}

void CJS_EventData::OnDoc_WillSave(CReader_Document* document) {
  StartDocumentEvent(kJSEventDocWillSave, document);
}

void CJS_EventData::OnDoc_DidSave(CReader_Document* document) {
  StartDocumentEvent(kJSEventDocDidSave, document);
}

void CJS_EventData::OnDoc_WillClose(CReader_Document* document) {
  StartDocumentEvent(kJSEventDocWillClose, document);
}

void CJS_EventData::OnPage_Open(CReader_Document* document) {
  StartDocumentEvent(kJSEventPageOpen, document);
}

void CJS_EventData::OnPage_Close(CReader_Document* document) {
  StartDocumentEvent(kJSEventPageClose, document);
}

void CJS_EventData::OnPage_InView(CReader_Document* document) {
  StartDocumentEvent(kJSEventPageInView, document);
}

void CJS_EventData::OnPage_OutView(CReader_Document* document) {
  StartDocumentEvent(kJSEventPageOutView, document);
}

void CJS_EventData::OnField_MouseDown(bool modifier, bool shift,
                                      const CKL_WideString& target_name) {
  StartFieldEvent(kJSEventFieldMouseDown, modifier, shift, target_name, nullptr);
}

void CJS_EventData::OnField_MouseUp(bool modifier, bool shift, const CKL_WideString& target_name) {
  StartFieldEvent(kJSEventFieldMouseUp, modifier, shift, target_name, nullptr);
}

void CJS_EventData::OnField_MouseEnter(bool modifier, bool shift,
                                       const CKL_WideString& target_name) {
  StartFieldEvent(kJSEventFieldMouseEnter, modifier, shift, target_name, nullptr);
}

void CJS_EventData::OnField_MouseExit(bool modifier, bool shift,
                                      const CKL_WideString& target_name) {
  StartFieldEvent(kJSEventFieldMouseExit, modifier, shift, target_name, nullptr);
}

void CJS_EventData::OnField_Focus(bool modifier, bool shift, const CKL_WideString& target_name,
                                  CKL_WideString* value) {
  StartFieldEvent(kJSEventFieldFocus, modifier, shift, target_name, value);
}

void CJS_EventData::OnField_Blur(bool modifier, bool shift, const CKL_WideString& target_name,
                                 CKL_WideString* value) {
  StartFieldEvent(kJSEventFieldBlur, modifier, shift, target_name, value);
}

void CJS_EventData::OnField_Keystroke(int32_t commit_key, CKL_WideString* change,
                                      const CKL_WideString& change_ex, bool key_down, bool modifier,
                                      int32_t* sel_end, int32_t* sel_start, bool shift,
                                      const CKL_WideString& target_name, CKL_WideString* value,
                                      bool will_commit, bool field_full, int32_t* rc) {
  Reset(kJSEventFieldKeystroke);
  commitKey_ = commit_key;
  change_ = change;
  changeEx_ = change_ex;
  keyDown_ = key_down;
  modifier_ = modifier;
  selEnd_ = sel_end;
  selStart_ = sel_start;
  shift_ = shift;
  targetName_ = target_name;
  value_ = value;
  willCommit_ = will_commit;
  fieldFull_ = field_full;
  rc_ = rc;
}

void CJS_EventData::OnField_Validate(CKL_WideString* change, const CKL_WideString& change_ex,
                                     bool key_down, bool modifier, bool shift,
                                     const CKL_WideString& target_name, CKL_WideString* value,
                                     int32_t* rc) {
  Reset(kJSEventFieldValidate);
  change_ = change;
  changeEx_ = change_ex;
  keyDown_ = key_down;
  modifier_ = modifier;
  shift_ = shift;
  targetName_ = target_name;
  value_ = value;
  rc_ = rc;
}

void CJS_EventData::OnField_Calculate(const CKL_WideString& source_name,
                                      const CKL_WideString& target_name, CKL_WideString* value,
                                      int32_t* rc) {
  Reset(kJSEventFieldCalculate);
  sourceName_ = source_name;
  targetName_ = target_name;
  value_ = value;
  rc_ = rc;
}

void CJS_EventData::OnField_Format(int32_t commit_key, const CKL_WideString& target_name,
                                   CKL_WideString* value, bool will_commit) {
  Reset(kJSEventFieldFormat);
  commitKey_ = commit_key;
  targetName_ = target_name;
  value_ = value;
  willCommit_ = will_commit;
}

void CJS_EventData::OnScreen(int32_t code, bool modifier, bool shift, CReader_ScreenAnnot* screen) {
  StartFieldEvent(code, modifier, shift, CKL_WideString(), nullptr);
  screen_ = screen;
}

void CJS_EventData::OnBatch_Exec(CReader_Document* document) {
  StartDocumentEvent(kJSEventBatchExec, document);
}

void CJS_EventData::OnMenu_Exec(CReader_Document* document, const CKL_WideString& target_name) {
  StartDocumentEvent(kJSEventMenuExec, document);
  targetName_ = target_name;
}

void CJS_EventData::OnConsole_Exec() { Reset(kJSEventConsoleExec); }

void CJS_EventData::OnExternal_Exec() { Reset(kJSEventExternalExec); }

void CJS_EventData::OnBookmark_MouseUp(CReader_Bookmark* bookmark) {
  Reset(kJSEventBookmarkMouseUp);
  bookmark_ = bookmark;
}

void CJS_EventData::OnLink_MouseUp(CReader_Document* document) {
  StartDocumentEvent(kJSEventLinkMouseUp, document);
}

Dobject* CJS_EventData::MakeDocumentObject(CJS_DocumentImpl** document_impl) {
  CJS_ScriptRuntime* runtime = owner_->GetRuntime();
  const int index = JSEngine_GetClassIndex(runtime, u"Document");
  Dobject* object = JSEngine_NewObject(runtime, static_cast<CJS_ContextKey*>(owner_), index);
  CJS_DocumentImpl* impl = JSApi_ImplOf<CJS_DocumentImpl>(object);
  if (impl) impl->SetDocument(document_ ? document_ : runtime->GetCurrentDocument());
  *document_impl = impl;
  return object;
}

Dobject* CJS_EventData::MakeFieldObject(bool xfa, CJS_DocumentImpl* document_impl,
                                        const CKL_WideString& field_name) {
  CJS_ScriptRuntime* runtime = owner_->GetRuntime();
  const int index = JSEngine_GetClassIndex(runtime, xfa ? u"XFAField" : u"Field");
  Dobject* object = JSEngine_NewObject(runtime, static_cast<CJS_ContextKey*>(owner_), index);
  if (!object) return nullptr;
  const CJS_ClassStep* step = JSApi_GetClassStep(xfa ? kJSStepXFAField : kJSStepField);
  auto* holder = static_cast<CJS_ObjectHolder*>(JSEngine_GetPrivate(object));
  if (holder && step->definition.attachField)
    step->definition.attachField(holder, document_impl, field_name);
  return object;
}

bool CJS_EventData::IsXFAForm() {
  CReader_Document* document = document_ ? document_ : owner_->GetCurrentDocument();
  return document && owner_->GetHost()->GetFormKind(document) == 1;
}

Dobject* CJS_EventData::MakeTargetScriptObject() {
  CJS_DocumentImpl* document_impl = nullptr;
  Dobject* document_object = MakeDocumentObject(&document_impl);
  if (IsXFAForm()) {
    if (code_ == kJSEventFieldMouseDown || code_ == kJSEventFieldMouseUp ||
        code_ == kJSEventFieldMouseEnter)
      return MakeFieldObject(true, document_impl, targetName_);
    return document_object;
  }
  if (cjs_eventdata::IsFieldEvent(code_)) return MakeFieldObject(false, document_impl, targetName_);
  return document_object;
}

Dobject* CJS_EventData::MakeSourceScriptObject() {
  CJS_DocumentImpl* document_impl = nullptr;
  MakeDocumentObject(&document_impl);
  return MakeFieldObject(IsXFAForm(), document_impl, sourceName_);
}

CJS_ObjectHolder* CJS_EventData::MakeTargetObject() {
  Dobject* object = MakeTargetScriptObject();
  return object ? static_cast<CJS_ObjectHolder*>(JSEngine_GetPrivate(object)) : nullptr;
}

CJS_ObjectHolder* CJS_EventData::MakeSourceObject() {
  Dobject* object = MakeSourceScriptObject();
  return object ? static_cast<CJS_ObjectHolder*>(JSEngine_GetPrivate(object)) : nullptr;
}

CJS_EmbedObj* CJS_EventData::GetFieldImpl() {
  if (!cjs_eventdata::IsFieldEvent(code_)) return nullptr;
  Dobject* object = MakeTargetScriptObject();
  if (!object) return nullptr;
  CJS_ScriptRuntime* runtime = owner_->GetRuntime();
  const int class_index = JSEngine_GetObjectClassIndex(object);
  if (class_index < 0 || (class_index != JSEngine_GetClassIndex(runtime, u"Field") &&
                          class_index != JSEngine_GetClassIndex(runtime, u"XFAField")))
    return nullptr;
  auto* holder = static_cast<CJS_ObjectHolder*>(JSEngine_GetPrivate(object));
  return holder ? holder->GetEmbedObject() : nullptr;
}
