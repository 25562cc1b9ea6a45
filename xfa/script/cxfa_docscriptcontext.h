// The script context of one run: the this node, the pending node and list
// of native objects under construction, the nodes of the last lookups and
// the nodes scripts created, the run's runtimes and event, the nodes a run
// reads, the state of SOM resolution, and the model roots through the
// document's model provider. It is also the node mapper that SOM
// resolution hands to script nodes (a "ui" element maps to its widget).
#ifndef XFA_SCRIPT_CXFA_DOCSCRIPTCONTEXT_H_
#define XFA_SCRIPT_CXFA_DOCSCRIPTCONTEXT_H_

#include <vector>

#include "xfa/model/script/cxfa_scriptservices.h"

class CXFA_NodeLife;
class CXFA_WidgetData;

class CXFA_DocScriptContext final : public CXFA_ScriptContext, public CXFA_NodeMapper {
 public:
  CXFA_DocScriptContext() = default;
  CXFA_DocScriptContext(const CXFA_DocScriptContext&) = delete;
  CXFA_DocScriptContext& operator=(const CXFA_DocScriptContext&) = delete;

  void Release() override;
  void SetModelProvider(CXFA_ScriptModelProvider* provider) override { modelProvider = provider; }
  void SetThisNode(CXFA_ScriptRuntime* runtime, const CXFA_ScriptNodeRef& node) override;
  CXFA_App* GetApp() override { return modelProvider ? modelProvider->GetApp() : nullptr; }
  void GetThisNode(CXFA_ScriptNodeRef& out) override { out = thisNode; }
  void SetPendingNode(const CXFA_ScriptNodeRef& node) override { pendingNode.Assign(node); }
  void GetPendingNode(CXFA_ScriptNodeRef& out) override { out = pendingNode; }
  CXFA_DocView* GetDocView() override {
    return modelProvider ? modelProvider->GetDocView() : nullptr;
  }
  CXFA_ScriptRuntime* GetFormCalcRuntime() override { return formCalcRuntime; }
  void SetJavaScriptFlag(int32_t flag) override { isJavaScript = flag; }
  int32_t IsJavaScript() override { return isJavaScript; }
  void SetFormCalcRuntime(CXFA_ScriptRuntime* runtime) override { formCalcRuntime = runtime; }
  CXFA_ScriptRuntime* GetJavaScriptRuntime() override { return javaScriptRuntime; }
  void SetJavaScriptRuntime(CXFA_ScriptRuntime* runtime) override { javaScriptRuntime = runtime; }
  void SetResolvedNodes(const std::vector<CXFA_ScriptNode*>& nodes) override;
  std::vector<CXFA_ScriptNode*>* GetResolvedNodes() override { return &resolvedNodes; }
  std::vector<CXFA_Node*>* GetCreatedNodes() override { return &createdNodes; }
  std::vector<CXFA_ScriptNode*>* GetExtraNodes() override { return &extraNodes; }
  void SetScriptObjectCache(CXFA_ScriptObjectCache* cache) override { scriptObjectCache = cache; }
  CXFA_ScriptObjectCache* GetScriptObjectCache() override { return scriptObjectCache; }
  int32_t HasPendingList() override { return hasPendingList; }
  void SetPendingListFlag(int32_t flag) override { hasPendingList = flag; }
  void SetPendingList(CXFA_ScriptEngineObject* list) override;
  CXFA_ScriptEngineObject* GetPendingList() override { return pendingList; }
  void GetFormRoot(CXFA_ScriptNodeRef& out) override;
  void GetTemplateRoot(CXFA_ScriptNodeRef& out) override;
  void GetConfigRoot(CXFA_ScriptNodeRef& out) override;
  void GetLocaleSetRoot(CXFA_ScriptNodeRef& out) override;
  void GetDataRoot(CXFA_ScriptNodeRef& out) override;
  void GetDatasetsRoot(CXFA_ScriptNodeRef& out) override;
  void GetDataDescriptionRoot(CXFA_ScriptNodeRef& out) override;
  void GetConnectionSetRoot(CXFA_ScriptNodeRef& out) override;
  void GetHostRoot(CXFA_ScriptNodeRef& out) override;
  void GetEventRoot(CXFA_ScriptNodeRef& out) override;
  void GetLayoutRoot(CXFA_ScriptNodeRef& out) override;
  void GetXFARoot(CXFA_ScriptNodeRef& out) override;
  void GetRecordRoot(CXFA_ScriptNodeRef& out) override;
  void GetSourceSetRoot(CXFA_ScriptNodeRef& out) override;
  void GetSignatureRoot(CXFA_ScriptNodeRef& out) override;
  // Also records the event's target through its node's life record, while
  // the raiser still vouches for the pointer.
  void SetEventInfo(CXFA_EventParam* event) override;
  CXFA_EventParam* GetEventInfo() override { return eventInfo; }
  // Makes data the current event's target (null clears it) and records it.
  void SetEventTarget(CXFA_WidgetData* data);
  // Borrowed: the node of the recorded target while the record's pointer
  // is still the event's target and the node lives; null otherwise. The
  // target's widget data is then looked up again by that node, so that a
  // script that removed the target's instance reads no freed memory.
  CXFA_Node* GetEventTargetNode() const;
  void SetAccessedNodeList(std::vector<CXFA_ScriptNodeRef>* list) override { accessedNodes = list; }
  std::vector<CXFA_ScriptNodeRef>* GetAccessedNodeList() override { return accessedNodes; }
  std::vector<CXFA_ScriptNode*>* GetUpSearchStack() override { return &upSearchStack; }
  void SetSecondPass(int32_t flag) override { secondPass = flag; }
  int32_t IsSecondPass() override { return secondPass; }
  int32_t GetResolutionMode() override { return resolutionMode; }
  void SetResolutionMode(int32_t mode) override { resolutionMode = mode; }
  void SetScriptLocale(IXFA_Locale* locale) override;
  bool HasStrictScoping() override;
  int32_t ResolveSingle(const std::vector<CXFA_ScriptNode*>& start, CKL_WideStringView expression,
                        CXFA_ScriptNodeRef& out, uint32_t flags) override;
  int32_t ResolveObjects(const std::vector<CXFA_ScriptNode*>& start, CKL_WideStringView expression,
                         std::vector<CXFA_ScriptNode*>& results, uint32_t flags) override;
  using CXFA_ScriptContext::ResolveObjects;

  // A "ui" element's widget child (its one-of property) while a document
  // view is set; null otherwise.
  CXFA_Node* MapNode(CXFA_Node* node) override;

 private:
  ~CXFA_DocScriptContext() override;

  CXFA_ScriptModelProvider* modelProvider = nullptr;
  CXFA_ScriptNodeRef thisNode;
  CXFA_ScriptNodeRef pendingNode;
  std::vector<CXFA_ScriptNode*> resolvedNodes;
  CXFA_ScriptObjectCache* scriptObjectCache = nullptr;
  int32_t hasPendingList = 0;
  CXFA_ScriptEngineObject* pendingList = nullptr;
  std::vector<CXFA_Node*> createdNodes;
  std::vector<CXFA_ScriptNode*> extraNodes;
  CXFA_ScriptRuntime* formCalcRuntime = nullptr;
  CXFA_ScriptRuntime* javaScriptRuntime = nullptr;
  CXFA_EventParam* eventInfo = nullptr;
  // The target the record below was taken for, never dereferenced.
  const CXFA_WidgetData* recordedTarget = nullptr;
  CXFA_NodeLife* targetLife = nullptr;
  std::vector<CXFA_ScriptNodeRef>* accessedNodes = nullptr;
  int32_t isJavaScript = 0;
  std::vector<CXFA_ScriptNode*> upSearchStack;
  int32_t secondPass = 1;
  int32_t resolutionMode = 0;
};

// "XFA_SOM" + the name with its first character in upper case, in place;
// an empty name stays empty.
void XFA_MakeSOMClassName(CKL_WideString& name);

#endif  // XFA_SCRIPT_CXFA_DOCSCRIPTCONTEXT_H_
