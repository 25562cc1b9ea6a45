#include "forms/cxfa_jsscriptrunner.h"

#include "forms/cxfa_jsruntime.h"
#include "forms/cxfa_jsscriptvalue.h"
#include "js/api/cjs_eventdata.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_runtimeadapter.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_widgetdata.h"

namespace xfa_jsscriptrunner {

// The script-context event each kind of XFA event record becomes; kinds
// not listed run as a batch event.
struct EventKind {
  int32_t xfa_kind;
  JSApi_EventCode event;
};
constexpr EventKind kEventKinds[] = {
    {1, kJSEventFieldKeystroke},  {2, kJSEventDocWillClose},   {3, kJSEventDocOpen},
    {4, kJSEventFieldFocus},      {5, kJSEventFieldBlur},      {6, kJSEventFieldKeystroke},
    {7, kJSEventFieldKeystroke},  {9, kJSEventFieldMouseDown}, {10, kJSEventFieldMouseEnter},
    {11, kJSEventFieldMouseExit}, {12, kJSEventFieldMouseUp},  {15, kJSEventDocDidPrint},
    {16, kJSEventDocDidSave},     {21, kJSEventDocWillPrint},  {22, kJSEventDocWillSave},
    {28, kJSEventFieldCalculate}, {29, kJSEventFieldValidate},
};

JSApi_EventCode EventOf(int32_t xfa_kind) {
  for (const EventKind& kind : kEventKinds) {
    if (kind.xfa_kind == xfa_kind) return kind.event;
  }
  return kJSEventBatchExec;
}

// The record's value text of the kinds whose value goes in and comes back:
// a calculation's result, else the text the value would become.
CKL_WideString& ValueTextOf(CXFA_EventParam& record) {
  return record.type == XFA_EVENT_Calculate ? record.result : record.new_text;
}

bool WritesBack(JSApi_EventCode event) {
  return event == kJSEventFieldKeystroke || event == kJSEventFieldCalculate ||
         event == kJSEventFieldValidate;
}

}  // namespace xfa_jsscriptrunner

CXFA_JSScriptRunner::CXFA_JSScriptRunner(CReader_Document* host, CXFA_JSRuntime* runtime,
                                         CJS_ScriptRuntime* js_runtime, CJS_ScriptContext* context)
    : host_(host), runtime_(runtime), js_runtime_(js_runtime), context_(context) {}

void CXFA_JSScriptRunner::Release() {
  if (runtime_) {
    runtime_->ReleaseRunner(this);
  } else if (owner_) {
    owner_->DestroyScriptContext(this);
  }
  delete this;
}

void CXFA_JSScriptRunner::ForgetRuntime() {
  runtime_ = nullptr;
  js_runtime_ = nullptr;
  context_ = nullptr;
}

CXFA_ScriptRuntime* CXFA_JSScriptRunner::GetRuntime() { return runtime_; }

void CXFA_JSScriptRunner::FireEvent(CXFA_EventParam* event) {
  using namespace xfa_jsscriptrunner;
  event_ = event;
  writes_back_ = false;
  if (!event || !context_) return;
  CKL_WideString target;
  if (event->target) event->target->GetName(target, 2);
  const bool modifier = event->modifier != 0 || (event->flags & kXFAEventFlagModifier) != 0;
  const bool shift = event->shift != 0 || (event->flags & kXFAEventFlagShift) != 0;
  const bool key_down = event->key_down != 0 || (event->flags & kXFAEventFlagKeyDown) != 0;
  const bool will_commit = (event->flags & kXFAEventFlagWillCommit) != 0;
  const JSApi_EventCode code = EventOf(event->type);
  event_value_ = ValueTextOf(*event);
  value_before_ = event_value_;
  event_change_ = event->change;
  sel_start_ = event->sel_start;
  sel_end_ = event->sel_end;
  rc_ = 1;
  writes_back_ = WritesBack(code);
  switch (code) {
    case kJSEventFieldKeystroke:
      context_->OnField_Keystroke(event->commit_key, &event_change_, CKL_WideString(), key_down,
                                  modifier, &sel_end_, &sel_start_, shift, target, &event_value_,
                                  will_commit, event->type == XFA_EVENT_Full, &rc_);
      break;
    case kJSEventDocWillClose:
      context_->OnDoc_WillClose(host_);
      break;
    case kJSEventDocOpen:
      context_->OnDoc_Open(host_, CKL_WideString());
      break;
    case kJSEventFieldFocus:
      context_->OnField_Focus(modifier, shift, target, &event_value_);
      break;
    case kJSEventFieldBlur:
      context_->OnField_Blur(modifier, shift, target, &event_value_);
      break;
    case kJSEventFieldMouseDown:
      context_->OnField_MouseDown(modifier, shift, target);
      break;
    case kJSEventFieldMouseEnter:
      context_->OnField_MouseEnter(modifier, shift, target);
      break;
    case kJSEventFieldMouseExit:
      context_->OnField_MouseExit(modifier, shift, target);
      break;
    case kJSEventFieldMouseUp:
      context_->OnField_MouseUp(modifier, shift, target);
      break;
    case kJSEventDocDidPrint:
      context_->OnDoc_DidPrint(host_);
      break;
    case kJSEventDocDidSave:
      context_->OnDoc_DidSave(host_);
      break;
    case kJSEventDocWillPrint:
      context_->OnDoc_WillPrint(host_);
      break;
    case kJSEventDocWillSave:
      context_->OnDoc_WillSave(host_);
      break;
    case kJSEventFieldCalculate:
      context_->OnField_Calculate(CKL_WideString(), target, &event_value_, &rc_);
      break;
    case kJSEventFieldValidate:
      context_->OnField_Validate(&event_change_, CKL_WideString(), key_down, modifier, shift,
                                 target, &event_value_, &rc_);
      break;
    default:
      context_->OnBatch_Exec(host_);
      break;
  }
}

void CXFA_JSScriptRunner::WriteBackEvent() {
  if (!event_ || !writes_back_) return;
  writes_back_ = false;
  if (event_value_ != value_before_) xfa_jsscriptrunner::ValueTextOf(*event_) = event_value_;
}

int32_t CXFA_JSScriptRunner::RunScript(const CKL_WideString& script, CKL_WideString& error,
                                       CXFA_ScriptValue* result,
                                       CXFA_ScriptEngineObject* this_object) {
  CJS_RuntimeAdapter* adapter = context_ && js_runtime_ ? js_runtime_->GetAdapter() : nullptr;
  if (!adapter) {
    error = CKL_WideString();
    return 0;
  }
  JSValue* value = nullptr;
  CKL_WideString info;
  const bool ran =
      adapter->RunScript(context_, script, info, &value, XFAJS_EngineObjectOf(this_object));
  // A script that closed its document ended the engine runtime during the
  // run, and the context with it: nothing of the run is read after that.
  if (!context_) {
    error = info;
    return ran ? 1 : 0;
  }
  if (ran && value) {
    if (auto* js_result = dynamic_cast<CXFA_JSScriptValue*>(result)) js_result->Assign(value);
  }
  error = ran ? CKL_WideString() : info;
  WriteBackEvent();
  return ran ? 1 : 0;
}

bool CXFA_JSScriptRunner::Run(const CKL_WideString& script, CKL_WideString& error,
                              CXFA_ScriptValue* result, void* this_object) {
  return RunScript(script, error, result, static_cast<CXFA_ScriptEngineObject*>(this_object)) == 1;
}

CXFA_JSScriptRunner* XFAJS_RunnerOfContext(void* host_context) {
  if (!host_context) return nullptr;
  CJS_ScriptContext* context = JSApi_ObjectFromKey(static_cast<CJS_ContextKey*>(host_context));
  CJS_ScriptRuntime* js_runtime = context ? context->GetRuntime() : nullptr;
  CJS_RuntimeAdapter* adapter = js_runtime ? js_runtime->GetAdapter() : nullptr;
  CXFA_JSRuntime* runtime =
      adapter ? CXFA_JSRuntime::FromHostValue(adapter->GetHostValue()) : nullptr;
  auto* runner = static_cast<CXFA_JSScriptRunner*>(context->GetOptionB());
  return runtime && runtime->HasRunner(runner) ? runner : nullptr;
}
