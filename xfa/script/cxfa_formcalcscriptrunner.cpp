#include "xfa/script/cxfa_formcalcscriptrunner.h"

#include "xfa/formcalc/fm_engine.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/cxfa_formcalcruntimeimp.h"
#include "xfa/script/cxfa_formcalcvalue.h"

namespace xfa_formcalcscriptrunner {

XFA_FailedRunObserver g_failed_run_observer = nullptr;

}  // namespace xfa_formcalcscriptrunner

void XFA_SetFailedRunObserver(XFA_FailedRunObserver observer) {
  xfa_formcalcscriptrunner::g_failed_run_observer = observer;
}

CXFA_FormCalcScriptRunner::CXFA_FormCalcScriptRunner(CXFA_FormCalcRuntimeImp* runtime,
                                                     CFormcalc_RuntimeKey* key)
    : anchor_{this}, runtime_(runtime), key_(key) {
  if (runtime_ && runtime_->GetOwner()) runtime_->GetOwner()->CreateScriptContext(this);
}

CXFA_FormCalcScriptRunner::~CXFA_FormCalcScriptRunner() {
  if (runtime_ && runtime_->GetOwner()) runtime_->GetOwner()->DestroyScriptContext(this);
}

CXFA_ScriptRuntime* CXFA_FormCalcScriptRunner::GetRuntime() { return runtime_; }

CXFA_FormCalcScriptRunner* CXFA_FormCalcScriptRunner::FromHostData(void* host_data) {
  return host_data ? static_cast<Anchor*>(host_data)->runner : nullptr;
}

int32_t CXFA_FormCalcScriptRunner::RunScript(const CKL_WideString& script, CKL_WideString& error,
                                             CXFA_ScriptValue* result,
                                             CXFA_ScriptEngineObject* this_object) {
  CFormcalc_Value* result_value =
      result ? static_cast<CXFA_FormCalcValue*>(result)->GetEngineValue() : nullptr;
  CFormcalc_Object* receiver =
      this_object ? static_cast<CXFA_FormCalcEngineObject*>(this_object)->GetEngineObject()
                  : nullptr;
  CFormcalc_String message;
  const std::u16string_view source(static_cast<const char16_t*>(script),
                                   static_cast<size_t>(script.GetLength()));
  if (FM_RunScript(key_, HostData(), source, result_value, &message, receiver) != 0) {
    error = CKL_WideStringView(message.View());
    if (xfa_formcalcscriptrunner::g_failed_run_observer)
      xfa_formcalcscriptrunner::g_failed_run_observer(this, script, error);
    return 0;
  }
  return 1;
}

bool CXFA_FormCalcScriptRunner::Run(const CKL_WideString& script, CKL_WideString& error,
                                    CXFA_ScriptValue* result, void* this_object) {
  return RunScript(script, error, result, static_cast<CXFA_ScriptEngineObject*>(this_object)) != 0;
}
