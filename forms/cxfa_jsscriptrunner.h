// One JavaScript script run of an XFA form: a script context of the engine
// runtime, which keeps the runner as its second option word so the engine
// callbacks find the runner again, the XFA side's context the owner gives
// it, and the event record of the run.
#ifndef FORMS_CXFA_JSSCRIPTRUNNER_H_
#define FORMS_CXFA_JSSCRIPTRUNNER_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "xfa/model/script/cxfa_scriptruntime.h"

class CJS_ScriptContext;
class CJS_ScriptRuntime;
class CReader_Document;
class CXFA_JSRuntime;
struct CXFA_EventParam;

class CXFA_JSScriptRunner final : public CXFA_ScriptRunner {
 public:
  // All borrowed; the context belongs to the engine runtime.
  CXFA_JSScriptRunner(CReader_Document* host, CXFA_JSRuntime* runtime,
                      CJS_ScriptRuntime* js_runtime, CJS_ScriptContext* context);
  CXFA_JSScriptRunner(const CXFA_JSScriptRunner&) = delete;
  CXFA_JSScriptRunner& operator=(const CXFA_JSScriptRunner&) = delete;

  // The runtime gives the script context back and tells the owner; then
  // the runner is deleted.
  void Release() override;
  void SetFlags(uint32_t flags) override { flags_ = flags; }
  uint32_t GetFlags() override { return flags_; }
  CXFA_ScriptRuntime* GetRuntime() override;
  // Prepares the script context's event from the record's kind (1, 6, 7
  // keystroke, 2 will-close, 3 open, 4 focus, 5 blur, 9-12 the mouse, 15,
  // 16, 21, 22 print and save, 28 calculate, 29 validate, any other kind a
  // batch run). For keystroke, calculate and validate the record's value
  // text goes in, and a value the script sets comes back after the run.
  void FireEvent(CXFA_EventParam* event) override;
  // Runs the text in the context with the object (may be null) as the
  // run's variables object; the result handle (may be null) receives the
  // script's value. 1 when it ran, else 0 with the engine's message.
  int32_t RunScript(const CKL_WideString& script, CKL_WideString& error, CXFA_ScriptValue* result,
                    CXFA_ScriptEngineObject* this_object) override;

  // The document layer's names.
  void SetContext(CXFA_ScriptContext* context) override { xfa_context_ = context; }
  CXFA_ScriptContext* GetContext() override { return xfa_context_; }
  CXFA_ScriptContext* CreateContext() override { return xfa_context_; }
  void SetEventParam(CXFA_EventParam* event) override { FireEvent(event); }
  void SetEventInfo(CXFA_EventParam* event) override { FireEvent(event); }
  bool Run(const CKL_WideString& script, CKL_WideString& error, CXFA_ScriptValue* result,
           void* this_object) override;

  // Borrowed: the engine's script context, null once the engine runtime
  // ended.
  CJS_ScriptContext* GetScriptContext() const { return context_; }
  CReader_Document* GetHost() const { return host_; }
  // The engine runtime ended (its contexts with it), or the binding did.
  void ForgetScriptContext() {
    context_ = nullptr;
    js_runtime_ = nullptr;
  }
  void ForgetRuntime();
  // The owner that made the XFA side's context, told again at the end.
  void SetOwner(CXFA_ScriptProvider* owner) { owner_ = owner; }
  CXFA_ScriptProvider* GetOwner() const { return owner_; }

 private:
  ~CXFA_JSScriptRunner() override = default;
  // The value of a run for keystroke, calculate and validate goes back
  // into the record.
  void WriteBackEvent();

  CReader_Document* host_;
  CXFA_JSRuntime* runtime_;
  CJS_ScriptRuntime* js_runtime_;
  CJS_ScriptContext* context_;
  CXFA_ScriptContext* xfa_context_ = nullptr;
  CXFA_ScriptProvider* owner_ = nullptr;
  uint32_t flags_ = 0;

  // The event of the next run; the context reads and writes these while
  // the run lasts.
  CXFA_EventParam* event_ = nullptr;
  bool writes_back_ = false;
  CKL_WideString event_value_;
  CKL_WideString value_before_;
  CKL_WideString event_change_;
  int32_t sel_start_ = 0;
  int32_t sel_end_ = 0;
  int32_t rc_ = 1;
};

// Borrowed: the runner of an engine callback's host context (a script
// context whose second option word is a runner); null for any other.
CXFA_JSScriptRunner* XFAJS_RunnerOfContext(void* host_context);

#endif  // FORMS_CXFA_JSSCRIPTRUNNER_H_
