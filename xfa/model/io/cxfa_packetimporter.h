// Merges packets of a source document (usually parsed from an imported XDP
// or data stream with the target's node factory) into the open document:
// the form packet's values, attributes, added nodes, lists and page sets,
// and the data packet's groups and values. Nodes are matched by element,
// name and position; nothing of the target is deleted but surplus list
// items, and no container is ever created.
#ifndef XFA_MODEL_IO_CXFA_PACKETIMPORTER_H_
#define XFA_MODEL_IO_CXFA_PACKETIMPORTER_H_

#include <unordered_map>

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

class CXFA_Document;
class CXFA_Node;

class CXFA_PacketImporter {
 public:
  explicit CXFA_PacketImporter(CXFA_Document* document) : document_(document) {}

  void Release() { delete this; }
  // "form", "data", "dataDescription" and "datasets"; false for any other
  // name, a null node or a target packet that cannot be had.
  bool ImportPacket(CKL_WideStringView name, CXFA_Node* node);
  bool ImportAll(CXFA_Document* source);
  // With page_sets_only the page sets of the two root subforms are merged
  // pairwise.
  bool ImportForm(CXFA_Node* node, bool page_sets_only);

 private:
  using Visited = std::unordered_map<CXFA_Node*, CXFA_Node*>;
  void MergeForm(CXFA_Node* source, CXFA_Node* target, Visited& visited);
  void MergeItemsInto(CXFA_Node* source, CXFA_Node* target, Visited& visited);
  void MergeItems(CXFA_Node* source, CXFA_Node* target);
  void MergeData(CXFA_Node* source, CXFA_Node* target);

  CXFA_Document* document_;
};

// Null when memory fails.
CXFA_PacketImporter* XFA_CreatePacketImporter(CXFA_Document* document);

#endif  // XFA_MODEL_IO_CXFA_PACKETIMPORTER_H_
