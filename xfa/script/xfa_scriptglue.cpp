#include "xfa/script/xfa_scriptglue.h"

#include <cstring>
#include <new>

#include "base/kl_memory.h"
#include "xfa/formcalc/fm_engine.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/document/cxfa_formdocnotify.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/ixfa_appprovider.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/cxfa_docscriptmodelprovider.h"
#include "xfa/script/cxfa_formcalcruntimeimp.h"
#include "xfa/script/cxfa_scriptproviderimp.h"

namespace xfa_scriptglue {

constexpr int32_t kFirstEngineText = 25;

void FreeMessageTable() {
  const char16_t** table = FM_GetMessageTable();
  if (!table) return;
  for (int i = 0; i < FM_MESSAGE_COUNT; ++i) {
    if (table[i]) KL_Free(const_cast<char16_t*>(table[i]));
    table[i] = nullptr;
  }
}

void DestroyRuntime(CXFA_FormCalcRuntime* runtime) {
  if (!runtime) return;
  runtime->DestroyContext();
  XFA_DestroyFormCalcRuntimeImp(runtime);
}

// The model's lookups by SOM expression from a node: resolved as a script
// would, through a context over the node's form document. Without a start
// node there is no document to resolve in, and nothing is found.
int32_t ResolveSOM(CXFA_Node* start, const CKL_WideString& expression, uint32_t options,
                   std::vector<CXFA_Node*>& found) {
  CXFA_Document* dom = start ? start->GetDocument() : nullptr;
  auto* notify = dom ? dynamic_cast<CXFA_FormDocNotify*>(dom->GetNotify()) : nullptr;
  CXFA_FormDocument* form = notify ? notify->GetDocument() : nullptr;
  CXFA_ScriptModelProvider* provider = form ? form->GetScriptModelProvider() : nullptr;
  CXFA_ScriptNodeRef node = CXFA_ScriptNodeRef::CreateForNode(start);
  if (!provider || node.IsNull()) return 0;
  auto* context = new CXFA_DocScriptContext();
  context->SetModelProvider(provider);
  std::vector<CXFA_ScriptNode*> results;
  const int32_t answer = context->ResolveObjects(
      {node.Get()},
      CKL_WideStringView(static_cast<const char16_t*>(expression), expression.GetLength()), results,
      options);
  int32_t count = 0;
  for (CXFA_ScriptNode* result : results) {
    if (CXFA_Node* xfa = XFA_GetScriptNodeXFANode(result)) {
      found.push_back(xfa);
      ++count;
    }
  }
  XFA_ReleaseScriptNodeArray(results);
  context->Release();
  return answer < 0 ? answer : count;
}

XFA_ScriptServices g_services;

}  // namespace xfa_scriptglue

void XFA_InitFormCalcEngineGlue(IXFA_AppProvider* host, int32_t /*engine_argument*/) {
  // A second application in one process must not leak the first copies.
  xfa_scriptglue::FreeMessageTable();
  const char16_t** table = FM_GetMessageTable();
  for (int i = 0; host && table && i < FM_MESSAGE_COUNT; ++i) {
    CKL_WideString text;
    host->LoadString(xfa_scriptglue::kFirstEngineText + i, text);
    if (text.IsEmpty()) continue;
    const size_t length = static_cast<size_t>(text.GetLength());
    auto* copy = static_cast<char16_t*>(KL_AllocArray(length + 1, sizeof(char16_t)));
    if (!copy) continue;
    std::memcpy(copy, static_cast<const char16_t*>(text), length * sizeof(char16_t));
    copy[length] = 0;
    table[i] = copy;
  }
  FM_InitEngine(nullptr);
}

void XFA_TerminateFormCalcEngineGlue() {
  xfa_scriptglue::FreeMessageTable();
  FM_TerminateEngine();
}

void XFA_SetFormCalcLocaleProviderGlue(IXFA_LocaleProvider* provider) {
  FM_SetLocaleProvider(provider);
}

CXFA_ScriptProvider* XFA_CreateScriptProviderGlue() {
  return new (std::nothrow) CXFA_ScriptProviderImp();
}

void XFA_DestroyScriptProviderGlue(CXFA_ScriptProvider* provider) { delete provider; }

CXFA_FormCalcRuntime* XFA_CreateFormCalcRuntimeGlue() { return XFA_CreateFormCalcRuntimeImp(); }

void XFA_FillScriptServices(XFA_ScriptServices& services) {
  services = XFA_ScriptServices{};
  XFA_FillScriptNodeServices(services);
  services.create_script_provider = &XFA_CreateScriptProviderGlue;
  services.destroy_script_provider = &XFA_DestroyScriptProviderGlue;
  services.init_formcalc_engine = &XFA_InitFormCalcEngineGlue;
  services.terminate_formcalc_engine = &XFA_TerminateFormCalcEngineGlue;
  services.create_formcalc_runtime = &XFA_CreateFormCalcRuntimeGlue;
  services.destroy_formcalc_runtime = &xfa_scriptglue::DestroyRuntime;
  services.set_formcalc_locale_provider = &XFA_SetFormCalcLocaleProviderGlue;
  services.resolve_som = &xfa_scriptglue::ResolveSOM;
}

void XFA_InstallScriptServices() {
  XFA_FillScriptServices(xfa_scriptglue::g_services);
  XFA_SetScriptServices(&xfa_scriptglue::g_services);
}
