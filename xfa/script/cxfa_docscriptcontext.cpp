#include "xfa/script/cxfa_docscriptcontext.h"

#include <algorithm>
#include <unordered_set>

#include "base/kl_widechar.h"
#include "xfa/formcalc/fm_engine.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/script/xfa_noderecords.h"
#include "xfa/script/xfa_somresolver.h"

void XFA_MakeSOMClassName(CKL_WideString& name) {
  if (name.IsEmpty()) return;
  CKL_WideString result(u"XFA_SOM");
  result += KL_WideCharUpper(name[0]);
  result += name.Mid(1);
  name = result;
}

namespace docscriptcontext_detail {

// The tops of the trees that hold a node the document is to purge under
// another node: a node of the document that a script took out and linked
// again, maybe under a node the script made and never linked.
std::unordered_set<const CXFA_Node*> TopsOverPurgedNodes(const std::vector<CXFA_Node*>& purge) {
  std::unordered_set<const CXFA_Node*> tops;
  for (const CXFA_Node* node : purge) {
    if (!node->GetParent()) continue;
    while (node->GetParent()) node = node->GetParent();
    tops.insert(node);
  }
  return tops;
}

}  // namespace docscriptcontext_detail

CXFA_DocScriptContext::~CXFA_DocScriptContext() {
  XFA_ReleaseScriptNodeArray(resolvedNodes);
  XFA_ReleaseScriptNodeArray(extraNodes);
  XFA_ReleaseScriptNodeArray(upSearchStack);
  if (pendingList) {
    pendingList->Release();
    pendingList = nullptr;
  }
  // A node a script created belongs to the document once it was linked
  // in: the document deletes it with its tree or from its purge list, so
  // only nodes that never left the script's hands are deleted here. One
  // that holds nodes the script took out of the document (laid out, with
  // widgets) goes to the purge list with them, which keeps form nodes
  // until no layout points at them.
  // Deleting one created node deletes the created nodes linked under it,
  // so every node is judged before any goes.
  CXFA_Document* tops_of = nullptr;
  std::unordered_set<const CXFA_Node*> tops;
  std::vector<CXFA_Node*> scratch;
  for (CXFA_Node* node : createdNodes) {
    if (!node || node->GetParent() || node->HasFlag(XFA_NODEFLAG_Inserted)) continue;
    CXFA_Document* document = node->GetDocument();
    if (document) {
      const std::vector<CXFA_Node*>& purge = document->GetPurgeList();
      if (std::find(purge.begin(), purge.end(), node) != purge.end()) continue;
      if (document != tops_of) {
        tops = docscriptcontext_detail::TopsOverPurgedNodes(purge);
        tops_of = document;
      }
      if (tops.count(node)) {
        document->AddPurgeNode(node);
        continue;
      }
    }
    scratch.push_back(node);
  }
  createdNodes.clear();
  for (CXFA_Node* node : scratch) delete node;
  pendingNode.Release();
  thisNode.Release();
  if (targetLife) targetLife->Release();
}

void CXFA_DocScriptContext::SetEventInfo(CXFA_EventParam* event) {
  eventInfo = event;
  if (targetLife) targetLife->Release();
  targetLife = nullptr;
  recordedTarget = nullptr;
  if (event && event->target) {
    recordedTarget = event->target;
    targetLife = CXFA_NodeLife::Acquire(event->target->GetNode());
  }
}

void CXFA_DocScriptContext::SetEventTarget(CXFA_WidgetData* data) {
  if (!eventInfo) return;
  eventInfo->target = data;
  SetEventInfo(eventInfo);
}

CXFA_Node* CXFA_DocScriptContext::GetEventTargetNode() const {
  if (!eventInfo || !eventInfo->target || eventInfo->target != recordedTarget || !targetLife)
    return nullptr;
  return targetLife->Get();
}

void CXFA_DocScriptContext::Release() { delete this; }

void CXFA_DocScriptContext::SetThisNode(CXFA_ScriptRuntime* runtime,
                                        const CXFA_ScriptNodeRef& node) {
  thisNode.Assign(node);
  SetPendingNode(node);
  if (!runtime) return;
  CKL_WideString name;
  node.GetClassName(name);
  XFA_MakeSOMClassName(name);
  runtime->SetContextClass(runtime->FindClass(static_cast<const KL_WCHAR*>(name)));
}

void CXFA_DocScriptContext::SetResolvedNodes(const std::vector<CXFA_ScriptNode*>& nodes) {
  // Take the new references first, so that handing in the context's own
  // list (released below) empties it instead of reading freed nodes.
  if (&nodes == &resolvedNodes) {
    XFA_ReleaseScriptNodeArray(resolvedNodes);
    return;
  }
  XFA_ReleaseScriptNodeArray(resolvedNodes);
  for (CXFA_ScriptNode* node : nodes) {
    if (node) node->Retain();
    resolvedNodes.push_back(node);
  }
}

void CXFA_DocScriptContext::SetPendingList(CXFA_ScriptEngineObject* list) {
  // A list replaced before an object took it would otherwise leak; null
  // clears the slot after an object took the list (Bind).
  if (pendingList && list && pendingList != list) pendingList->Release();
  pendingList = list;
}

namespace xfa_docscriptcontext {

using RootGetter = void (CXFA_ScriptModelProvider::*)(CXFA_ScriptNodeRef&);

void GetRoot(CXFA_ScriptModelProvider* provider, RootGetter getter, CXFA_ScriptNodeRef& out) {
  if (provider)
    (provider->*getter)(out);
  else
    out.Release();
}

}  // namespace xfa_docscriptcontext

void CXFA_DocScriptContext::GetFormRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetFormModel, out);
}
void CXFA_DocScriptContext::GetTemplateRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetTemplateModel, out);
}
void CXFA_DocScriptContext::GetConfigRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetConfigModel, out);
}
void CXFA_DocScriptContext::GetLocaleSetRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetLocaleSetRoot, out);
}
void CXFA_DocScriptContext::GetDataRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetDataModel, out);
}
void CXFA_DocScriptContext::GetDatasetsRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetDatasetsModel, out);
}
void CXFA_DocScriptContext::GetDataDescriptionRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetDataDescription, out);
}
void CXFA_DocScriptContext::GetConnectionSetRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetConnectionSetRoot,
                                out);
}
void CXFA_DocScriptContext::GetHostRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetHostModel, out);
}
void CXFA_DocScriptContext::GetEventRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetEventModel, out);
}
void CXFA_DocScriptContext::GetLayoutRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetLayoutModel, out);
}
void CXFA_DocScriptContext::GetXFARoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetXfaRoot, out);
}
void CXFA_DocScriptContext::GetRecordRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetRecord, out);
}
void CXFA_DocScriptContext::GetSourceSetRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetSourceSetRoot, out);
}
void CXFA_DocScriptContext::GetSignatureRoot(CXFA_ScriptNodeRef& out) {
  xfa_docscriptcontext::GetRoot(modelProvider, &CXFA_ScriptModelProvider::GetSignatureModel, out);
}

void CXFA_DocScriptContext::SetScriptLocale(IXFA_Locale* locale) {
  if (formCalcRuntime) FM_SetScriptLocale(locale);
}

bool CXFA_DocScriptContext::HasStrictScoping() {
  CXFA_DocView* view = GetDocView();
  CXFA_FormDocument* form = view ? view->GetDocument() : nullptr;
  CXFA_Document* document = form ? form->GetXFADocument() : nullptr;
  return document && document->HasStrictScoping(1);
}

int32_t CXFA_DocScriptContext::ResolveSingle(const std::vector<CXFA_ScriptNode*>& start,
                                             CKL_WideStringView expression, CXFA_ScriptNodeRef& out,
                                             uint32_t flags) {
  std::vector<CXFA_ScriptNode*> found;
  const int32_t answer = ResolveObjects(start, expression, found, flags);
  if (answer >= 1 && !found.empty()) {
    // "parent" at the root finds an empty entry.
    if (found[0]) found[0]->Retain();
    out.Assign(CXFA_ScriptNodeRef(found[0]));
    XFA_ReleaseScriptNodeArray(found);
    return 1;
  }
  XFA_ReleaseScriptNodeArray(found);
  return answer < 1 ? answer : 0;
}

int32_t CXFA_DocScriptContext::ResolveObjects(const std::vector<CXFA_ScriptNode*>& start,
                                              CKL_WideStringView expression,
                                              std::vector<CXFA_ScriptNode*>& results,
                                              uint32_t flags) {
  return XFA_ResolveSOMExpression(this, this, start, expression, results, flags);
}

CXFA_Node* CXFA_DocScriptContext::MapNode(CXFA_Node* node) {
  if (!node || !GetDocView()) return nullptr;
  std::vector<CXFA_Node*> widgets;
  constexpr KL_UINT32 kOneOfProperties = 0x04;
  node->GetNodeList(widgets, kOneOfProperties, XFA_ELEMENT_Unknown, 1);
  return widgets.empty() ? nullptr : widgets[0];
}
