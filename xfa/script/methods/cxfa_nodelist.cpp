#include "xfa/script/methods/cxfa_nodelist.h"

#include <new>

#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/script/cxfa_scriptservices.h"

namespace xfa_nodelist {

// The position of child in the whole DOM child chain of its parent (the
// positions InsertChild and RemoveChild take); -1 when it is not there.
int32_t ChainPosition(CXFA_Node* parent, CXFA_Node* child) {
  if (!parent || !child) return -1;
  int32_t position = 0;
  for (CXFA_Node* walk = parent->GetFirstChild(); walk; walk = walk->GetNextSibling()) {
    if (walk == child) return position;
    ++position;
  }
  return -1;
}

// Unlinks the node from its DOM parent; false when it has none.
bool Unlink(const CXFA_ScriptNodeRef& node) {
  CXFA_Node* dom = node.GetXFANode();
  CXFA_Node* parent = dom ? dom->GetParent() : nullptr;
  const int32_t position = ChainPosition(parent, dom);
  if (position < 0) return false;
  CXFA_ScriptNodeRef owner = CXFA_ScriptNodeRef::CreateForNode(parent);
  if (owner.IsNull()) return false;
  owner.RemoveChild(position);
  return true;
}

void CopyEntry(const std::vector<CXFA_ScriptNodeRef>& nodes, CXFA_ScriptNodeRef& out,
               int32_t index) {
  out.Release();
  if (index >= 0 && index < static_cast<int32_t>(nodes.size()))
    out = nodes[static_cast<size_t>(index)];
}

}  // namespace xfa_nodelist

int32_t CXFA_ChildNodeList::Count(CXFA_ScriptContext* /*context*/) {
  return node_.IsNull() ? 0 : node_.CountChildren(nullptr, 0);
}

void CXFA_ChildNodeList::Append(const CXFA_ScriptNodeRef& node) {
  if (node_.IsNull() || node.IsNull()) return;
  // The document refuses a node that is still linked, so a node of another
  // container is moved: taken out there, then put at the end here.
  CXFA_Node* dom = node.GetXFANode();
  CXFA_Node* here = node_.GetXFANode();
  if (dom && here) {
    for (CXFA_Node* walk = here; walk; walk = walk->GetParent()) {
      if (walk == dom) return;  // a node under itself
    }
  }
  xfa_nodelist::Unlink(node);
  node_.InsertChild(-1, node);
}

void CXFA_ChildNodeList::Insert(const CXFA_ScriptNodeRef& node, const CXFA_ScriptNodeRef& before) {
  if (node_.IsNull() || node.IsNull() || before.IsNull()) return;
  CXFA_ScriptChildCursor cursor;
  cursor.Init(node_, XFA_SCRIPTFILTER_Ordinary);
  bool found = false;
  for (void* position = cursor.First(); position && !found;) {
    CXFA_ScriptNodeRef child;
    cursor.Next(child, &position);
    found = !child.IsNull() && child.IsSameNode(before);
  }
  if (!found) return;
  CXFA_Node* here = node_.GetXFANode();
  // Taking the list's node or one of its ancestors out of its parent would
  // take this list's node with it.
  if (CXFA_Node* dom = node.GetXFANode()) {
    for (CXFA_Node* walk = here; walk; walk = walk->GetParent()) {
      if (walk == dom) return;
    }
  }
  const int32_t at = xfa_nodelist::ChainPosition(here, before.GetXFANode());
  if (at < 0) return;
  CXFA_ScriptNodeRef copy;
  node.Clone(copy);
  if (copy.IsNull()) return;
  node_.InsertChild(at, copy);
  // Only a copy that went in replaces the given node; otherwise the script
  // would lose it.
  CXFA_Node* copied = copy.GetXFANode();
  if (!copied || copied->GetParent() != here) return;
  xfa_nodelist::Unlink(node);
}

void CXFA_ChildNodeList::Remove(const CXFA_ScriptNodeRef& node) {
  if (node_.IsNull() || node.IsNull()) return;
  const int32_t count = node_.CountChildren(nullptr, 0);
  for (int32_t i = 0; i < count; ++i) {
    CXFA_ScriptNodeRef child;
    node_.FindChildByName(child, i, nullptr, 0);
    if (child.IsNull() || !child.IsSameNode(node)) continue;
    const int32_t at = xfa_nodelist::ChainPosition(node_.GetXFANode(), child.GetXFANode());
    if (at >= 0) node_.RemoveChild(at);
    return;
  }
}

void CXFA_ChildNodeList::Item(CXFA_ScriptContext* /*context*/, CXFA_ScriptNodeRef& out,
                              int32_t index) {
  out.Release();
  if (node_.IsNull() || index < 0) return;
  node_.FindChildByName(out, index, nullptr, 0);
}

void CXFA_SameNameNodeList::LookupText(CKL_WideString& text) const {
  node_.GetNamedValue(u"name", text);
}

void CXFA_SameClassNodeList::LookupText(CKL_WideString& text) const { node_.GetClassName(text); }

void CXFA_SameNameNodeList::Resolve(CXFA_ScriptContext* context,
                                    std::vector<CXFA_ScriptNode*>& found) const {
  if (!context || node_.IsNull()) return;
  CKL_WideString text;
  LookupText(text);
  const std::vector<CXFA_ScriptNode*> start{node_.Get()};
  if (context->ResolveObjects(start, CKL_WideStringView(text), found, LookupFlags()) < 0)
    XFA_ReleaseScriptNodeArray(found);
}

int32_t CXFA_SameNameNodeList::Count(CXFA_ScriptContext* context) {
  std::vector<CXFA_ScriptNode*> found;
  Resolve(context, found);
  const int32_t count = static_cast<int32_t>(found.size());
  XFA_ReleaseScriptNodeArray(found);
  return count;
}

void CXFA_SameNameNodeList::Item(CXFA_ScriptContext* context, CXFA_ScriptNodeRef& out,
                                 int32_t index) {
  out.Release();
  std::vector<CXFA_ScriptNode*> found;
  Resolve(context, found);
  if (index >= 0 && index < static_cast<int32_t>(found.size())) {
    CXFA_ScriptNode* node = found[static_cast<size_t>(index)];
    if (node) node->Retain();
    out.Attach(node);
  }
  XFA_ReleaseScriptNodeArray(found);
}

int32_t CXFA_ArrayNodeList::Count(CXFA_ScriptContext* /*context*/) {
  return static_cast<int32_t>(nodes_.size());
}

void CXFA_ArrayNodeList::Append(const CXFA_ScriptNodeRef& node) { nodes_.push_back(node); }

void CXFA_ArrayNodeList::Insert(const CXFA_ScriptNodeRef& node, const CXFA_ScriptNodeRef& before) {
  for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
    if (it->IsSameNode(before)) {
      nodes_.insert(it, node);
      return;
    }
  }
}

void CXFA_ArrayNodeList::Remove(const CXFA_ScriptNodeRef& node) {
  for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
    if (it->IsSameNode(node)) {
      nodes_.erase(it);
      return;
    }
  }
}

void CXFA_ArrayNodeList::Item(CXFA_ScriptContext* /*context*/, CXFA_ScriptNodeRef& out,
                              int32_t index) {
  xfa_nodelist::CopyEntry(nodes_, out, index);
}

void CXFA_ManifestNodeList::ResolveOnce(CXFA_ScriptContext* context) {
  if (resolved_ || !context || node_.IsNull()) return;
  CXFA_ScriptChildCursor cursor;
  cursor.Init(node_, XFA_SCRIPTFILTER_Ordinary);
  const std::vector<CXFA_ScriptNode*> start{node_.Get()};
  for (void* position = cursor.First(); position;) {
    CXFA_ScriptNodeRef child;
    cursor.Next(child, &position);
    if (child.IsNull()) continue;
    CKL_WideString text;
    child.GetString(text);
    std::vector<CXFA_ScriptNode*> found;
    context->ResolveObjects(start, CKL_WideStringView(text), found, XFA_NODELIST_ManifestFlags);
    for (CXFA_ScriptNode* node : found) {
      if (node) node->Retain();
      nodes_.emplace_back(node);
    }
    XFA_ReleaseScriptNodeArray(found);
  }
  resolved_ = 1;
}

int32_t CXFA_ManifestNodeList::Count(CXFA_ScriptContext* context) {
  ResolveOnce(context);
  return static_cast<int32_t>(nodes_.size());
}

void CXFA_ManifestNodeList::Item(CXFA_ScriptContext* context, CXFA_ScriptNodeRef& out,
                                 int32_t index) {
  ResolveOnce(context);
  xfa_nodelist::CopyEntry(nodes_, out, index);
}

CXFA_NodeList* XFA_NewNodeListObject(int32_t kind, const CXFA_ScriptNodeRef& node,
                                     CXFA_ScriptContext* /*context*/) {
  switch (kind) {
    case XFA_NODELIST_Children:
      return new (std::nothrow) CXFA_ChildNodeList(node);
    case XFA_NODELIST_SameName:
      return new (std::nothrow) CXFA_SameNameNodeList(node);
    case XFA_NODELIST_SameClass:
      return new (std::nothrow) CXFA_SameClassNodeList(node);
    case XFA_NODELIST_Array:
      return new (std::nothrow) CXFA_ArrayNodeList();
    case XFA_NODELIST_Manifest:
      return new (std::nothrow) CXFA_ManifestNodeList(node);
    default:
      return nullptr;
  }
}
