#include "xfa/script/cxfa_scriptproviderimp.h"

#include "xfa/script/cxfa_docscriptcontext.h"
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
    CXFA_ScriptRunner* /*runner*/, CXFA_ScriptEngineObject* /*object*/) {
  return nullptr;
}

void CXFA_ScriptProviderImp::SetThisFromObject(CXFA_ScriptRunner* /*runner*/,
                                               CXFA_ScriptEngineObject* /*object*/) {}
