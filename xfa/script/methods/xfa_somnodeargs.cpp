#include "xfa/script/methods/xfa_somnodeargs.h"

#include <vector>

#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/methods/cxfa_nodelist.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/xfa_somargs.h"
#include "xfa/script/methods/xfa_somruntime.h"

bool XFA_TakeScriptArgNode(CXFA_ScriptRunner* runner, const CXFA_ScriptArg& arg,
                           CXFA_ScriptNodeRef& node, bool* had_object, CKL_WideString& error) {
  node.Release();
  if (had_object) *had_object = false;
  if (XFA_IsJavaScriptRun(runner)) {
    const int32_t type = arg.GetType();
    if (type != XFA_SCRIPTVALUE_EngineObject && type != XFA_SCRIPTVALUE_HostObject) {
      XFA_GetScriptErrorText(runner, XFA_SCRIPTTEXT_ArgumentMismatch, error);
      return false;
    }
  }
  CXFA_ScriptEngineObject* object = arg.ToObject();
  if (!object) return true;
  if (had_object) *had_object = true;
  XFA_GetScriptObjectNode(node, runner, object);
  object->Release();
  return true;
}

bool XFA_SetScriptNodeResult(CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node,
                             CXFA_ScriptArg& result) {
  if (node.IsNull()) return false;
  CXFA_ScriptEngineObject* object = XFA_NewScriptObject(runner, node);
  if (!object) return false;
  result.SetObject(object);
  object->Release();
  return true;
}

bool XFA_SetScriptListResult(CXFA_ScriptRunner* runner, CXFA_NodeList* list,
                             CXFA_ScriptArg& result) {
  CXFA_ScriptEngineObject* object = XFA_NewListScriptObject(runner, list);
  if (!object) return false;
  result.SetObject(object);
  object->Release();
  return true;
}

void XFA_RecordAccessedNode(CXFA_ScriptRunner* runner, const CXFA_ScriptNodeRef& node) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  std::vector<CXFA_ScriptNodeRef>* accessed = context ? context->GetAccessedNodeList() : nullptr;
  if (accessed && !node.IsNull()) accessed->push_back(node);
}
