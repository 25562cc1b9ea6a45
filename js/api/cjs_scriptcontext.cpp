#include "js/api/cjs_scriptcontext.h"

#include "js/api/cjs_scriptruntime.h"
#include "js/api/ijs_scripthost.h"
#include "js/api/jsmodule_resources.h"
#include "js/engine/js_engine.h"
#include "pdf/interactive/cpdf_field.h"

namespace cjs_scriptcontext {

CKL_WideString FieldName(CPDF_Field* field) {
  return field ? field->GetFullName() : CKL_WideString();
}

}  // namespace cjs_scriptcontext

using cjs_scriptcontext::FieldName;

CJS_ScriptContext::CJS_ScriptContext(CJS_ScriptRuntime* runtime)
    : runtime_(runtime), eventData_(std::make_unique<CJS_EventData>(this)) {}

CJS_ScriptContext::~CJS_ScriptContext() = default;

IJS_ScriptHost* CJS_ScriptContext::GetHost() const { return runtime_->GetOwner(); }

CReader_Document* CJS_ScriptContext::GetCurrentDocument() const {
  return runtime_->GetCurrentDocument();
}

CKL_WideString CJS_ScriptContext::MessageText(uint32_t id) const {
  return GetHost()->LoadModuleString(id);
}

bool CJS_ScriptContext::CompileScript(const CKL_WideString& script, CKL_WideString& info) {
  JSValue* result = nullptr;
  return RunScriptImpl(true, script, info, &result, nullptr);
}

bool CJS_ScriptContext::RunScript(const CKL_WideString& script, CKL_WideString& info) {
  JSValue* result = nullptr;
  return RunScriptImpl(false, script, info, &result, nullptr);
}

bool CJS_ScriptContext::RunScriptImpl(bool compile_only, const CKL_WideString& script,
                                      CKL_WideString& info, JSValue** result, Dobject* variables) {
  if (running_) {
    info = MessageText(kJSMsgBusy);
    return false;
  }
  running_ = true;
  const int32_t code = eventData_->GetEventCode();
  if (!runtime_->BeginEvent(eventData_->GetTargetName(), code)) {
    info = MessageText(kJSMsgEventExists);
    running_ = false;
    return false;
  }
  int32_t status = -1;
  try {
    if (script.IsEmpty()) {
      status = 0;
      info = MessageText(kJSMsgRunOk);
    } else {
      JSValue* local_result = nullptr;
      JSValue** slot = result ? result : &local_result;
      JSErrorInfo error{};
      void* host_context = static_cast<CJS_ContextKey*>(this);
      // The engine takes text lengths in bytes.
      const auto length = static_cast<uint32_t>(script.GetLength()) * 2;
      JSEngine_SetRunBudget(runtime_, GetHost()->GetRunBudget());
      status = compile_only ? JSEngine_CompileScript(runtime_, host_context, script, length, &error)
                            : JSEngine_ExecuteScript(runtime_, host_context, script, length, slot,
                                                     &error, variables);
      if (status < 0) {
        CKL_WideString line;
        line.Format(u"[ Line: %05d { %s } ] : %s", error.line - 1,
                    error.sourceLine ? error.sourceLine : u"", error.message ? error.message : u"");
        info += line;
      } else if (!orphaned_) {
        info = MessageText(kJSMsgRunOk);
      }
      JSEngine_CollectGarbage();
    }
  } catch (...) {
    if (!orphaned_) info = MessageText(kJSMsgUnhandled);
    status = -1;
  }
  if (orphaned_) {
    delete this;
    return status >= 0;
  }
  runtime_->EndEvent(eventData_->GetTargetName(), code);
  eventData_->EndEvent();
  running_ = false;
  return status >= 0;
}

void CJS_ScriptContext::OnApp_Init() { eventData_->OnApp_Init(); }
void CJS_ScriptContext::OnDoc_Open(CReader_Document* document, const CKL_WideString& target_name) {
  eventData_->OnDoc_Open(document, target_name);
}
void CJS_ScriptContext::OnDoc_WillPrint(CReader_Document* document) {
  eventData_->OnDoc_WillPrint(document);
}
void CJS_ScriptContext::OnDoc_DidPrint(CReader_Document* document) {
  eventData_->OnDoc_DidPrint(document);
}
void CJS_ScriptContext::OnDoc_WillSave(CReader_Document* document) {
  eventData_->OnDoc_WillSave(document);
}
void CJS_ScriptContext::OnDoc_DidSave(CReader_Document* document) {
  eventData_->OnDoc_DidSave(document);
}
void CJS_ScriptContext::OnDoc_WillClose(CReader_Document* document) {
  eventData_->OnDoc_WillClose(document);
}
void CJS_ScriptContext::OnPage_Open(CReader_Document* document) {
  eventData_->OnPage_Open(document);
}
void CJS_ScriptContext::OnPage_Close(CReader_Document* document) {
  eventData_->OnPage_Close(document);
}
void CJS_ScriptContext::OnPage_InView(CReader_Document* document) {
  eventData_->OnPage_InView(document);
}
void CJS_ScriptContext::OnPage_OutView(CReader_Document* document) {
  eventData_->OnPage_OutView(document);
}

void CJS_ScriptContext::OnField_MouseDown(bool modifier, bool shift,
                                          const CKL_WideString& target_name) {
  eventData_->OnField_MouseDown(modifier, shift, target_name);
}
void CJS_ScriptContext::OnField_MouseDownByField(bool modifier, bool shift, CPDF_Field* field) {
  OnField_MouseDown(modifier, shift, FieldName(field));
}
void CJS_ScriptContext::OnField_MouseEnter(bool modifier, bool shift,
                                           const CKL_WideString& target_name) {
  eventData_->OnField_MouseEnter(modifier, shift, target_name);
}
void CJS_ScriptContext::OnField_MouseEnterByField(bool modifier, bool shift, CPDF_Field* field) {
  OnField_MouseEnter(modifier, shift, FieldName(field));
}
void CJS_ScriptContext::OnField_MouseExit(bool modifier, bool shift,
                                          const CKL_WideString& target_name) {
  eventData_->OnField_MouseExit(modifier, shift, target_name);
}
void CJS_ScriptContext::OnField_MouseExitByField(bool modifier, bool shift, CPDF_Field* field) {
  OnField_MouseExit(modifier, shift, FieldName(field));
}
void CJS_ScriptContext::OnField_MouseUp(bool modifier, bool shift,
                                        const CKL_WideString& target_name) {
  eventData_->OnField_MouseUp(modifier, shift, target_name);
}
void CJS_ScriptContext::OnField_MouseUpByField(bool modifier, bool shift, CPDF_Field* field) {
  OnField_MouseUp(modifier, shift, FieldName(field));
}
void CJS_ScriptContext::OnField_Focus(bool modifier, bool shift, const CKL_WideString& target_name,
                                      CKL_WideString* value) {
  eventData_->OnField_Focus(modifier, shift, target_name, value);
}
void CJS_ScriptContext::OnField_FocusByField(bool modifier, bool shift, CPDF_Field* field,
                                             CKL_WideString* value) {
  OnField_Focus(modifier, shift, FieldName(field), value);
}
void CJS_ScriptContext::OnField_Blur(bool modifier, bool shift, const CKL_WideString& target_name,
                                     CKL_WideString* value) {
  eventData_->OnField_Blur(modifier, shift, target_name, value);
}
void CJS_ScriptContext::OnField_BlurByField(bool modifier, bool shift, CPDF_Field* field,
                                            CKL_WideString* value) {
  OnField_Blur(modifier, shift, FieldName(field), value);
}
void CJS_ScriptContext::OnField_Calculate(const CKL_WideString& source_name,
                                          const CKL_WideString& target_name, CKL_WideString* value,
                                          int32_t* rc) {
  eventData_->OnField_Calculate(source_name, target_name, value, rc);
}
void CJS_ScriptContext::OnField_CalculateByField(CPDF_Field* source, CPDF_Field* target,
                                                 CKL_WideString* value, int32_t* rc) {
  OnField_Calculate(FieldName(source), FieldName(target), value, rc);
}
void CJS_ScriptContext::OnField_Format(int32_t commit_key, const CKL_WideString& target_name,
                                       CKL_WideString* value, bool will_commit) {
  eventData_->OnField_Format(commit_key, target_name, value, will_commit);
}
void CJS_ScriptContext::OnField_FormatByField(int32_t commit_key, CPDF_Field* field,
                                              CKL_WideString* value, bool will_commit) {
  OnField_Format(commit_key, FieldName(field), value, will_commit);
}
void CJS_ScriptContext::OnField_Keystroke(int32_t commit_key, CKL_WideString* change,
                                          const CKL_WideString& change_ex, bool key_down,
                                          bool modifier, int32_t* sel_end, int32_t* sel_start,
                                          bool shift, const CKL_WideString& target_name,
                                          CKL_WideString* value, bool will_commit, bool field_full,
                                          int32_t* rc) {
  eventData_->OnField_Keystroke(commit_key, change, change_ex, key_down, modifier, sel_end,
                                sel_start, shift, target_name, value, will_commit, field_full, rc);
}
void CJS_ScriptContext::OnField_KeystrokeByField(int32_t commit_key, CKL_WideString* change,
                                                 const CKL_WideString& change_ex, bool key_down,
                                                 bool modifier, int32_t* sel_end,
                                                 int32_t* sel_start, bool shift, CPDF_Field* field,
                                                 CKL_WideString* value, bool will_commit,
                                                 bool field_full, int32_t* rc) {
  OnField_Keystroke(commit_key, change, change_ex, key_down, modifier, sel_end, sel_start, shift,
                    FieldName(field), value, will_commit, field_full, rc);
}
void CJS_ScriptContext::OnField_Validate(CKL_WideString* change, const CKL_WideString& change_ex,
                                         bool key_down, bool modifier, bool shift,
                                         const CKL_WideString& target_name, CKL_WideString* value,
                                         int32_t* rc) {
  eventData_->OnField_Validate(change, change_ex, key_down, modifier, shift, target_name, value,
                               rc);
}
void CJS_ScriptContext::OnField_ValidateByField(CKL_WideString* change,
                                                const CKL_WideString& change_ex, bool key_down,
                                                bool modifier, bool shift, CPDF_Field* field,
                                                CKL_WideString* value, int32_t* rc) {
  OnField_Validate(change, change_ex, key_down, modifier, shift, FieldName(field), value, rc);
}

void CJS_ScriptContext::OnScreen_Focus(bool modifier, bool shift, CReader_ScreenAnnot* screen) {
  eventData_->OnScreen(kJSEventScreenFocus, modifier, shift, screen);
}
void CJS_ScriptContext::OnScreen_Blur(bool modifier, bool shift, CReader_ScreenAnnot* screen) {
  eventData_->OnScreen(kJSEventScreenBlur, modifier, shift, screen);
}
void CJS_ScriptContext::OnScreen_Open(bool modifier, bool shift, CReader_ScreenAnnot* screen) {
  eventData_->OnScreen(kJSEventScreenOpen, modifier, shift, screen);
}
void CJS_ScriptContext::OnScreen_Close(bool modifier, bool shift, CReader_ScreenAnnot* screen) {
  eventData_->OnScreen(kJSEventScreenClose, modifier, shift, screen);
}
void CJS_ScriptContext::OnScreen_MouseDown(bool modifier, bool shift, CReader_ScreenAnnot* screen) {
  eventData_->OnScreen(kJSEventScreenMouseDown, modifier, shift, screen);
}
void CJS_ScriptContext::OnScreen_MouseUp(bool modifier, bool shift, CReader_ScreenAnnot* screen) {
  eventData_->OnScreen(kJSEventScreenMouseUp, modifier, shift, screen);
}
void CJS_ScriptContext::OnScreen_MouseEnter(bool modifier, bool shift,
                                            CReader_ScreenAnnot* screen) {
  eventData_->OnScreen(kJSEventScreenMouseEnter, modifier, shift, screen);
}
void CJS_ScriptContext::OnScreen_MouseExit(bool modifier, bool shift, CReader_ScreenAnnot* screen) {
  eventData_->OnScreen(kJSEventScreenMouseExit, modifier, shift, screen);
}
void CJS_ScriptContext::OnScreen_InView(bool modifier, bool shift, CReader_ScreenAnnot* screen) {
  eventData_->OnScreen(kJSEventScreenInView, modifier, shift, screen);
}
void CJS_ScriptContext::OnScreen_OutView(bool modifier, bool shift, CReader_ScreenAnnot* screen) {
  eventData_->OnScreen(kJSEventScreenOutView, modifier, shift, screen);
}
void CJS_ScriptContext::OnBookmark_MouseUp(CReader_Bookmark* bookmark) {
  eventData_->OnBookmark_MouseUp(bookmark);
}
void CJS_ScriptContext::OnLink_MouseUp(CReader_Document* document) {
  eventData_->OnLink_MouseUp(document);
}
void CJS_ScriptContext::OnMenu_Exec(CReader_Document* document, const CKL_WideString& target_name) {
  eventData_->OnMenu_Exec(document, target_name);
}
void CJS_ScriptContext::OnBatch_Exec(CReader_Document* document) {
  eventData_->OnBatch_Exec(document);
}
void CJS_ScriptContext::OnConsole_Exec() { eventData_->OnConsole_Exec(); }
void CJS_ScriptContext::OnExternal_Exec() { eventData_->OnExternal_Exec(); }

void CJS_ScriptContext::SetOptionA(bool alerts_on) { alertsOn_ = alerts_on; }
CJS_ScriptRuntime* CJS_ScriptContext::GetRuntime() { return runtime_; }
void CJS_ScriptContext::SetOptionB(void* host_data) { hostData_ = host_data; }
void* CJS_ScriptContext::GetOptionB() { return hostData_; }
