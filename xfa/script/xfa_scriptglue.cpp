#include "xfa/script/xfa_scriptglue.h"

#include <cstring>
#include <memory>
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

// The model's lookups by SOM expression: resolved as a script would,
// through a context over the document's form document, from the start node
// when there is one, else from the scripts' default start. The lookup has a
// provider of its own: the document's keeps the form's top nodes as they
// were when it was made, and one made by a lookup during the merge would
// leave the scripts without the nodes merged after it.
int32_t ResolveIn(CXFA_Document* dom, CXFA_Node* start, const CKL_WideString& expression,
                  uint32_t options, std::vector<CXFA_Node*>& found) {
  auto* notify = dom ? dynamic_cast<CXFA_FormDocNotify*>(dom->GetNotify()) : nullptr;
  CXFA_FormDocument* form = notify ? notify->GetDocument() : nullptr;
  std::unique_ptr<CXFA_ScriptModelProvider> provider(
      form ? XFA_CreateScriptModelProvider(form->GetApp(), form->GetFirstDocView()) : nullptr);
  if (!provider) return 0;
  CXFA_ScriptNodeRef node;
  std::vector<CXFA_ScriptNode*> starts;
  if (start) {
    node = CXFA_ScriptNodeRef::CreateForNode(start);
    if (node.IsNull()) return 0;
    starts.push_back(node.Get());
  }
  auto* context = new CXFA_DocScriptContext();
  context->SetModelProvider(provider.get());
  std::vector<CXFA_ScriptNode*> results;
  const int32_t answer = context->ResolveObjects(
      starts, CKL_WideStringView(static_cast<const char16_t*>(expression), expression.GetLength()),
      results, options);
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

// Without a start node there is no document to resolve in, and nothing is
// found.
int32_t ResolveSOM(CXFA_Node* start, const CKL_WideString& expression, uint32_t options,
                   std::vector<CXFA_Node*>& found) {
  return start ? ResolveIn(start->GetDocument(), start, expression, options, found) : 0;
}

int32_t ResolveSOMInDocument(CXFA_Document* dom, const CKL_WideString& expression, uint32_t options,
                             std::vector<CXFA_Node*>& found) {
  return ResolveIn(dom, nullptr, expression, options, found);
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
  services.resolve_som_in_document = &xfa_scriptglue::ResolveSOMInDocument;
}

void XFA_InstallScriptServices() {
  XFA_FillScriptServices(xfa_scriptglue::g_services);
  XFA_SetScriptServices(&xfa_scriptglue::g_services);
}
