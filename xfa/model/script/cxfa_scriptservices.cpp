#include "xfa/model/script/cxfa_scriptservices.h"

#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"

#include <utility>

namespace xfa_scriptservices {

const XFA_ScriptServices* g_services = nullptr;

}  // namespace xfa_scriptservices

void XFA_SetScriptServices(const XFA_ScriptServices* services) {
  xfa_scriptservices::g_services = services;
}

const XFA_ScriptServices* XFA_GetScriptServices() { return xfa_scriptservices::g_services; }

bool CXFA_ScriptObjectCache::IsLive(CXFA_Node* key, const Entry& entry) {
  return entry.element.IsNull() || entry.element.GetXFANode() == key;
}

void CXFA_ScriptObjectCache::Store(CXFA_Node* key, Entry entry) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(key, std::move(entry));
    return;
  }
  // A dead entry's object still belongs to its runtime until close.
  if (!IsLive(key, it->second)) retired_.push_back(std::move(it->second));
  it->second = std::move(entry);
}

void CXFA_ScriptObjectCache::Add(const CXFA_ScriptNodeRef& element, void* object,
                                 bool java_script) {
  CXFA_Node* key = element.GetXFANode();
  if (!key) return;
  Store(key, Entry{object, java_script, element});
}

bool CXFA_ScriptObjectCache::Lookup(const CXFA_ScriptNodeRef& element, void*& object,
                                    bool& java_script) const {
  const Entry* entry = Lookup(element.GetXFANode());
  if (!entry) return false;
  object = entry->object;
  java_script = entry->java_script;
  return true;
}

void CXFA_ScriptObjectCache::Register(CXFA_Node* node, void* object, bool java_script) {
  if (!node) return;
  Store(node, Entry{object, java_script, CXFA_ScriptNodeRef::CreateForNode(node)});
}

const CXFA_ScriptObjectCache::Entry* CXFA_ScriptObjectCache::Lookup(CXFA_Node* node) const {
  if (!node) return nullptr;
  auto it = entries_.find(node);
  if (it == entries_.end() || !IsLive(node, it->second)) return nullptr;
  return &it->second;
}

std::vector<CXFA_ScriptObjectCache::Entry> CXFA_ScriptObjectCache::TakeDeadEntries() {
  std::vector<Entry> dead = std::move(retired_);
  retired_.clear();
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (IsLive(it->first, it->second)) {
      ++it;
      continue;
    }
    dead.push_back(std::move(it->second));
    it = entries_.erase(it);
  }
  return dead;
}

std::vector<const CXFA_ScriptObjectCache::Entry*> CXFA_ScriptObjectCache::AllEntries() const {
  std::vector<const Entry*> all;
  all.reserve(entries_.size() + retired_.size());
  for (const auto& entry : entries_) all.push_back(&entry.second);
  for (const Entry& entry : retired_) all.push_back(&entry);
  return all;
}

CXFA_ScriptProvider* XFA_CreateScriptProvider() {
  const XFA_ScriptServices* s = XFA_GetScriptServices();
  return s && s->create_script_provider ? s->create_script_provider() : nullptr;
}

void XFA_DestroyScriptProvider(CXFA_ScriptProvider* provider) {
  const XFA_ScriptServices* s = XFA_GetScriptServices();
  if (provider && s && s->destroy_script_provider) s->destroy_script_provider(provider);
}

void XFA_InitFormCalcEngine(IXFA_AppProvider* host, int32_t flags) {
  const XFA_ScriptServices* s = XFA_GetScriptServices();
  if (s && s->init_formcalc_engine) s->init_formcalc_engine(host, flags);
}

void XFA_TerminateFormCalcEngine() {
  const XFA_ScriptServices* s = XFA_GetScriptServices();
  if (s && s->terminate_formcalc_engine) s->terminate_formcalc_engine();
}

CXFA_FormCalcRuntime* XFA_CreateFormCalcRuntime() {
  const XFA_ScriptServices* s = XFA_GetScriptServices();
  return s && s->create_formcalc_runtime ? s->create_formcalc_runtime() : nullptr;
}

void XFA_DestroyFormCalcRuntime(CXFA_FormCalcRuntime* runtime) {
  const XFA_ScriptServices* s = XFA_GetScriptServices();
  if (runtime && s && s->destroy_formcalc_runtime) s->destroy_formcalc_runtime(runtime);
}

void XFA_SetFormCalcLocaleProvider(IXFA_LocaleProvider* provider) {
  const XFA_ScriptServices* s = XFA_GetScriptServices();
  if (s && s->set_formcalc_locale_provider) s->set_formcalc_locale_provider(provider);
}

CXFA_ScriptModelProvider* XFA_CreateScriptModelProvider(CXFA_App* app, CXFA_DocView* view) {
  const XFA_ScriptServices* s = XFA_GetScriptServices();
  return s && s->create_model_provider ? s->create_model_provider(app, view) : nullptr;
}

bool XFA_GetSOMExpression(CXFA_Node* node, int32_t mode, CKL_WideString& expression) {
  const XFA_ScriptServices* s = XFA_GetScriptServices();
  return node && s && s->get_som_expression && s->get_som_expression(node, mode, expression);
}

int32_t XFA_ResolveSOM(CXFA_Node* start, const CKL_WideString& expression, uint32_t options,
                       std::vector<CXFA_Node*>& found) {
  const XFA_ScriptServices* s = XFA_GetScriptServices();
  if (!s || !s->resolve_som) return 0;
  return s->resolve_som(start, expression, options, found);
}

int32_t XFA_ResolveSOMInDocument(CXFA_Document* document, const CKL_WideString& expression,
                                 uint32_t options, std::vector<CXFA_Node*>& found) {
  const XFA_ScriptServices* s = XFA_GetScriptServices();
  if (!s) return 0;
  if (s->resolve_som_in_document)
    return document ? s->resolve_som_in_document(document, expression, options, found) : 0;
  return s->resolve_som ? s->resolve_som(nullptr, expression, options, found) : 0;
}

CXFA_Node* XFA_GetScriptNodeXFANode(CXFA_ScriptNode* node) {
  if (!node) return nullptr;
  const int32_t kind = node->GetKind();
  return kind == 1 || kind == 11 ? node->GetXFANode() : nullptr;
}

void CXFA_ScriptModelProvider::GetPacketRoot(CXFA_ScriptNodeRef& out, int32_t packet) {
  out.Release();
  CXFA_FormDocument* document = view_ ? view_->GetDocument() : nullptr;
  CXFA_App* app = app_ ? app_ : (document ? document->GetApp() : nullptr);
  CXFA_DocHandler* handler = app && document ? app->GetDocHandler() : nullptr;
  if (!handler) return;
  switch (packet) {
    case kTemplatePacket:
      handler->GetTemplateRoot(out, document);
      break;
    case kFormPacket:
      handler->GetFormRoot(out, document);
      break;
    case kConfigPacket:
      handler->GetConfigRoot(out, document);
      break;
    case kLocaleSetPacket:
      handler->GetLocaleSetRoot(out, document);
      break;
    case kDataPacket:
      handler->GetDataRoot(out, document);
      break;
    case kDataDescriptionPacket:
      handler->GetDataDescriptionRoot(out, document);
      break;
    case kConnectionSetPacket:
      handler->GetConnectionSetRoot(out, document);
      break;
    case kDatasetsPacket:
      handler->GetDatasetsRoot(out, document);
      break;
    case kSourceSetPacket:
      handler->GetSourceSetRoot(out, document);
      break;
    default:
      break;
  }
}

void CXFA_ScriptContext::AddDefaultStartNode(std::vector<CXFA_ScriptNodeRef>& start) {
  CXFA_ScriptNodeRef root;
  GetXFARoot(root);
  if (!root.IsNull()) start.push_back(root);
}

int32_t CXFA_ScriptContext::ResolveObjects(const std::vector<CXFA_ScriptNodeRef>& start,
                                           const CKL_WideString& expression, uint32_t options,
                                           std::vector<CXFA_ScriptNodeRef>& found) {
  std::vector<CXFA_ScriptNode*> nodes;
  nodes.reserve(start.size());
  for (const CXFA_ScriptNodeRef& handle : start) {
    if (!handle.IsNull()) nodes.push_back(handle.Get());
  }
  std::vector<CXFA_ScriptNode*> results;
  const int32_t answer = ResolveObjects(
      nodes, CKL_WideStringView(static_cast<const char16_t*>(expression), expression.GetLength()),
      results, options);
  for (CXFA_ScriptNode* node : results) found.emplace_back(node);
  return answer;
}
