#include "xfa/model/document/cxfa_formdocnotify.h"

#include <vector>

#include "base/ckl_widestring.h"
#include "xfa/model/script/cxfa_scriptservices.h"

void CXFA_FormDocNotify::OnPageEvent(CXFA_LayoutItem*, KL_INT32) {}

void CXFA_FormDocNotify::OnNodeEvent(CXFA_Node*, KL_INT32, void*, void*) {}

void CXFA_FormDocNotify::OnLayoutItemEvent(CXFA_LayoutProcessor*, CXFA_LayoutItem*, KL_INT32,
                                           KL_DWORD) {}

CXFA_Node* CXFA_FormDocNotify::ResolveNode(CXFA_Node* start, const char16_t* expression) {
  if (!start || !expression) return nullptr;
  std::vector<CXFA_Node*> found;
  if (XFA_ResolveSOM(start, CKL_WideString(expression), XFA_RESOLVE_FormLookup, found) <= 0 ||
      found.empty())
    return nullptr;
  return found.front();
}

CXFA_DataRefScope* CXFA_FormDocNotify::BeginDataRef(CXFA_Node*, KL_INT32&, KL_INT32&,
                                                    CXFA_DataRefScope*, KL_INT32) {
  return nullptr;
}

CXFA_DataRefScope* CXFA_FormDocNotify::BindInstance(CXFA_Node*, CXFA_DataRefScope*, KL_INT32) {
  return nullptr;
}

bool CXFA_FormDocNotify::BindByDataRef(CXFA_Node*, CXFA_DataRefScope*, KL_INT32) { return false; }

void CXFA_FormDocNotify::ImportValueXML(CXFA_Node*, CKL_XMLNode*) {}

void CXFA_FormDocNotify::ExportValueXML(CXFA_Node*, CKL_WideTextBuf&) {}

KL_FLOAT CXFA_FormDocNotify::MeasureWidget(CXFA_LayoutProcessor*, CXFA_Node*, KL_FLOAT) {
  return 0;
}

KL_INT32 CXFA_FormDocNotify::FindSplitPos(CXFA_LayoutProcessor*, CXFA_Node*, KL_FLOAT&, KL_FLOAT,
                                          KL_DWORD) {
  return 1;
}
