#include "xfa/model/dom/cxfa_formbuilder.h"

#include <algorithm>

#include "base/ckl_widestring.h"
#include "xfa/model/dom/cxfa_datarefscope.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/io/cxfa_packetimporter.h"
#include "xfa/model/schema/xfa_schema.h"

namespace xfa_formbuilder {

constexpr KL_UINT32 kElementSubformSet = 3;
constexpr KL_UINT32 kElementArea = 46;
constexpr KL_UINT32 kElementField = 58;
constexpr KL_UINT32 kElementExclGroup = 70;
constexpr KL_UINT32 kElementSubform = 80;
constexpr KL_UINT32 kElementPageSet = 104;
constexpr KL_UINT32 kElementBind = 140;
constexpr KL_UINT32 kElementDraw = 149;
constexpr KL_UINT32 kAttrMergeMode = 136;
constexpr KL_UINT32 kAttrScope = 215;
constexpr KL_UINT32 kAttrMatch = 216;
constexpr KL_UINT32 kEnumName = 7;
constexpr KL_UINT32 kEnumOnce = 136;
constexpr KL_UINT32 kEnumConsumeData = 177;

void Release(CXFA_DataRefScope* scope) {
  if (scope) scope->Release();
}

CKL_WideString NameOf(CXFA_Node* node) {
  CKL_WideString name;
  node->GetAttribute(u"name", name, false, true);
  return name;
}

// No bind child, or one whose match is once.
bool MatchesOnce(CXFA_Node* node) {
  CXFA_Node* bind = node->GetChildByElement(0, kElementBind, false);
  KL_UINT32 match = kEnumOnce;
  return !bind || (bind->GetEnumAttribute(kAttrMatch, match, true, true) && match == kEnumOnce);
}

bool ScopeIsName(CXFA_Node* node) {
  KL_UINT32 scope = kEnumName;
  return node->GetEnumAttribute(kAttrScope, scope, true, true) && scope == kEnumName;
}

bool IsDataGroup(CXFA_Node* data) {
  if (data->GetFirstChild()) return true;
  CKL_WideString kind;
  return data->GetAttribute(u"xfa:dataNode", kind, false, false) &&
         kind == CKL_WideString(u"dataGroup");
}

bool ConsumesData(CXFA_Node* node) {
  KL_UINT32 mode = kEnumConsumeData;
  return node->GetEnumAttribute(kAttrMergeMode, mode, true, true) && mode == kEnumConsumeData;
}

bool IsUnbound(CXFA_Node* data) {
  return data->GetKind() == XFA_NODEKIND_FreeXML && !data->GetBindingNode();
}

// Whether the data scope has a free-XML child without a form node; the last
// child first, the one a merge in progress reaches last.
bool HasUnbound(CXFA_Node* scope) {
  if (CXFA_Node* last = scope->GetLastChild(); last && IsUnbound(last)) return true;
  for (CXFA_Node* data = scope->GetFirstChild(); data; data = data->GetNextSibling())
    if (IsUnbound(data)) return true;
  return false;
}

// Whether a template child would look for its data node by name among the
// unbound data (the name step of FindDataMatch).
bool AnyMatchesByName(CXFA_Node* first) {
  for (CXFA_Node* child = first; child; child = child->GetNextSibling()) {
    if (child->GetKind() == XFA_NODEKIND_Instruction) continue;
    const KL_UINT32 element = child->GetElement();
    if (element == kElementDraw || !XFA_IsContainerElement(element, false)) continue;
    if (!MatchesOnce(child) || (element == kElementSubform && !ScopeIsName(child))) continue;
    if (!NameOf(child).IsEmpty()) return true;
  }
  return false;
}

}  // namespace xfa_formbuilder

namespace fb = xfa_formbuilder;

CXFA_Node* CXFA_FormBuilder::BuildForm(bool with_data) {
  CXFA_Node* template_packet = document_->GetPacket(u"template");
  CXFA_NodeFactory* factory = document_->GetFactory();
  if (!template_packet || !factory || !template_packet->GetParent()) return nullptr;
  CXFA_Node* data = with_data ? document_->GetPacket(u"data") : nullptr;
  CXFA_Node* form = factory->CreateFormNode(template_packet);
  if (!form) return nullptr;
  template_packet->GetParent()->InsertChild(0, form);
  document_->StartInstanceCount();
  Merge(template_packet, form, data, nullptr, 0);
  form->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  if (!data) return form;
  CXFA_Node* root = data->GetRelatedNode(XFA_RELATION_FirstChild, XFA_NODEKIND_FreeXML);
  CXFA_Node* subform = form->GetChildByElement(0, fb::kElementSubform, false);
  if (!root || !subform) return form;
  if (!subform->GetBindingNode()) subform->SetBindingNode(root, false, false);
  if (fb::ConsumesData(subform)) BindRemainingData(root, subform);
  return form;
}

bool CXFA_FormBuilder::Merge(CXFA_Node* template_parent, CXFA_Node* form_parent,
                             CXFA_Node* data_scope, CXFA_DataRefScope* ref_scope, KL_INT32 index) {
  CXFA_NodeFactory* factory = document_->GetFactory();
  IXFA_FormDocNotify* notify = document_->GetNotify();
  if (!factory) return false;
  CXFA_Node* first = template_parent->GetFirstChild();
  Unbound unbound;
  if (data_scope) {
    // The list is read only by children that match by name; for the others
    // only whether it is empty counts. Listing a scope of many records for
    // each instance bound through a ref took a time that grew with the
    // square of the records.
    if (fb::AnyMatchesByName(first)) {
      for (CXFA_Node* data = data_scope->GetFirstChild(); data; data = data->GetNextSibling())
        if (fb::IsUnbound(data)) unbound.nodes.push_back(data);
      unbound.any = !unbound.nodes.empty();
    } else {
      unbound.any = fb::HasUnbound(data_scope);
    }
  }
  bool bound = false;
  for (CXFA_Node* child = first; child; child = child->GetNextSibling()) {
    if (child->GetKind() == XFA_NODEKIND_Instruction) continue;
    const KL_UINT32 element = child->GetElement();
    if (element == fb::kElementSubform || element == fb::kElementSubformSet) {
      bound |= MergeRepeatable(child, form_parent, data_scope, ref_scope, index, unbound);
      continue;
    }
    CXFA_Node* node = XFA_IsContainerElement(element, false)
                          ? factory->CreateFormNode(child)
                          : factory->CloneNode(child, XFA_PACKET_Form);
    if (!node) continue;
    form_parent->InsertChild(-1, node);
    auto bind_field = [&]() {
      if (notify && notify->BindByDataRef(node, ref_scope, index)) {
        bound = true;
        return;
      }
      CXFA_Node* child_scope = nullptr;
      if (CXFA_Node* match = FindDataMatch(child, data_scope, unbound, child_scope)) {
        node->SetBindingNode(match, true, false);
        bound = true;
      }
    };
    switch (element) {
      case fb::kElementArea:
        bound |= Merge(child, node, data_scope, nullptr, 0);
        node->SetFlag(XFA_NODEFLAG_Initialized, true, true);
        break;
      case fb::kElementField:
        node->SetFlag(XFA_NODEFLAG_ChildrenPending, true, false);
        node->SetFlag(XFA_NODEFLAG_Initialized, true, true);
        bind_field();
        break;
      case fb::kElementExclGroup:
        // Its fields bind through the group, never by name.
        bound |= Merge(child, node, nullptr, ref_scope, index);
        node->SetFlag(XFA_NODEFLAG_Initialized, true, true);
        bind_field();
        break;
      case fb::kElementDraw:
      case XFA_ELEMENT_Unknown:
        node->SetFlag(XFA_NODEFLAG_ChildrenPending, true, false);
        node->SetFlag(XFA_NODEFLAG_Initialized, true, true);
        break;
      case fb::kElementPageSet:
        node->SetFlag(XFA_NODEFLAG_Initialized, true, true);
        break;
      default:
        if (child->HasFlag(XFA_NODEFLAG_ChildrenPending)) {
          node->SetFlag(XFA_NODEFLAG_ChildrenPending, true, false);
        } else if (child->GetFirstChild()) {
          Merge(child, node, nullptr, nullptr, 0);
        }
        node->SetFlag(XFA_NODEFLAG_Initialized, true, true);
        break;
    }
  }
  return bound;
}

bool CXFA_FormBuilder::MergeRepeatable(CXFA_Node* template_child, CXFA_Node* form_parent,
                                       CXFA_Node* data_scope, CXFA_DataRefScope* ref_scope,
                                       KL_INT32 index, Unbound& unbound) {
  CXFA_NodeFactory* factory = document_->GetFactory();
  IXFA_FormDocNotify* notify = document_->GetNotify();
  CXFA_FormNode* im = CXFA_FormNode::CreateInstanceManager(template_child);
  if (!im) return false;
  form_parent->InsertChild(-1, im);
  im->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  // An occur may ask for up to 2^31-1 instances; a template of a few
  // hundred bytes must not grow the form past what memory holds.
  KL_INT32 wanted = im->GetOccurInitial();
  if (wanted > document_->GetMaxInstancesPerManager()) {
    wanted = document_->GetMaxInstancesPerManager();
    document_->NoteInstancesCut();
  }
  KL_INT32 matched = 0;
  CXFA_DataRefScope* scope =
      notify ? notify->BeginDataRef(im, wanted, matched, ref_scope, index) : nullptr;
  bool bound = false;
  auto add_instance = [&]() -> CXFA_Node* {
    if (!document_->TakeInstance()) return nullptr;
    CXFA_Node* instance = factory->CreateFormNode(template_child);
    if (!instance) return nullptr;
    form_parent->InsertChild(-1, instance);
    ++im->instance_count;
    return instance;
  };
  if (wanted < 1) {
    // An optional subform exists only when data or a binding below wants it.
    if (CXFA_Node* instance = add_instance()) {
      CXFA_Node* child_scope = nullptr;
      CXFA_Node* match = FindDataMatch(template_child, data_scope, unbound, child_scope);
      if (match) instance->SetBindingNode(match, true, false);
      const bool below = Merge(template_child, instance, child_scope, scope, 0);
      if (below || match) {
        instance->SetFlag(XFA_NODEFLAG_Initialized, true, true);
        bound = true;
      } else {
        form_parent->RemoveChild(instance, true);
        im->instance_count = 0;
      }
    }
  } else {
    for (KL_INT32 i = 0; i < wanted; ++i) {
      CXFA_Node* instance = add_instance();
      if (!instance) break;
      if (notify) fb::Release(notify->BindInstance(instance, scope, i));
      CXFA_Node* child_scope = nullptr;
      if (CXFA_Node* match = FindDataMatch(template_child, data_scope, unbound, child_scope)) {
        instance->SetBindingNode(match, true, false);
        bound = true;
      }
      bound |= Merge(template_child, instance, child_scope, scope, i);
      instance->SetFlag(XFA_NODEFLAG_Initialized, true, true);
    }
  }
  if (matched < 1) {
    const KL_INT32 max = im->GetOccurMax();
    while (max < 0 || im->instance_count < max) {
      CXFA_Node* child_scope = nullptr;
      CXFA_Node* match = FindDataMatch(template_child, data_scope, unbound, child_scope);
      if (!match) break;
      bound = true;
      const KL_INT32 position = im->instance_count;
      CXFA_Node* instance = add_instance();
      if (!instance) break;
      instance->SetBindingNode(match, true, false);
      Merge(template_child, instance, child_scope, scope, position);
      instance->SetFlag(XFA_NODEFLAG_Initialized, true, true);
    }
  }
  fb::Release(scope);
  return bound;
}

CXFA_Node* CXFA_FormBuilder::FindDataMatch(CXFA_Node* template_node, CXFA_Node* data_scope,
                                           Unbound& unbound, CXFA_Node*& child_scope) {
  child_scope = nullptr;
  const KL_UINT32 element = template_node->GetElement();
  if (!unbound.any || element == fb::kElementDraw || !XFA_IsContainerElement(element, false))
    return nullptr;
  if (!fb::MatchesOnce(template_node) ||
      (element == fb::kElementSubform && !fb::ScopeIsName(template_node))) {
    child_scope = data_scope;
    return nullptr;
  }
  const bool narrow = XFA_IsContainerElement(element, true);
  const CKL_WideString name = fb::NameOf(template_node);
  if (name.IsEmpty()) {
    if (narrow) child_scope = data_scope;
    return nullptr;
  }
  auto& nodes = unbound.nodes;
  for (auto it = nodes.begin(); it != nodes.end();) {
    CXFA_Node* data = *it;
    if (data->GetBindingNode()) {
      it = nodes.erase(it);
      continue;
    }
    if (data->GetClassNameString() == name) {
      nodes.erase(it);
      unbound.any = !nodes.empty();
      if (narrow) child_scope = data;
      return data;
    }
    ++it;
  }
  unbound.any = !nodes.empty();
  return nullptr;
}

void CXFA_FormBuilder::MergeSubtree(CXFA_Node* template_node, CXFA_Node* form_node,
                                    CXFA_Node* data_node, bool bind_remaining) {
  Merge(template_node, form_node, data_node, nullptr, 0);
  form_node->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  if (bind_remaining && data_node && fb::ConsumesData(form_node))
    BindRemainingData(data_node, form_node);
}

CXFA_Node* CXFA_FormBuilder::CreateInstance(CXFA_Node* im, CXFA_Node* template_node,
                                            bool bind_data) {
  CXFA_NodeFactory* factory = document_->GetFactory();
  if (!factory || !im || !template_node) return nullptr;
  CXFA_Node* data_scope = nullptr;
  if (bind_data) {
    for (CXFA_Node* ancestor = im->GetRelatedNode(XFA_RELATION_Parent, XFA_NODEKIND_Form); ancestor;
         ancestor = ancestor->GetRelatedNode(XFA_RELATION_Parent, XFA_NODEKIND_Form)) {
      CXFA_Node* data = ancestor->GetBindingNode();
      if (!fb::NameOf(ancestor).IsEmpty()) {
        data_scope = data;
        break;
      }
      if (data && (data->GetParent() || data->GetFirstChild())) {
        data_scope = data;
        break;
      }
    }
  }
  CXFA_Node* instance = factory->CreateFormNode(template_node);
  if (!instance) return nullptr;
  const KL_INT32 count = CXFA_Node::CountInstances(im);
  IXFA_FormDocNotify* notify = document_->GetNotify();
  CXFA_DataRefScope* scope = notify ? notify->BindInstance(instance, nullptr, count) : nullptr;
  Merge(template_node, instance, data_scope, scope, count);
  fb::Release(scope);
  instance->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  return instance;
}

void CXFA_FormBuilder::ImportFormRoot(bool page_sets_only) {
  CXFA_Node* root = document_->GetFormRoot();
  if (!root) return;
  CXFA_PacketImporter importer(document_);
  importer.ImportForm(root, page_sets_only);
}

void CXFA_FormBuilder::BindRemainingData(CXFA_Node* group, CXFA_Node* form) {
  // Data groups nest as deep as the data packet; walk them with a stack.
  std::vector<std::pair<CXFA_Node*, CXFA_Node*>> pending{{group, form}};
  while (!pending.empty()) {
    auto [data_group, form_node] = pending.back();
    pending.pop_back();
    std::vector<std::pair<CXFA_Node*, CXFA_Node*>> groups;
    for (CXFA_Node* data = data_group->GetFirstChild(); data; data = data->GetNextSibling()) {
      if (data->GetKind() != XFA_NODEKIND_FreeXML) continue;
      const bool is_group = fb::IsDataGroup(data);
      if (!data->GetBindingNode()) {
        CXFA_Node* match = FindFormNodeByName(form_node, data, is_group, 3);
        if (!match) continue;
        match->SetBindingNode(data, true, false);
      }
      if (is_group && data->GetBindingNode()) groups.push_back({data, data->GetBindingNode()});
    }
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) pending.push_back(*it);
  }
}

CXFA_Node* CXFA_FormBuilder::FindFormNodeByName(CXFA_Node* parent, const CXFA_Node* data,
                                                bool group, KL_INT32 depth) {
  const CKL_WideString name = data->GetClassNameString();
  for (CXFA_Node* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetKind() != XFA_NODEKIND_Form || child->GetBindingNode()) continue;
    switch (child->GetElement()) {
      case fb::kElementSubformSet:
      case fb::kElementArea:
      case fb::kElementSubform:
        if (fb::MatchesOnce(child) &&
            (child->GetElement() != fb::kElementSubform || fb::ScopeIsName(child)) && group &&
            fb::NameOf(child) == name)
          return child;
        if (depth > 0) {
          if (CXFA_Node* found = FindFormNodeByName(child, data, group, depth - 1)) return found;
        }
        break;
      case fb::kElementField:
      case fb::kElementExclGroup:
        if (group || !fb::MatchesOnce(child)) break;
        if (fb::NameOf(child) == name) return child;
        break;
      default:
        break;
    }
  }
  return nullptr;
}
