#include "xfa/script/cxfa_scriptproviderimp.h"

#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/methods/xfa_somruntime.h"
#include "xfa/script/xfa_somclassregistry.h"

int32_t CXFA_ScriptProviderImp::RegisterClasses(CXFA_ScriptRuntime* runtime) {
  return XFA_RegisterSOMClasses(runtime);
}

void CXFA_ScriptProviderImp::CreateScriptContext(CXFA_ScriptRunner* runner) {
  if (!runner) return;
  auto* context = new CXFA_DocScriptContext();
  runner->SetContext(context);
  CXFA_ScriptRuntime* runtime = runner->GetRuntime();
  if (!runtime) return;
  switch (runtime->GetLanguage()) {
    case XFA_SCRIPTLANG_JavaScript:
      context->SetJavaScriptRuntime(runtime);
      context->SetJavaScriptFlag(1);
      break;
    case XFA_SCRIPTLANG_FormCalc:
      context->SetFormCalcRuntime(runtime);
      context->SetJavaScriptFlag(0);
      break;
    default:
      break;
  }
}

void CXFA_ScriptProviderImp::DestroyScriptContext(CXFA_ScriptRunner* runner) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (context) context->Release();
}

CXFA_ScriptEngineObject* CXFA_ScriptProviderImp::GetVariablesObject(
    CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* object) {
  CXFA_ScriptRuntime* runtime = runner ? runner->GetRuntime() : nullptr;
  if (!runtime) return nullptr;
  CXFA_ScriptNodeRef node;
  XFA_GetScriptObjectNode(node, runner, object);
  if (node.GetKind() != XFA_SCRIPTKIND_Element) return nullptr;
  CKL_WideString name;
  node.GetClassName(name);
  if (name != CKL_WideStringView(u"script")) return nullptr;
  CXFA_ScriptNodeRef parent;
  node.GetParent(parent, false);
  CKL_WideString parent_name;
  if (!parent.IsNull()) parent.GetClassName(parent_name);
  if (parent_name != CKL_WideStringView(u"variables")) return nullptr;
  return XFA_NewVariablesScriptObject(runtime, runner, node);
}

void CXFA_ScriptProviderImp::SetThisFromObject(CXFA_ScriptRunner* runner,
                                               CXFA_ScriptEngineObject* object) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  if (!context) return;
  CXFA_ScriptNodeRef node;
  XFA_GetScriptObjectNode(node, runner, object);
  if (!node.IsNull()) context->SetThisNode(runner->GetRuntime(), node);
}
