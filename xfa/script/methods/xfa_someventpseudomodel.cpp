#include "xfa/script/methods/xfa_someventpseudomodel.h"

#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/script/cxfa_scriptruntime.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/xfa_somargs.h"
#include "xfa/script/methods/xfa_somruntime.h"

bool XFA_SOMEventPseudoModelNative::som_emit(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                             CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                             CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 0, 0, u"emit", error)) return false;
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  // A script that emits its own event runs again inside itself; the
  // nesting count ends that chain, and emit still answers true.
  if (CXFA_EventParam* param = context ? context->GetEventInfo() : nullptr)
    XFA_ProcessNestedEvent(runner, param);
  return true;
}

bool XFA_SOMEventPseudoModelNative::som_reset(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                              CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                              CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 0, 0, u"reset", error)) return false;
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  CXFA_EventParam* param = context ? context->GetEventInfo() : nullptr;
  if (!param) return true;
  *param = CXFA_EventParam();
  param->type = XFA_EVENT_None;
  param->flag = 1;
  // A fresh event's modifier flag is set.
  param->modifier = 1;
  return true;
}
