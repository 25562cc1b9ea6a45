// One FormCalc script run. Constructing the runner asks the runtime's owner
// for the run's script context; destroying it asks the owner to destroy
// that context again.
#ifndef XFA_SCRIPT_CXFA_FORMCALCSCRIPTRUNNER_H_
#define XFA_SCRIPT_CXFA_FORMCALCSCRIPTRUNNER_H_

#include "xfa/model/script/cxfa_scriptruntime.h"

class CFormcalc_RuntimeKey;
class CXFA_FormCalcRuntimeImp;

class CXFA_FormCalcScriptRunner final : public CXFA_ScriptRunner {
 public:
  // Both are borrowed and must outlive the runner.
  CXFA_FormCalcScriptRunner(CXFA_FormCalcRuntimeImp* runtime, CFormcalc_RuntimeKey* key);
  CXFA_FormCalcScriptRunner(const CXFA_FormCalcScriptRunner&) = delete;
  CXFA_FormCalcScriptRunner& operator=(const CXFA_FormCalcScriptRunner&) = delete;

  void Release() override { delete this; }
  void SetContext(CXFA_ScriptContext* context) override { context_ = context; }
  CXFA_ScriptContext* GetContext() override { return context_; }
  CXFA_ScriptContext* CreateContext() override { return context_; }
  CXFA_ScriptRuntime* GetRuntime() override;
  void SetEventInfo(CXFA_EventParam* event) override { event_ = event; }
  void SetEventParam(CXFA_EventParam* event) override { SetEventInfo(event); }
  CXFA_EventParam* GetEventInfo() const { return event_; }
  int32_t RunScript(const CKL_WideString& script, CKL_WideString& error, CXFA_ScriptValue* result,
                    CXFA_ScriptEngineObject* this_object) override;
  bool Run(const CKL_WideString& script, CKL_WideString& error, CXFA_ScriptValue* result,
           void* this_object) override;

  // What the engine knows the runner by (its host data).
  void* HostData() { return &anchor_; }
  // Null for host data that is not a runner's.
  static CXFA_FormCalcScriptRunner* FromHostData(void* host_data);

 private:
  ~CXFA_FormCalcScriptRunner() override;

  struct Anchor {
    CXFA_FormCalcScriptRunner* runner;
  } anchor_;
  CXFA_FormCalcRuntimeImp* runtime_;
  CFormcalc_RuntimeKey* key_;
  CXFA_ScriptContext* context_ = nullptr;
  CXFA_EventParam* event_ = nullptr;
};

// Told of every FormCalc run that fails, with the script and the engine's
// message (diagnostics of the harnesses); null for none. Runner, script and
// error are borrowed for the call.
using XFA_FailedRunObserver = void (*)(CXFA_ScriptRunner* runner, const CKL_WideString& script,
                                       const CKL_WideString& error);
void XFA_SetFailedRunObserver(XFA_FailedRunObserver observer);

#endif  // XFA_SCRIPT_CXFA_FORMCALCSCRIPTRUNNER_H_
