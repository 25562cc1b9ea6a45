#include "xfa/model/dom/cxfa_document.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/schema/xfa_schema.h"

namespace xfa_document {

bool IsAncestorOf(const CXFA_Node* ancestor, const CXFA_Node* node) {
  for (const CXFA_Node* parent = node->GetParent(); parent; parent = parent->GetParent())
    if (parent == ancestor) return true;
  return false;
}

// Whether a form node sits in the node's tree: a script can move laid-out
// form nodes under a data node. Children not made yet stay unmade, since
// linking a child makes them first.
bool HoldsFormNode(CXFA_Node* node) {
  std::vector<CXFA_Node*> pending{node};
  while (!pending.empty()) {
    CXFA_Node* at = pending.back();
    pending.pop_back();
    if (at->GetPacket() == XFA_PACKET_Form) return true;
    if (at->HasFlag(XFA_NODEFLAG_ChildrenPending)) continue;
    for (CXFA_Node* child = at->GetFirstChild(); child; child = child->GetNextSibling())
      pending.push_back(child);
  }
  return false;
}

bool IsPacketUnderDatasets(CKL_WideStringView name) {
  return name == CKL_WideStringView(u"data") || name == CKL_WideStringView(u"dataDescription");
}

}  // namespace xfa_document

CXFA_Document::CXFA_Document(IXFA_DocumentParser* parser) : parser_(parser) {
  if (CXFA_NodeFactory* factory = GetFactory())
    top_ = factory->CreateNode(this, nullptr, CKL_WideStringView());
}

CXFA_Document::~CXFA_Document() {
  layouts_ = 0;
  script_runs_ = 0;
  ClearPurgeList();
  delete top_;
  top_ = nullptr;
  delete form_root_;
  form_root_ = nullptr;
}

CXFA_NodeFactory* CXFA_Document::GetFactory() const {
  return parser_ ? parser_->GetFactory() : nullptr;
}

IXFA_FormDocNotify* CXFA_Document::GetNotify() const {
  return parser_ ? parser_->GetNotify() : nullptr;
}

CXFA_Node* CXFA_Document::GetPacket(CKL_WideStringView name) {
  if (!top_) return nullptr;
  CXFA_Node* xdp = top_->GetChildByClassName(0, u"xdp", false);
  if (!xdp || name == CKL_WideStringView(u"xdp")) return xdp;
  if (xfa_document::IsPacketUnderDatasets(name)) {
    CXFA_Node* datasets = xdp->GetChildByClassName(0, u"datasets", false);
    return datasets ? datasets->GetChildByClassName(0, name, false) : nullptr;
  }
  return xdp->GetChildByClassName(0, name, false);
}

CXFA_Node* CXFA_Document::GetOrCreatePacket(CKL_WideStringView name) {
  if (!top_) return nullptr;
  if (CXFA_Node* packet = GetPacket(name)) return packet;
  CXFA_Node* parent = nullptr;
  if (name == CKL_WideStringView(u"xdp"))
    parent = top_;
  else if (xfa_document::IsPacketUnderDatasets(name))
    parent = GetOrCreatePacket(u"datasets");
  else
    parent = GetOrCreatePacket(u"xdp");
  return parent ? CreatePacketNode(parent, name) : nullptr;
}

CXFA_Node* CXFA_Document::CreatePacketNode(CXFA_Node* parent, CKL_WideStringView name) {
  CXFA_NodeFactory* factory = GetFactory();
  if (!factory || !parent) return nullptr;
  CXFA_Node* node = factory->CreateNode(this, XFA_GetPacketByName(name), name);
  if (node) parent->InsertChild(-1, node);
  return node;
}

bool CXFA_Document::RemovePacket(CKL_WideStringView name) {
  CXFA_Node* packet = GetPacket(name);
  CXFA_Node* parent = packet ? packet->GetParent() : nullptr;
  return parent && parent->RemoveChild(packet, true);
}

KL_INT32 CXFA_Document::CountPackets() {
  CXFA_Node* xdp = GetPacket(u"xdp");
  return xdp ? xdp->CountChildren(CKL_WideStringView()) : 0;
}

CXFA_Node* CXFA_Document::GetPacketAt(KL_INT32 index) {
  CXFA_Node* xdp = GetPacket(u"xdp");
  return xdp ? xdp->GetChildByClassName(index, CKL_WideStringView(), false) : nullptr;
}

void CXFA_Document::SetFormRoot(CXFA_Node* node) {
  if (node == form_root_) return;
  delete form_root_;
  form_root_ = node;
}

void CXFA_Document::AddPurgeNode(CXFA_Node* node) {
  if (!node) return;
  // Listed already, or covered by a listed ancestor.
  for (const CXFA_Node* at = node; at; at = at->GetParent())
    if (purge_set_.count(at)) return;
  // Entries inside the node's subtree go: deleting the node deletes them.
  if (MayCoverListed(node)) {
    auto covered = [node](CXFA_Node* entry) { return xfa_document::IsAncestorOf(node, entry); };
    auto first = std::find_if(purge_list_.begin(), purge_list_.end(), covered);
    if (first != purge_list_.end()) {
      *first = node;
      purge_list_.erase(std::remove_if(first + 1, purge_list_.end(), covered), purge_list_.end());
      RebuildPurgeSet();
      return;
    }
  }
  if (node->GetPrototype())
    purge_list_.push_back(node);
  else
    purge_list_.insert(purge_list_.begin(), node);
  purge_set_.insert(node);
}

bool CXFA_Document::MayCoverListed(const CXFA_Node* node) const {
  if (purge_list_.empty()) return false;
  // Removed nodes are mostly small subtrees while the list grows with
  // every removal: looking below the node costs less than walking the
  // list, up to about as many nodes as the list holds.
  size_t budget = purge_list_.size() + 64;
  std::vector<const CXFA_Node*> pending;
  for (const CXFA_Node* child = node->GetFirstMadeChild(); child; child = child->GetNextSibling())
    pending.push_back(child);
  while (!pending.empty()) {
    const CXFA_Node* at = pending.back();
    pending.pop_back();
    if (purge_set_.count(at) || budget-- == 0) return true;
    for (const CXFA_Node* child = at->GetFirstMadeChild(); child; child = child->GetNextSibling())
      pending.push_back(child);
  }
  return false;
}

void CXFA_Document::RebuildPurgeSet() {
  purge_set_.clear();
  purge_set_.insert(purge_list_.begin(), purge_list_.end());
}

void CXFA_Document::RemoveLayout() {
  if (layouts_ > 0) --layouts_;
  if (layouts_ == 0 && script_runs_ == 0 && purge_pending_) ReleaseWaitingForms();
}

void CXFA_Document::ReleaseWaitingForms() {
  // Only the form nodes that waited: a node removed since may be a data
  // node that form nodes still name, which the next emptying (after the
  // form lets go of its data) frees.
  auto waiting = std::stable_partition(purge_list_.begin(), purge_list_.end(), [](CXFA_Node* node) {
    return node->GetPacket() != XFA_PACKET_Form;
  });
  std::vector<CXFA_Node*> nodes(waiting, purge_list_.end());
  purge_list_.erase(waiting, purge_list_.end());
  for (CXFA_Node* node : nodes) purge_set_.erase(node);
  purge_pending_ = false;
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!(*it)->GetParent()) delete *it;
  }
}

void CXFA_Document::ClearPurgeList() {
  std::vector<CXFA_Node*> nodes = std::move(purge_list_);
  purge_list_.clear();
  purge_set_.clear();
  // A live layout has items on form nodes: those wait for it to go, or
  // its items would be left on freed nodes. A running script may be a
  // form node's own, with its caller walking the form.
  if (layouts_ > 0 || script_runs_ > 0) {
    auto kept = std::stable_partition(nodes.begin(), nodes.end(), [](CXFA_Node* node) {
      return !xfa_document::HoldsFormNode(node);
    });
    purge_list_.assign(kept, nodes.end());
    RebuildPurgeSet();
    nodes.erase(kept, nodes.end());
  }
  purge_pending_ = !purge_list_.empty();
  // A removed node that was linked into a tree again (a script's remove
  // and append) now belongs to that tree.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!(*it)->GetParent()) delete *it;
  }
}

bool CXFA_Document::HasStrictScoping(KL_INT32 script_kind) {
  if (script_kind != 1) return false;
  CXFA_Node* template_packet = GetPacket(u"template");
  if (!template_packet) return false;
  for (CXFA_Node* child = template_packet->GetFirstChild(); child;
       child = child->GetNextSibling()) {
    if (child->GetKind() != XFA_NODEKIND_Instruction) continue;
    CKL_WideStringView target;
    child->GetClassName(target);
    if (target != CKL_WideStringView(u"acrobat")) continue;
    const std::vector<CKL_WideString>& items =
        static_cast<CXFA_InstructionNode*>(child)->DataItems();
    return items.size() == 2 && CKL_WideStringView(items[0]) == CKL_WideStringView(u"JavaScript") &&
           CKL_WideStringView(items[1]) == CKL_WideStringView(u"strictScoping");
  }
  return false;
}

// Node factory.

CXFA_Node* CXFA_NodeFactory::CloneNode(CXFA_Node* node, KL_UINT32 packet) {
  if (!node) return nullptr;
  switch (node->GetKind()) {
    case XFA_NODEKIND_Element:
      return new CXFA_Node(node, packet);
    case XFA_NODEKIND_FreeXML:
      return new CXFA_XMLNode(node, packet);
    case XFA_NODEKIND_Form:
      return new CXFA_FormNode(node);
    default:
      return nullptr;
  }
}

CXFA_Node* CXFA_NodeFactory::CreateNode(CXFA_Document* document, const XFA_PacketInfo* packet,
                                        CKL_WideStringView name) {
  if (packet && (packet->flags & XFA_PACKETFLAG_Schema)) {
    const XFA_ElementInfo* element = XFA_GetElementByName(name);
    if (element && (element->packets & packet->bit))
      return new CXFA_Node(document, packet->bit, element->element);
  }
  return new CXFA_XMLNode(document, packet ? packet->bit : 0, name);
}

CXFA_Node* CXFA_NodeFactory::CreateNodeInPacket(CXFA_Document* document, KL_UINT32 packet,
                                                CKL_WideStringView name) {
  return CreateNode(document, XFA_GetPacketByBit(packet), name);
}

CXFA_Node* CXFA_NodeFactory::CreateFormNode(CXFA_Node* template_node) {
  return template_node ? new CXFA_FormNode(template_node) : nullptr;
}

CXFA_Node* CXFA_NodeFactory::CreateInstructionNode(CXFA_Document* document, KL_UINT32 packet,
                                                   CKL_WideStringView target) {
  return new CXFA_InstructionNode(document, packet, target);
}

CXFA_NodeFactory* XFA_CreateNodeFactory() { return new CXFA_NodeFactory(); }

// Form-container iteration.

namespace xfa_document {

constexpr KL_UINT32 kElementField = 58;
constexpr KL_UINT32 kElementDraw = 149;

class PreOrderIterator final : public CXFA_ContainerIterator {
 public:
  explicit PreOrderIterator(CXFA_Node* root) : walker_(root) {}
  void Release() override { delete this; }
  void Reset() override { walker_.Reset(); }
  CXFA_Node* MoveToNext() override {
    for (CXFA_Node* node = walker_.MoveToNext(); node; node = walker_.MoveToNext()) {
      if (node->GetKind() != XFA_NODEKIND_Form) {
        walker_.SkipChildren(node);
        continue;
      }
      if (!XFA_IsContainerElement(node->GetElement(), true)) walker_.SkipChildren(node);
      return node;
    }
    return nullptr;
  }
  void SkipChildren(CXFA_Node* node) override { walker_.SkipChildren(node); }

 private:
  CXFA_NodeTreeWalker walker_;
};

class PostOrderIterator final : public CXFA_ContainerIterator {
 public:
  explicit PostOrderIterator(CXFA_Node* root) : root_(root) { Reset(); }
  void Release() override { delete this; }
  void Reset() override {
    stack_.clear();
    stack_.emplace_back(root_, false);
  }
  CXFA_Node* MoveToNext() override {
    while (!stack_.empty()) {
      auto& [node, expanded] = stack_.back();
      if (!expanded) {
        expanded = true;
        CXFA_Node* parent = node;
        if (parent->GetKind() != XFA_NODEKIND_Form || parent->GetElement() == kElementField ||
            parent->GetElement() == kElementDraw)
          continue;
        const size_t base = stack_.size();
        for (CXFA_Node* child = parent->GetFirstChild(); child; child = child->GetNextSibling())
          stack_.emplace_back(child, false);
        std::reverse(stack_.begin() + static_cast<std::ptrdiff_t>(base), stack_.end());
        continue;
      }
      CXFA_Node* done = node;
      stack_.pop_back();
      if (done->GetKind() == XFA_NODEKIND_Form) return done;
    }
    return nullptr;
  }
  void SkipChildren(CXFA_Node*) override {}

 private:
  CXFA_Node* root_;
  std::vector<std::pair<CXFA_Node*, bool>> stack_;
};

}  // namespace xfa_document

CXFA_ContainerIterator* XFA_CreateContainerIterator(CXFA_Node* root, KL_INT32 mode) {
  if (!root) return nullptr;
  if (mode == 0) return new xfa_document::PreOrderIterator(root);
  if (mode == 1) return new xfa_document::PostOrderIterator(root);
  return nullptr;
}

void CXFA_Document::SetInstanceLimits(KL_INT32 per_manager, KL_INT32 in_all) {
  if (per_manager > 0) max_instances_per_manager_ = per_manager;
  if (in_all > 0) max_instances_in_all_ = in_all;
}

void CXFA_Document::StartInstanceCount() {
  instances_made_ = 0;
  instances_cut_ = false;
}

bool CXFA_Document::TakeInstance() {
  if (instances_made_ >= max_instances_in_all_) {
    instances_cut_ = true;
    return false;
  }
  ++instances_made_;
  return true;
}
