// What script nodes keep on a DOM node: a life record that the node's
// destruction clears, so adapters held by scripts across runs learn that
// their node is gone instead of reading freed memory; and the script
// parent, the counted parent that scripts see in place of the DOM parent.
//
// The life record hangs on the node itself (CXFA_Node::GetRecord), so
// making an adapter costs no lookup. The script parent lives in the
// document's node data store with a free callback. The store copies user
// data between nodes without callbacks (data group copies), so every parent
// record names the node it was made for and is found in a table of live
// records before it is believed.
#ifndef XFA_SCRIPT_XFA_NODERECORDS_H_
#define XFA_SCRIPT_XFA_NODERECORDS_H_

#include <cstdint>

#include "xfa/model/dom/cxfa_node.h"

class CXFA_ScriptNode;

// Reserved: scripts can neither set nor read user data under this key.
constexpr uint32_t XFA_USERDATA_NodeLife = 0x5846414C;  // "XFAL"

// A counted record of one DOM node; Get answers null once the node is
// deleted.
class CXFA_NodeLife final : public CXFA_NodeRecord {
 public:
  // A new reference to the node's record, made on first request; null for
  // a null node.
  static CXFA_NodeLife* Acquire(CXFA_Node* node);

  void Retain() { ++refs_; }
  void Release();
  // Borrowed: the node, or null once it is deleted.
  CXFA_Node* Get() const { return node_; }

 private:
  explicit CXFA_NodeLife(CXFA_Node* node) : node_(node) {}
  ~CXFA_NodeLife() = default;
  // The node's destructor drops the node's own reference.
  void OnNodeDestroyed() override;

  CXFA_Node* node_;
  int32_t refs_ = 1;
};

// Borrowed: the script parent stored on the node, or null.
CXFA_ScriptNode* XFA_GetScriptParent(CXFA_Node* node);
// Releases the stored script parent and stores parent (its own reference)
// unless it is null. The node's unlinking or deletion releases it too.
void XFA_SetScriptParent(CXFA_Node* node, CXFA_ScriptNode* parent);

#endif  // XFA_SCRIPT_XFA_NODERECORDS_H_
