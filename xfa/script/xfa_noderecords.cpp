#include "xfa/script/xfa_noderecords.h"

#include <unordered_set>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/script/cxfa_scriptnode.h"

namespace xfa_noderecords {

// Scripting runs on one thread; the table holds every parent record this
// layer made and has not yet freed.
std::unordered_set<const void*>& LiveRecords() {
  static std::unordered_set<const void*> records;
  return records;
}

struct ParentRecord {
  CXFA_Node* owner;
  CXFA_ScriptNode* parent;
};

void FreeParentRecord(void* data) {
  auto* record = static_cast<ParentRecord*>(data);
  if (!LiveRecords().erase(record)) return;
  CXFA_ScriptNode* parent = record->parent;
  delete record;
  if (parent) parent->Release();
}

ParentRecord* FindParentRecord(CXFA_Node* node) {
  void* data = nullptr;
  if (!node || !node->GetUserData(XFA_USERDATA_ScriptParent, data) || !data) return nullptr;
  if (!LiveRecords().count(data)) return nullptr;
  auto* record = static_cast<ParentRecord*>(data);
  return record->owner == node ? record : nullptr;
}

CXFA_NodeDataStore* StoreOf(CXFA_Node* node) {
  CXFA_Document* document = node ? node->GetDocument() : nullptr;
  return document ? document->GetStore() : nullptr;
}

}  // namespace xfa_noderecords

CXFA_NodeLife* CXFA_NodeLife::Acquire(CXFA_Node* node) {
  if (!node) return nullptr;
  // The node's record slot belongs to this layer and holds only life
  // records.
  if (auto* record = static_cast<CXFA_NodeLife*>(node->GetRecord())) {
    record->Retain();
    return record;
  }
  auto* record = new CXFA_NodeLife(node);
  // The node holds a reference until it is destroyed.
  record->Retain();
  node->SetRecord(record);
  return record;
}

void CXFA_NodeLife::Release() {
  if (--refs_ > 0) return;
  delete this;
}

void CXFA_NodeLife::OnNodeDestroyed() {
  node_ = nullptr;
  Release();
}

CXFA_ScriptNode* XFA_GetScriptParent(CXFA_Node* node) {
  xfa_noderecords::ParentRecord* record = xfa_noderecords::FindParentRecord(node);
  return record ? record->parent : nullptr;
}

void XFA_SetScriptParent(CXFA_Node* node, CXFA_ScriptNode* parent) {
  CXFA_NodeDataStore* store = xfa_noderecords::StoreOf(node);
  if (!store) return;
  // Taken first: the old entry may hold the only other reference.
  if (parent) parent->Retain();
  // Removing the entry runs its free callback, which releases the old
  // parent; an entry copied from another node has none and just goes.
  store->RemoveData(node, XFA_USERDATA_ScriptParent);
  if (!parent) return;
  auto* record = new xfa_noderecords::ParentRecord{node, parent};
  xfa_noderecords::LiveRecords().insert(record);
  node->SetUserData(XFA_USERDATA_ScriptParent, record, &xfa_noderecords::FreeParentRecord);
}
