// The node operations of the form merge: occurrences, instances of
// instance managers, and the binding of form nodes to data nodes.
#include <algorithm>
#include <vector>

#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"

namespace xfa_node_merge {

constexpr KL_UINT32 kElementDraw = 149;
constexpr KL_UINT32 kElementArea = 46;
constexpr KL_UINT32 kElementSubform = 80;
constexpr KL_UINT32 kElementPageArea = 119;
constexpr KL_UINT32 kElementKeep = 97;
constexpr KL_UINT32 kElementBind = 140;
constexpr KL_UINT32 kElementOccur = 188;
constexpr KL_UINT32 kElementInstanceManager = 133;
constexpr KL_UINT32 kAttrMax = 18;
constexpr KL_UINT32 kAttrMin = 19;
constexpr KL_UINT32 kAttrInitial = 111;
constexpr KL_UINT32 kAttrLayout = 112;
constexpr KL_UINT32 kAttrScope = 215;
constexpr KL_UINT32 kAttrMatch = 216;
constexpr KL_UINT32 kAttrIntact = 222;
constexpr KL_UINT32 kEnumName = 7;
constexpr KL_UINT32 kEnumNone = 10;
constexpr KL_UINT32 kEnumRow = 27;
constexpr KL_UINT32 kEnumContentArea = 80;
constexpr KL_UINT32 kEnumPosition = 129;

bool IsInstanceManager(CXFA_Node* node) {
  return node && node->GetKind() == XFA_NODEKIND_Form &&
         node->GetElement() == kElementInstanceManager;
}

CXFA_FormNode* AsManager(CXFA_Node* node) {
  return IsInstanceManager(node) ? static_cast<CXFA_FormNode*>(node) : nullptr;
}

bool HasName(CXFA_Node* node) {
  CKL_WideString name;
  return node->GetAttribute(u"name", name, false, true) && !name.IsEmpty();
}

}  // namespace xfa_node_merge

namespace nm = xfa_node_merge;

CXFA_FormNode* CXFA_FormNode::CreateInstanceManager(CXFA_Node* template_node) {
  if (!template_node) return nullptr;
  auto* im = new CXFA_FormNode(template_node);
  im->element_ = static_cast<KL_UINT8>(nm::kElementInstanceManager);
  CKL_WideString name;
  template_node->GetAttribute(u"name", name, false, true);
  im->SetAttribute(u"name", CKL_WideString(u"_") + name, false);
  return im;
}

CXFA_Node* CXFA_Node::GetOccurNode(bool create) {
  CXFA_Node* own = nullptr;
  for (CXFA_Node* child = first_child_; child; child = child->next_)
    if (child->element_ == nm::kElementOccur) own = own ? own : child;
  if (own) return own;
  CXFA_Node* inherited =
      prototype_ ? prototype_->GetChildByElement(0, nm::kElementOccur, false) : nullptr;
  if (!create) return inherited;
  CXFA_NodeFactory* factory = document_ ? document_->GetFactory() : nullptr;
  if (!factory) return inherited;
  // A copy of the template's occur keeps reading its other values.
  own = inherited ? factory->CloneNode(inherited, packet_)
                  : factory->CreateNodeInPacket(document_, packet_, u"occur");
  if (!own) return inherited;
  InsertChild(-1, own);
  own->SetFlag(XFA_NODEFLAG_Initialized, true, false);
  return own;
}

KL_INT32 CXFA_Node::GetOccurMin() {
  CXFA_Node* occur = GetOccurNode(false);
  if (!occur) return 1;
  KL_INT32 min = 0;
  return occur->GetIntegerAttribute(nm::kAttrMin, min, true, true) ? min : 0;
}

KL_INT32 CXFA_Node::GetOccurMax() {
  CXFA_Node* occur = GetOccurNode(false);
  if (!occur) return 1;
  KL_INT32 max = 1;
  if (!occur->GetIntegerAttribute(nm::kAttrMax, max, true, true)) max = 1;
  if (max >= 0) max = std::max(max, GetOccurMin());
  return max;
}

KL_INT32 CXFA_Node::GetOccurInitial() {
  CXFA_Node* occur = GetOccurNode(false);
  if (!occur) return 1;
  KL_INT32 value = 1;
  if (!occur->GetIntegerAttribute(nm::kAttrInitial, value, false, true) &&
      !occur->GetIntegerAttribute(nm::kAttrMin, value, false, true))
    value = 1;
  const KL_INT32 min = GetOccurMin();
  const KL_INT32 max = GetOccurMax();
  if (value <= min) return min;
  if (max >= 0 && value > max) return max;
  return value;
}

bool CXFA_Node::SetOccurMin(KL_INT32 value) {
  CXFA_Node* occur = GetOccurNode(true);
  return occur && occur->SetEnumAttribute(nm::kAttrMin, XFA_ATTRIBUTETYPE_Integer,
                                          static_cast<KL_UINT32>(value), false);
}

bool CXFA_Node::SetOccurMax(KL_INT32 value) {
  CXFA_Node* occur = GetOccurNode(true);
  return occur && occur->SetEnumAttribute(nm::kAttrMax, XFA_ATTRIBUTETYPE_Integer,
                                          static_cast<KL_UINT32>(value), false);
}

bool CXFA_FormNode::InstancesCurrent() const {
  return instances_ && parent_ && instances_->parent == parent_ &&
         instances_->version == parent_->GetChildListVersion() &&
         instances_->count == instance_count;
}

const std::vector<CXFA_Node*>& CXFA_FormNode::Instances() {
  if (InstancesCurrent()) return instances_->nodes;
  if (!instances_) instances_ = std::make_unique<InstanceList>();
  InstanceList& list = *instances_;
  list.nodes.clear();
  const size_t wanted = instance_count > 0 ? static_cast<size_t>(instance_count) : 0;
  for (CXFA_Node* node = next_; node && list.nodes.size() < wanted; node = node->GetNextSibling()) {
    if (node->GetKind() == XFA_NODEKIND_Form) list.nodes.push_back(node);
  }
  list.parent = parent_;
  list.version = parent_ ? parent_->GetChildListVersion() : 0;
  list.count = instance_count;
  return list.nodes;
}

void CXFA_FormNode::NoteInstanceChange(KL_INT32 index, CXFA_Node* inserted, KL_UINT32 version) {
  if (!instances_ || !parent_ || instances_->parent != parent_ || instances_->version != version ||
      parent_->GetChildListVersion() != version + 1)
    return;
  InstanceList& list = *instances_;
  const KL_INT32 size = static_cast<KL_INT32>(list.nodes.size());
  if (size != list.count || index < 0) return;
  if (inserted) {
    if (index > size || list.count + 1 != instance_count) return;
    list.nodes.insert(list.nodes.begin() + index, inserted);
  } else {
    if (index >= size || list.count - 1 != instance_count) return;
    list.nodes.erase(list.nodes.begin() + index);
  }
  list.count = instance_count;
  list.version = version + 1;
}

KL_INT32 CXFA_Node::CountInstances(CXFA_Node* im) {
  CXFA_FormNode* manager = nm::AsManager(im);
  return manager ? manager->instance_count : 0;
}

CXFA_Node* CXFA_Node::GetInstanceAt(CXFA_Node* im, KL_INT32 index) {
  CXFA_FormNode* manager = nm::AsManager(im);
  if (!manager || index < 0 || index >= manager->instance_count) return nullptr;
  const std::vector<CXFA_Node*>& instances = manager->Instances();
  return static_cast<size_t>(index) < instances.size() ? instances[static_cast<size_t>(index)]
                                                       : nullptr;
}

CXFA_Node* CXFA_Node::InsertInstance(CXFA_Node* im, KL_INT32 index, bool bind_data) {
  CXFA_FormNode* manager = nm::AsManager(im);
  if (!manager || index < 0 || !im->parent_ || !im->prototype_) return nullptr;
  const KL_INT32 max = im->GetOccurMax();
  if (max >= 0 && manager->instance_count >= max) return nullptr;
  CXFA_Node* after = index == 0 ? im : GetInstanceAt(im, index - 1);
  if (!after) return nullptr;
  CXFA_Node* instance =
      CXFA_FormBuilder(im->document_).CreateInstance(im, im->prototype_, bind_data);
  if (!instance) return nullptr;
  const KL_UINT32 version = im->parent_->child_list_version_;
  after->InsertAfter(XFA_RELATION_NextSibling, instance);
  ++manager->instance_count;
  manager->NoteInstanceChange(index, instance, version);
  return instance;
}

CXFA_Node* CXFA_Node::RemoveInstance(CXFA_Node* im, KL_INT32 index) {
  CXFA_FormNode* manager = nm::AsManager(im);
  // An index at or past the count would unlink whatever follows the last
  // instance.
  if (!manager || index < 0 || index >= manager->instance_count ||
      im->GetOccurMin() >= manager->instance_count)
    return nullptr;
  CXFA_Node* instance = GetInstanceAt(im, index);
  CXFA_Node* parent = im->parent_;
  if (!instance || instance->parent_ != parent) return nullptr;
  // The list is singly linked: the node before the instance is found from
  // the instance before it, so that removing one of many costs no walk over
  // all the siblings.
  CXFA_Node* earlier = index > 0 ? GetInstanceAt(im, index - 1) : nullptr;
  CXFA_Node* previous = earlier ? earlier : im;
  while (previous && previous->next_ != instance) previous = previous->next_;
  const KL_UINT32 version = parent->child_list_version_;
  if (previous) {
    parent->MarkChangedIfInitialized();
    parent->Detach(instance, previous, true);
  } else if (!parent->RemoveChild(instance, true)) {
    return nullptr;
  }
  --manager->instance_count;
  manager->NoteInstanceChange(index, nullptr, version);
  if (instance->GetKind() == XFA_NODEKIND_Form) {
    CXFA_Node* data = instance->GetBindingNode();
    // Instances usually keep their data in their own order, so the data of
    // the instance before is the data node's previous sibling.
    CXFA_Node* data_before = earlier ? earlier->GetBindingNode() : nullptr;
    if (data && data->parent_ && data_before && data_before->parent_ == data->parent_ &&
        data_before->next_ == data) {
      data->parent_->MarkChangedIfInitialized();
      data->parent_->Detach(data, data_before, true);
    } else if (data && data->parent_) {
      data->parent_->RemoveChild(data, true);
    }
  }
  return instance;
}

CXFA_Node* CXFA_Node::MoveInstance(CXFA_Node* im, KL_INT32 from, KL_INT32 to) {
  CXFA_Node* a = GetInstanceAt(im, from);
  CXFA_Node* b = GetInstanceAt(im, to);
  if (!a || !b || a == b) return nullptr;
  // Relink the parent's list with the two exchanged.
  CXFA_Node* parent = im->parent_;
  std::vector<CXFA_Node*> children;
  for (CXFA_Node* child = parent->first_child_; child; child = child->next_) {
    children.push_back(child == a ? b : child == b ? a : child);
  }
  parent->first_child_ = children.front();
  for (size_t i = 0; i + 1 < children.size(); ++i) children[i]->next_ = children[i + 1];
  children.back()->next_ = nullptr;
  parent->last_child_ = children.back();
  parent->NoteChildListChange();
  parent->MarkChangedIfInitialized();
  return a;
}

CXFA_Node* CXFA_Node::GetBindingNode() const {
  void* bound = nullptr;
  return GetObjectAttribute(XFA_ATTRIBUTE_BindNode, bound) ? static_cast<CXFA_Node*>(bound)
                                                           : nullptr;
}

CXFA_Node* CXFA_Node::FindPlacementInScope(CXFA_Node* scope) const {
  if (!parent_) return nullptr;
  // The data goes after the data of the last earlier sibling bound into the
  // scope. The merge adds instances in form order, so the scope's last child
  // is usually bound to a sibling just before this one; from that sibling
  // only the rest of the way here needs a look. A full walk over the earlier
  // siblings is the fall-back whenever that sibling is not one of them.
  CXFA_Node* start = parent_->first_child_;
  CXFA_Node* placed_after = nullptr;
  if (CXFA_Node* last = scope->last_child_) {
    CXFA_Node* owner = last->GetBindingNode();
    if (owner && owner != this && owner->parent_ == parent_ &&
        owner->GetKind() == XFA_NODEKIND_Form && owner->GetBindingNode() == last) {
      CXFA_Node* sibling = owner->next_;
      while (sibling && sibling != this) sibling = sibling->next_;
      if (sibling) {
        start = owner->next_;
        placed_after = last;
      }
    }
  }
  for (CXFA_Node* sibling = start; sibling && sibling != this; sibling = sibling->next_) {
    if (sibling->GetKind() != XFA_NODEKIND_Form) continue;
    CXFA_Node* bound = sibling->GetBindingNode();
    if (bound && bound->parent_ == scope) placed_after = bound;
  }
  return placed_after;
}

bool CXFA_Node::SetBindingNode(CXFA_Node* data, bool attach, bool at_root) {
  if (data && attach && !data->parent_ && !data->next_ && !data->first_child_) {
    if (at_root) {
      CXFA_Node* root = GetDataRoot();
      if (!root) return false;
      root->InsertChild(-1, data);
      if (data->parent_ != root) return false;
    } else {
      CXFA_Node* scope = FindDataScope();
      if (!scope) return false;
      CXFA_Node* placed_after = FindPlacementInScope(scope);
      if (placed_after)
        placed_after->InsertAfter(XFA_RELATION_NextSibling, data);
      else
        scope->InsertChild(0, data);
    }
  }
  if (data) data->SetObjectAttribute(XFA_ATTRIBUTE_BindNode, this, nullptr);
  SetObjectAttribute(XFA_ATTRIBUTE_BindNode, data, nullptr);
  return true;
}

CXFA_Node* CXFA_Node::CreateDataNode(bool at_root) {
  if (element_ == nm::kElementPageArea) return GetDataRoot();
  CKL_WideString name;
  if (!GetAttribute(u"name", name, false, true) || name.IsEmpty() || !document_) return nullptr;
  CXFA_NodeFactory* factory = document_->GetFactory();
  CXFA_Node* data =
      factory ? factory->CreateNodeInPacket(document_, XFA_PACKET_Data, name) : nullptr;
  if (!data) return nullptr;
  if (!SetBindingNode(data, true, at_root) || !data->parent_) {
    SetObjectAttribute(XFA_ATTRIBUTE_BindNode, nullptr, nullptr);
    delete data;
    return nullptr;
  }
  data->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  return data;
}

CXFA_Node* CXFA_Node::GetDataRoot() {
  CXFA_Node* form = document_ ? document_->GetPacket(u"form") : nullptr;
  if (!form || form->GetKind() != XFA_NODEKIND_Form) return nullptr;
  CXFA_Node* root = form->GetChildByElement(0, nm::kElementSubform, false);
  if (!root) return nullptr;
  if (CXFA_Node* bound = root->GetBindingNode()) return bound;
  return root->CreateDataNode(false);
}

CXFA_Node* CXFA_Node::FindDataScope() {
  for (CXFA_Node* ancestor = GetRelatedNode(XFA_RELATION_Parent, XFA_NODEKIND_Form); ancestor;
       ancestor = ancestor->GetRelatedNode(XFA_RELATION_Parent, XFA_NODEKIND_Form)) {
    if (CXFA_Node* bound = ancestor->GetBindingNode()) return bound;
    KL_UINT32 scope = nm::kEnumName;
    ancestor->GetEnumAttribute(nm::kAttrScope, scope, true, true);
    if (scope != nm::kEnumName || ancestor->element_ == nm::kElementArea || !nm::HasName(ancestor))
      continue;
    CXFA_Node* bind = ancestor->GetChildByElement(0, nm::kElementBind, false);
    KL_UINT32 match = 0;
    if (bind && bind->GetEnumAttribute(nm::kAttrMatch, match, true, true) && match == nm::kEnumNone)
      continue;
    if (CXFA_Node* created = ancestor->CreateDataNode(false)) return created;
  }
  if (!document_) return nullptr;
  const bool had_datasets = document_->GetPacket(u"datasets") != nullptr;
  CXFA_Node* data = document_->GetOrCreatePacket(u"data");
  if (data) {
    data->SetFlag(XFA_NODEFLAG_Initialized, true, true);
    if (!had_datasets)
      document_->GetPacket(u"datasets")->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  }
  return data;
}

KL_UINT32 CXFA_Node::GetIntact() {
  if (CXFA_Node* keep = GetChildByElement(0, nm::kElementKeep, false)) {
    KL_UINT32 intact = 0;
    if (keep->GetEnumAttribute(nm::kAttrIntact, intact, false, true)) return intact;
  }
  if (element_ == nm::kElementDraw) return nm::kEnumContentArea;
  if (element_ == nm::kElementSubform) {
    KL_UINT32 layout = nm::kEnumPosition;
    GetEnumAttribute(nm::kAttrLayout, layout, true, true);
    if (layout == nm::kEnumPosition || layout == nm::kEnumRow) return nm::kEnumContentArea;
  }
  return nm::kEnumNone;
}
