// The script model provider of a form document: builds, links and caches
// the roots scripts start from. Construction builds the whole tree through
// the "xfa" root; destruction breaks the reference cycles between the
// roots and their children before releasing them.
//
// Without a document view the roots that need one ("form" and the packet
// roots of the view's form document) stay empty and are asked again on
// the next request; no packet is created then.
#ifndef XFA_SCRIPT_CXFA_DOCSCRIPTMODELPROVIDER_H_
#define XFA_SCRIPT_CXFA_DOCSCRIPTMODELPROVIDER_H_

#include "xfa/model/script/cxfa_scriptservices.h"

class CXFA_DocScriptModelProvider final : public CXFA_ScriptModelProvider {
 public:
  // Neither is owned; both may be null.
  CXFA_DocScriptModelProvider(CXFA_App* app, CXFA_DocView* view);
  ~CXFA_DocScriptModelProvider() override;

  void GetFormModel(CXFA_ScriptNodeRef& out) override;
  void GetTemplateModel(CXFA_ScriptNodeRef& out) override;
  void GetConfigModel(CXFA_ScriptNodeRef& out) override;
  void GetLocaleSetRoot(CXFA_ScriptNodeRef& out) override;
  void GetDataModel(CXFA_ScriptNodeRef& out) override;
  void GetDatasetsModel(CXFA_ScriptNodeRef& out) override;
  void GetDataDescription(CXFA_ScriptNodeRef& out) override;
  void GetConnectionSetRoot(CXFA_ScriptNodeRef& out) override;
  void GetHostModel(CXFA_ScriptNodeRef& out) override;
  void GetEventModel(CXFA_ScriptNodeRef& out) override;
  void GetLayoutModel(CXFA_ScriptNodeRef& out) override;
  void GetXfaRoot(CXFA_ScriptNodeRef& out) override;
  void GetRecord(CXFA_ScriptNodeRef& out) override;
  void GetSourceSetRoot(CXFA_ScriptNodeRef& out) override;
  void GetSignatureModel(CXFA_ScriptNodeRef& out) override;

 private:
  // The "template" and "config" roots: made once, filled from the packet.
  void GetPacketModel(CXFA_ScriptNodeRef& cache, int32_t packet, CXFA_ScriptNodeRef& out);
  static void Copy(const CXFA_ScriptNodeRef& cache, CXFA_ScriptNodeRef& out);

  // In the order of release, reversed (localeSet goes first, host last).
  CXFA_ScriptNodeRef host_;
  CXFA_ScriptNodeRef event_;
  CXFA_ScriptNodeRef layout_;
  CXFA_ScriptNodeRef xfa_;
  CXFA_ScriptNodeRef datasets_;
  CXFA_ScriptNodeRef record_;
  CXFA_ScriptNodeRef form_;
  CXFA_ScriptNodeRef template_;
  CXFA_ScriptNodeRef config_;
  CXFA_ScriptNodeRef data_;
  CXFA_ScriptNodeRef datadescription_;
  CXFA_ScriptNodeRef connection_set_;
  CXFA_ScriptNodeRef locale_set_;
  CXFA_ScriptNodeRef source_set_;
  CXFA_ScriptNodeRef signature_;
};

// The entries of the script services that this library serves: element
// script nodes, SOM expressions of DOM nodes and the model provider. The
// other entries of services are left as they are.
void XFA_FillScriptNodeServices(XFA_ScriptServices& services);

// A new element script node (one reference) over the node; null for null.
CXFA_ScriptNode* XFA_NewElementScriptNode(CXFA_Node* node);

#endif  // XFA_SCRIPT_CXFA_DOCSCRIPTMODELPROVIDER_H_
