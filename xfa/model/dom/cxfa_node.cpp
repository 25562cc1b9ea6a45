#include "xfa/model/dom/cxfa_node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "xfa/foundation/base/kl_textutil.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/schema/xfa_schema.h"

namespace xfa_node {

constexpr KL_UINT32 kElementTemplate = 113;
constexpr KL_UINT32 kElementForm = 159;
constexpr KL_UINT32 kElementInstanceManager = 133;

void* AsArgument(KL_UINT32 value) { return reinterpret_cast<void*>(static_cast<uintptr_t>(value)); }

void DeleteContent(void* data) { delete static_cast<CKL_WideString*>(data); }

bool IsPendingInstanceManager(const CXFA_Node* node) {
  return node->GetKind() == XFA_NODEKIND_Form &&
         static_cast<const CXFA_FormNode*>(node)->IsInstanceManager();
}

bool ElementHasContent(KL_UINT32 element) {
  if (element == XFA_ELEMENT_Unknown) return true;
  const XFA_ElementInfo* info = XFA_GetElementById(element);
  return info && info->content == 1;
}

}  // namespace xfa_node

CXFA_Node::CXFA_Node(CXFA_Document* document, KL_UINT32 packet, KL_UINT32 element)
    : document_(document),
      packet_(static_cast<KL_UINT16>(packet)),
      element_(static_cast<KL_UINT8>(element)) {}

CXFA_Node::CXFA_Node(CXFA_Node* prototype, KL_UINT32 packet)
    : prototype_(prototype),
      document_(prototype ? prototype->document_ : nullptr),
      packet_(static_cast<KL_UINT16>(packet)),
      element_(prototype ? prototype->element_ : static_cast<KL_UINT8>(XFA_ELEMENT_Unknown)) {}

CXFA_Node::~CXFA_Node() {
  if (CXFA_NodeRecord* record = std::exchange(record_, nullptr)) record->OnNodeDestroyed();
  if (CXFA_NodeDataStore* store = Store()) store->RemoveData(this, 0);
  // Deep trees are released with a work list: each node is emptied of its
  // children before it is deleted, so destructors never nest.
  std::vector<CXFA_Node*> pending;
  for (CXFA_Node* child = first_child_; child; child = child->next_) pending.push_back(child);
  first_child_ = last_child_ = nullptr;
  while (!pending.empty()) {
    CXFA_Node* node = pending.back();
    pending.pop_back();
    for (CXFA_Node* child = node->first_child_; child; child = child->next_)
      pending.push_back(child);
    node->first_child_ = node->last_child_ = nullptr;
    delete node;
  }
}

CXFA_NodeDataStore* CXFA_Node::Store() const { return document_ ? document_->GetStore() : nullptr; }

void CXFA_Node::NoteChildListChange() {
  ++child_list_version_;
  if (CXFA_NodeDataStore* store = Store()) store->NoteChange();
}

IXFA_FormDocNotify* CXFA_Node::Notify() const {
  return document_ ? document_->GetNotify() : nullptr;
}

void CXFA_Node::GetClassName(CKL_WideStringView& name) const {
  const XFA_ElementInfo* info = XFA_GetElementById(element_);
  name = info ? CKL_WideStringView(info->name) : CKL_WideStringView();
}

CKL_WideString CXFA_Node::GetClassNameString() const {
  CKL_WideStringView name;
  GetClassName(name);
  return CKL_WideString(name);
}

bool CXFA_Node::HasFlag(KL_UINT8 flag) const {
  if (flag == XFA_NODEFLAG_FromXML) {
    for (const CXFA_Node* node = this; node; node = node->prototype_)
      if (node->flags_ & flag) return true;
    return false;
  }
  if (flag == XFA_NODEFLAG_Removed) {
    for (const CXFA_Node* node = this; node; node = node->parent_)
      if (node->flags_ & flag) return true;
    return false;
  }
  return (flags_ & flag) != 0;
}

void CXFA_Node::SetFlag(KL_UINT8 flag, bool set, bool notify) {
  if (!set) {
    flags_ &= static_cast<KL_UINT8>(~flag);
    return;
  }
  if (flag == XFA_NODEFLAG_Changed) {
    flags_ |= XFA_NODEFLAG_NeedsLayout;
    for (CXFA_Node* form = GetRelatedNode(XFA_RELATION_Parent, XFA_NODEKIND_Form); form;
         form = form->GetRelatedNode(XFA_RELATION_Parent, XFA_NODEKIND_Form))
      form->flags_ |= XFA_NODEFLAG_NeedsLayout;
  }
  const bool was_initialized = (flags_ & XFA_NODEFLAG_Initialized) != 0;
  flags_ |= flag;
  if (flag == XFA_NODEFLAG_Initialized && notify && !was_initialized)
    SendEvent(XFA_NODEEVENT_Ready, nullptr, nullptr);
}

void CXFA_Node::SendEvent(KL_INT32 event, void* argument, void* value) {
  if (IXFA_FormDocNotify* notify = Notify()) notify->OnNodeEvent(this, event, argument, value);
}

void CXFA_Node::MarkChangedIfInitialized() {
  if (flags_ & XFA_NODEFLAG_Initialized) SetFlag(XFA_NODEFLAG_Changed, true, false);
}

void CXFA_Node::BeforeChange(KL_UINT32 attr, void* value, bool notify) {
  if (!(flags_ & XFA_NODEFLAG_Initialized)) return;
  SetFlag(XFA_NODEFLAG_Changed, true, false);
  if (notify) SendEvent(XFA_NODEEVENT_AttributeChanging, xfa_node::AsArgument(attr), value);
}

void CXFA_Node::AfterChange(KL_UINT32 attr, void* value, bool notify) {
  if ((flags_ & XFA_NODEFLAG_Initialized) && notify)
    SendEvent(XFA_NODEEVENT_AttributeChanged, xfa_node::AsArgument(attr), value);
}

bool CXFA_Node::LookupValue(KL_UINT32 attr, KL_UINT32& value, bool use_proto) const {
  CXFA_NodeDataStore* store = Store();
  if (!store) return false;
  for (const CXFA_Node* node = this; node; node = use_proto ? node->prototype_ : nullptr) {
    if (store->GetValue(node, XFA_AttributeKey(node->element_, attr), value)) return true;
  }
  return false;
}

bool CXFA_Node::LookupDefault(KL_UINT32 attr, KL_UINT32 type, KL_UINT32& value, bool use_default,
                              bool use_proto) const {
  if (LookupValue(attr, value, use_proto)) return true;
  return use_default && XFA_GetAttributeDefaultValue(value, element_, attr, type, packet_);
}

bool CXFA_Node::GetEnumAttribute(KL_UINT32 attr, KL_UINT32& value, bool use_default,
                                 bool use_proto) const {
  return LookupDefault(attr, XFA_ATTRIBUTETYPE_Enum, value, use_default, use_proto);
}

bool CXFA_Node::GetBooleanAttribute(KL_UINT32 attr, bool& value, bool use_default,
                                    bool use_proto) const {
  KL_UINT32 raw = 0;
  if (!LookupDefault(attr, XFA_ATTRIBUTETYPE_Boolean, raw, use_default, use_proto)) return false;
  value = raw != 0;
  return true;
}

bool CXFA_Node::GetIntegerAttribute(KL_UINT32 attr, KL_INT32& value, bool use_default,
                                    bool use_proto) const {
  KL_UINT32 raw = 0;
  if (!LookupDefault(attr, XFA_ATTRIBUTETYPE_Integer, raw, use_default, use_proto)) return false;
  value = static_cast<KL_INT32>(raw);
  return true;
}

bool CXFA_Node::GetMeasureAttribute(KL_UINT32 attr, CXFA_Measurement& value, bool use_default,
                                    bool use_proto) const {
  KL_UINT32 raw = 0;
  if (!LookupDefault(attr, XFA_ATTRIBUTETYPE_Measure, raw, use_default, use_proto)) return false;
  value = CXFA_Measurement(static_cast<KL_INT32>(raw));
  return true;
}

bool CXFA_Node::GetStringAttribute(KL_UINT32 attr, CKL_WideStringView& value,
                                   bool use_proto) const {
  CXFA_NodeDataStore* store = Store();
  if (!store) return false;
  for (const CXFA_Node* node = this; node; node = use_proto ? node->prototype_ : nullptr) {
    if (store->GetString(node, XFA_AttributeKey(node->element_, attr), value)) return true;
  }
  return false;
}

bool CXFA_Node::GetStringAttribute(KL_UINT32 attr, CKL_WideString& value, bool use_proto) const {
  CKL_WideStringView view;
  if (!GetStringAttribute(attr, view, use_proto)) return false;
  value = CKL_WideString(view);
  return true;
}

bool CXFA_Node::SetEnumAttribute(KL_UINT32 attr, KL_UINT32 /*type*/, KL_UINT32 value, bool notify) {
  BeforeChange(attr, xfa_node::AsArgument(value), notify);
  if (CXFA_NodeDataStore* store = Store())
    store->SetValue(this, XFA_AttributeKey(element_, attr), value);
  AfterChange(attr, xfa_node::AsArgument(value), notify);
  return true;
}

bool CXFA_Node::SetMeasureAttribute(KL_UINT32 attr, CXFA_Measurement value, bool notify) {
  return SetEnumAttribute(attr, XFA_ATTRIBUTETYPE_Measure, static_cast<KL_UINT32>(value.GetWord()),
                          notify);
}

bool CXFA_Node::SetStringAttribute(KL_UINT32 attr, CKL_WideStringView value, bool notify) {
  BeforeChange(attr, &value, notify);
  if (CXFA_NodeDataStore* store = Store())
    store->SetString(this, XFA_AttributeKey(element_, attr), value);
  AfterChange(attr, &value, notify);
  return true;
}

bool CXFA_Node::GetRawValue(KL_UINT32 key, KL_UINT32& value) const {
  CXFA_NodeDataStore* store = Store();
  return store && store->GetValue(this, key, value);
}

bool CXFA_Node::GetRawString(KL_UINT32 key, CKL_WideStringView& value) const {
  CXFA_NodeDataStore* store = Store();
  return store && store->GetString(this, key, value);
}

void CXFA_Node::SetObjectAttribute(KL_UINT32 attr, void* object,
                                   XFA_FreeDataCallback free_callback) {
  if (CXFA_NodeDataStore* store = Store())
    store->SetPointer(this, XFA_AttributeKey(element_, attr), object, free_callback);
}

bool CXFA_Node::GetObjectAttribute(KL_UINT32 attr, void*& object) const {
  CXFA_NodeDataStore* store = Store();
  object = nullptr;
  return store && store->GetPointer(this, XFA_AttributeKey(element_, attr), object) && object;
}

void CXFA_Node::SetUserData(KL_UINT32 code, void* data, XFA_FreeDataCallback free_callback) {
  if (CXFA_NodeDataStore* store = Store()) store->SetPointer(this, code, data, free_callback);
}

bool CXFA_Node::GetUserData(KL_UINT32 code, void*& data) const {
  CXFA_NodeDataStore* store = Store();
  data = nullptr;
  return store && store->GetPointer(this, code, data);
}

bool CXFA_Node::SetAttribute(CKL_WideStringView name, CKL_WideStringView value, bool notify) {
  const XFA_AttributeInfo* info = XFA_GetAttributeByName(name);
  if (!info) return false;
  KL_UINT32 type = info->type;
  if (type == XFA_ATTRIBUTETYPE_PerElement) {
    const XFA_ElementAttributeType* entry =
        XFA_GetElementAttributeType(element_, info->attribute, 0);
    type = entry ? entry->type : XFA_ATTRIBUTETYPE_Text;
  }
  switch (type) {
    case XFA_ATTRIBUTETYPE_Enum: {
      const XFA_EnumInfo* item = XFA_GetEnumByName(value);
      if (!item) return false;
      return SetEnumAttribute(info->attribute, type, item->value, notify);
    }
    case XFA_ATTRIBUTETYPE_Boolean:
      // Only the exact text "0" is false; an empty text is true.
      return SetEnumAttribute(info->attribute, type, value == CKL_WideStringView(u"0") ? 0 : 1,
                              notify);
    case XFA_ATTRIBUTETYPE_Integer: {
      const float number = KL_WideStringToFloat(value.GetPtr(), value.GetLength(), nullptr);
      return SetEnumAttribute(info->attribute, type,
                              static_cast<KL_UINT32>(static_cast<KL_INT32>(std::lround(number))),
                              notify);
    }
    case XFA_ATTRIBUTETYPE_Measure: {
      CXFA_Measurement measure;
      measure.Parse(value);
      return SetMeasureAttribute(info->attribute, measure, notify);
    }
    default:
      return SetStringAttribute(info->attribute, value, notify);
  }
}

bool CXFA_Node::GetAttribute(CKL_WideStringView name, CKL_WideString& value, bool use_default,
                             bool use_proto) {
  const XFA_AttributeInfo* info = XFA_GetAttributeByName(name);
  if (!info) return false;
  const KL_UINT32 attr = info->attribute;
  KL_UINT32 type = info->type;
  if (type == XFA_ATTRIBUTETYPE_PerElement) {
    const XFA_ElementAttributeType* entry = XFA_GetElementAttributeType(element_, attr, 0);
    type = entry ? entry->type : XFA_ATTRIBUTETYPE_Text;
  }
  KL_UINT32 raw = 0;
  switch (type) {
    case XFA_ATTRIBUTETYPE_Enum: {
      if (!GetEnumAttribute(attr, raw, use_default, use_proto)) return false;
      const XFA_EnumInfo* item = XFA_GetEnumByIndex(raw);
      if (!item) return false;
      value = CKL_WideString(item->name);
      return true;
    }
    case XFA_ATTRIBUTETYPE_Boolean: {
      bool flag = false;
      if (!GetBooleanAttribute(attr, flag, use_default, use_proto)) return false;
      value = CKL_WideString(flag ? u"1" : u"0");
      return true;
    }
    case XFA_ATTRIBUTETYPE_Integer: {
      KL_INT32 number = 0;
      if (!GetIntegerAttribute(attr, number, use_default, use_proto)) return false;
      value.Format(u"%d", number);
      return true;
    }
    case XFA_ATTRIBUTETYPE_Measure: {
      CXFA_Measurement measure;
      if (!GetMeasureAttribute(attr, measure, use_default, use_proto)) return false;
      measure.ToString(value);
      return true;
    }
    default:
      return GetStringAttribute(attr, value, use_proto);
  }
}

bool CXFA_Node::SetContent(CKL_WideStringView text, bool notify) {
  if (!xfa_node::ElementHasContent(element_)) return false;
  BeforeChange(XFA_ATTRIBUTE_Content, &text, notify);
  if (CXFA_NodeDataStore* store = Store()) {
    store->SetPointer(this, XFA_AttributeKey(element_, XFA_ATTRIBUTE_Content),
                      new CKL_WideString(text), xfa_node::DeleteContent);
  }
  AfterChange(XFA_ATTRIBUTE_Content, &text, notify);
  return true;
}

CKL_WideString CXFA_Node::GetContentString(bool use_proto) {
  CKL_WideString text;
  if (!GetContent(text, use_proto, false)) text = CKL_WideString();
  return text;
}

bool CXFA_Node::GetContent(CKL_WideString& text, bool use_proto, bool raw) {
  CXFA_NodeDataStore* store = Store();
  CXFA_Node* node = this;
  while (node && xfa_node::ElementHasContent(node->element_)) {
    void* stored = nullptr;
    if (store &&
        store->GetPointer(node, XFA_AttributeKey(node->element_, XFA_ATTRIBUTE_Content), stored) &&
        stored) {
      text = *static_cast<CKL_WideString*>(stored);
      return true;
    }
    if (use_proto && node->prototype_) {
      node = node->prototype_;
      continue;
    }
    IXFA_DocumentParser* parser = document_ ? document_->GetParser() : nullptr;
    return parser && parser->GetNodeSourceContent(node, text, raw);
  }
  return false;
}

void CXFA_Node::CreatePendingChildren() {
  if (!(flags_ & XFA_NODEFLAG_ChildrenPending) || xfa_node::IsPendingInstanceManager(this)) return;
  flags_ &= static_cast<KL_UINT8>(~XFA_NODEFLAG_ChildrenPending);
  if (prototype_) {
    CXFA_NodeFactory* factory = document_ ? document_->GetFactory() : nullptr;
    if (!factory) return;
    for (CXFA_Node* source = prototype_->GetFirstChild(); source; source = source->next_) {
      CXFA_Node* clone = factory->CloneNode(source, packet_);
      if (!clone) continue;
      // Materialising children is not a change of this node: link directly.
      clone->parent_ = this;
      if (last_child_)
        last_child_->next_ = clone;
      else
        first_child_ = clone;
      last_child_ = clone;
      NoteChildListChange();
      clone->flags_ |= XFA_NODEFLAG_ChildrenPending;
      clone->SetFlag(XFA_NODEFLAG_Initialized, true, true);
    }
    return;
  }
  if (IXFA_DocumentParser* parser = document_ ? document_->GetParser() : nullptr)
    parser->LoadChildren(this, 1);
}

CXFA_Node* CXFA_Node::GetFirstChild() {
  CreatePendingChildren();
  return first_child_;
}

CXFA_Node* CXFA_Node::GetLastChild() {
  CreatePendingChildren();
  return last_child_;
}

CXFA_Node* CXFA_Node::GetRelatedNode(KL_INT32 relation, KL_INT32 kind) {
  auto matches = [kind](const CXFA_Node* node) { return kind == 0 || node->GetKind() == kind; };
  switch (relation) {
    case XFA_RELATION_Parent:
      for (CXFA_Node* node = parent_; node; node = node->parent_)
        if (matches(node)) return node;
      return nullptr;
    case XFA_RELATION_FirstChild:
      for (CXFA_Node* node = GetFirstChild(); node; node = node->next_)
        if (matches(node)) return node;
      return nullptr;
    case XFA_RELATION_NextSibling:
      for (CXFA_Node* node = next_; node; node = node->next_)
        if (matches(node)) return node;
      return nullptr;
    case XFA_RELATION_PrevSibling: {
      if (!parent_) return nullptr;
      CXFA_Node* found = nullptr;
      for (CXFA_Node* node = parent_->first_child_; node && node != this; node = node->next_)
        if (matches(node)) found = node;
      return found;
    }
    default:
      return nullptr;
  }
}

KL_INT32 CXFA_Node::CountChildren(CKL_WideStringView class_name) {
  KL_INT32 count = 0;
  for (CXFA_Node* node = GetFirstChild(); node; node = node->next_) {
    CKL_WideStringView name;
    if (!class_name.IsEmpty()) node->GetClassName(name);
    if (class_name.IsEmpty() || name == class_name) ++count;
  }
  return count;
}

KL_INT32 CXFA_Node::CountChildrenByElement(KL_UINT32 element) {
  const XFA_ElementInfo* info = XFA_GetElementById(element);
  return CountChildren(info ? CKL_WideStringView(info->name) : CKL_WideStringView());
}

CXFA_Node* CXFA_Node::GetChildByClassName(KL_INT32 index, CKL_WideStringView class_name,
                                          bool create) {
  if (index < 0) return nullptr;
  KL_INT32 matches = 0;
  for (CXFA_Node* node = GetFirstChild(); node; node = node->next_) {
    CKL_WideStringView name;
    if (!class_name.IsEmpty()) node->GetClassName(name);
    if (class_name.IsEmpty() || name == class_name) {
      if (matches == index) return node;
      ++matches;
    }
  }
  if (!create || class_name.IsEmpty()) return nullptr;
  const XFA_ElementInfo* element = XFA_GetElementByName(class_name);
  if (!element) return nullptr;
  const XFA_PropertyInfo* property = XFA_GetPropertyInfo(element_, element->element, packet_);
  if (!property || index >= property->max_occurs) return nullptr;
  return CreateMissingChildren(index - matches + 1, matches, class_name);
}

CXFA_Node* CXFA_Node::CreateMissingChildren(KL_INT32 count, KL_INT32 first_index,
                                            CKL_WideStringView name) {
  CXFA_NodeFactory* factory = document_ ? document_->GetFactory() : nullptr;
  if (!factory) return nullptr;
  CXFA_Node* last = nullptr;
  for (KL_INT32 i = 0; i < count; ++i) {
    // Each new child mirrors the prototype's child at the same position,
    // which the prototype creates in its own tree first when missing.
    CXFA_Node* source =
        prototype_ ? prototype_->GetChildByClassName(first_index + i, name, true) : nullptr;
    CXFA_Node* node = source ? factory->CloneNode(source, packet_)
                             : factory->CreateNodeInPacket(document_, packet_, name);
    if (!node) break;
    // A clone takes its own children from the prototype's when first read.
    if (source) node->flags_ |= XFA_NODEFLAG_ChildrenPending;
    // A default made on first read is no edit: the host is not told, so
    // reading a form does not mark its document changed.
    LinkChild(-1, node, false);
    node->SetFlag(XFA_NODEFLAG_Initialized, true, true);
    last = node;
  }
  return last;
}

CXFA_Node* CXFA_Node::GetChildByElement(KL_INT32 index, KL_UINT32 element, bool create) {
  const XFA_ElementInfo* info = XFA_GetElementById(element);
  return GetChildByClassName(index, info ? CKL_WideStringView(info->name) : CKL_WideStringView(),
                             create);
}

KL_INT32 CXFA_Node::CountChildrenOfClassId(KL_UINT32 element) {
  KL_INT32 count = 0;
  if (element == XFA_ELEMENT_Unknown) {
    for (CXFA_Node* node = GetFirstChild(); node; node = node->next_)
      if (XFA_GetPropertyInfo(element_, node->element_, packet_)) ++count;
    return count;
  }
  if (!XFA_GetPropertyInfo(element_, element, packet_)) return 0;
  for (CXFA_Node* node = GetFirstChild(); node; node = node->next_)
    if (node->element_ == element) ++count;
  return count;
}

CXFA_Node* CXFA_Node::GetChildOfClassId(KL_INT32 index, KL_UINT32 element, bool create) {
  if (index < 0) return nullptr;
  if (element == XFA_ELEMENT_Unknown) {
    KL_INT32 seen = 0;
    for (CXFA_Node* node = GetFirstChild(); node; node = node->next_) {
      if (!XFA_GetPropertyInfo(element_, node->element_, packet_)) continue;
      if (seen++ == index) return node;
    }
    return nullptr;
  }
  const XFA_PropertyInfo* property = XFA_GetPropertyInfo(element_, element, packet_);
  if (!property || index >= property->max_occurs) return nullptr;
  return GetChildByElement(index, element, create);
}

KL_INT32 CXFA_Node::GetNodeList(std::vector<CXFA_Node*>& list, KL_UINT32 filter, KL_UINT32 element,
                                KL_INT32 depth) {
  if (depth <= 0) return static_cast<KL_INT32>(list.size());
  const bool named = element != XFA_ELEMENT_Unknown;
  if (named || filter == 3) {
    // Explicit stack of (next child to look at, levels left below it), so
    // a large depth over a deep tree cannot exhaust the call stack.
    std::vector<std::pair<CXFA_Node*, KL_INT32>> stack{{GetFirstChild(), depth}};
    while (!stack.empty()) {
      auto& [child, levels] = stack.back();
      if (!child) {
        stack.pop_back();
        continue;
      }
      CXFA_Node* node = child;
      const KL_INT32 below = levels - 1;
      child = child->next_;
      if (named && node->element_ != element) continue;
      list.push_back(node);
      if (below > 0) stack.emplace_back(node->GetFirstChild(), below);
    }
    return static_cast<KL_INT32>(list.size());
  }
  if (filter == 0) return static_cast<KL_INT32>(list.size());
  constexpr KL_UINT32 kElementItems = 193;
  for (CXFA_Node* child = GetFirstChild(); child; child = child->next_) {
    const XFA_PropertyInfo* property = XFA_GetPropertyInfo(element_, child->element_, 0);
    bool add = false;
    if (property) {
      add = (filter & 0x02) || ((filter & 0x04) && (property->flags & XFA_PROPERTYFLAG_OneOf)) ||
            ((filter & 0x01) && child->element_ == kElementItems);
    } else {
      add = (filter & 0x01) != 0;
    }
    if (add) list.push_back(child);
  }
  return static_cast<KL_INT32>(list.size());
}

KL_INT32 CXFA_Node::InsertChild(KL_INT32 index, CXFA_Node* node) {
  return LinkChild(index, node, true);
}

KL_INT32 CXFA_Node::LinkChild(KL_INT32 index, CXFA_Node* node, bool notify) {
  // A node that is already linked would corrupt both trees.
  if (!node || node == this || node->parent_ || node->next_) return -1;
  CreatePendingChildren();
  CXFA_Node* after = nullptr;
  if (index > 0) {
    after = first_child_;
    for (KL_INT32 i = 1; after && i < index; ++i) after = after->next_;
    if (!after) return -1;
  } else if (index < 0) {
    after = last_child_;
  }
  KL_INT32 used = index;
  if (after) {
    node->next_ = after->next_;
    after->next_ = node;
    if (last_child_ == after) last_child_ = node;
  } else {
    node->next_ = first_child_;
    first_child_ = node;
    if (!last_child_) last_child_ = node;
    if (index < 0) used = 0;
  }
  node->parent_ = this;
  NoteChildListChange();
  node->flags_ |= XFA_NODEFLAG_Inserted;
  node->flags_ &= static_cast<KL_UINT8>(~XFA_NODEFLAG_Removed);
  if (flags_ & XFA_NODEFLAG_Initialized) {
    SetFlag(XFA_NODEFLAG_Changed, true, false);
    if (notify) SendEvent(XFA_NODEEVENT_ChildInserted, node, nullptr);
  }
  return used;
}

KL_INT32 CXFA_Node::InsertChildBefore(CXFA_Node* node, CXFA_Node* before) {
  if (!node || node == this || node->parent_ || node->next_) return -1;
  if (before && before->parent_ != this) return -1;
  if (!before) {
    InsertChild(-1, node);
    return 0;
  }
  CreatePendingChildren();
  CXFA_Node* previous = nullptr;
  for (CXFA_Node* child = first_child_; child != before; child = child->next_) previous = child;
  node->next_ = before;
  if (previous)
    previous->next_ = node;
  else
    first_child_ = node;
  node->parent_ = this;
  NoteChildListChange();
  node->flags_ |= XFA_NODEFLAG_Inserted;
  node->flags_ &= static_cast<KL_UINT8>(~XFA_NODEFLAG_Removed);
  if (flags_ & XFA_NODEFLAG_Initialized) {
    SetFlag(XFA_NODEFLAG_Changed, true, false);
    SendEvent(XFA_NODEEVENT_ChildInserted, node, nullptr);
  }
  return 0;
}

bool CXFA_Node::InsertAfter(KL_INT32 relation, CXFA_Node* node) {
  if (relation == XFA_RELATION_Parent) {
    parent_ = node;
    if (CXFA_NodeDataStore* store = Store()) store->NoteChange();
    return true;
  }
  if (relation != XFA_RELATION_NextSibling || !node || !parent_ || node->parent_ || node->next_ ||
      node == this)
    return false;
  node->next_ = next_;
  next_ = node;
  node->parent_ = parent_;
  parent_->NoteChildListChange();
  node->flags_ |= XFA_NODEFLAG_Inserted;
  node->flags_ &= static_cast<KL_UINT8>(~XFA_NODEFLAG_Removed);
  if (parent_->last_child_ == this) parent_->last_child_ = node;
  MarkChangedIfInitialized();
  parent_->SendEvent(XFA_NODEEVENT_ChildInserted, node, nullptr);
  return true;
}

void CXFA_Node::Detach(CXFA_Node* child, CXFA_Node* previous, bool purge) {
  if (previous)
    previous->next_ = child->next_;
  else
    first_child_ = child->next_;
  if (last_child_ == child) last_child_ = previous;
  child->parent_ = nullptr;
  child->next_ = nullptr;
  NoteChildListChange();
  if (CXFA_NodeDataStore* store = child->Store())
    store->RemoveData(child, XFA_USERDATA_ScriptParent);
  SendEvent(XFA_NODEEVENT_ChildRemoved, child, nullptr);
  child->flags_ |= XFA_NODEFLAG_Removed;
  if (purge && document_) document_->AddPurgeNode(child);
}

CXFA_Node* CXFA_Node::RemoveNextSibling(KL_INT32 relation, bool purge) {
  if (relation != XFA_RELATION_NextSibling || !next_ || !parent_) return nullptr;
  CXFA_Node* removed = next_;
  MarkChangedIfInitialized();
  parent_->Detach(removed, this, purge);
  return removed;
}

CXFA_Node* CXFA_Node::RemoveChildAt(KL_INT32 index, bool purge) {
  if (index < 0) return nullptr;
  CXFA_Node* previous = nullptr;
  CXFA_Node* child = GetFirstChild();
  for (KL_INT32 i = 0; child && i < index; ++i) {
    previous = child;
    child = child->next_;
  }
  if (!child) return nullptr;
  MarkChangedIfInitialized();
  Detach(child, previous, purge);
  return child;
}

bool CXFA_Node::RemoveChild(CXFA_Node* child, bool purge) {
  if (!child || child->parent_ != this) return false;
  CXFA_Node* previous = nullptr;
  for (CXFA_Node* node = first_child_; node && node != child; node = node->next_) previous = node;
  MarkChangedIfInitialized();
  Detach(child, previous, purge);
  return true;
}

KL_INT32 CXFA_Node::GetDepth() const {
  KL_INT32 depth = 0;
  for (const CXFA_Node* node = parent_; node; node = node->parent_) ++depth;
  return depth;
}

bool CXFA_Node::IsLoneLeaf() { return !parent_ && !next_ && !GetFirstChild(); }

CXFA_Node* CXFA_Node::CloneTree() {
  CXFA_NodeFactory* factory = document_ ? document_->GetFactory() : nullptr;
  if (!factory) return nullptr;
  auto copy_of = [factory](CXFA_Node* node) -> CXFA_Node* {
    if (node->GetKind() == XFA_NODEKIND_Form) return factory->CreateFormNode(node->prototype_);
    if (node->prototype_) return factory->CloneNode(node->prototype_, node->packet_);
    if (node->GetKind() == XFA_NODEKIND_FreeXML || node->GetKind() == XFA_NODEKIND_Instruction) {
      CKL_WideStringView name;
      node->GetClassName(name);
      return new CXFA_XMLNode(node->document_, node->packet_, name);
    }
    return nullptr;
  };
  CXFA_Node* root = copy_of(this);
  if (!root) return nullptr;
  root->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  // Pairs of (source, copy) whose children still have to be mirrored.
  std::vector<std::pair<CXFA_Node*, CXFA_Node*>> work{{this, root}};
  while (!work.empty()) {
    auto [source, copy] = work.back();
    work.pop_back();
    for (CXFA_Node* child = source->GetFirstChild(); child; child = child->next_) {
      CXFA_Node* child_copy = copy_of(child);
      if (!child_copy) continue;
      child_copy->parent_ = copy;
      if (copy->last_child_)
        copy->last_child_->next_ = child_copy;
      else
        copy->first_child_ = child_copy;
      copy->last_child_ = child_copy;
      copy->NoteChildListChange();
      child_copy->SetFlag(XFA_NODEFLAG_Initialized, true, true);
      work.emplace_back(child, child_copy);
    }
  }
  return root;
}

void CXFA_Node::CopyDataFrom(CXFA_Node* source) {
  CXFA_NodeDataStore* store = Store();
  if (store && source) store->CopyData(this, source);
}

bool CXFA_Node::IsDataGroup() {
  if (GetFirstChild()) return true;
  CKL_WideString value;
  return GetAttribute(u"xfa:dataNode", value, true, true) &&
         CKL_WideStringView(value) == CKL_WideStringView(u"dataGroup");
}

// Free-XML nodes.

CXFA_XMLNode::CXFA_XMLNode(CXFA_Document* document, KL_UINT32 packet, CKL_WideStringView tag_name)
    : CXFA_Node(document, packet, XFA_ELEMENT_Unknown) {
  if (CXFA_NodeDataStore* store = Store())
    store->SetString(this, XFA_AttributeKey(XFA_ELEMENT_Unknown, XFA_ATTRIBUTE_TagName), tag_name);
}

CXFA_XMLNode::CXFA_XMLNode(CXFA_Node* prototype, KL_UINT32 packet) : CXFA_Node(prototype, packet) {
  element_ = static_cast<KL_UINT8>(XFA_ELEMENT_Unknown);
}

void CXFA_XMLNode::GetClassName(CKL_WideStringView& name) const {
  if (prototype_) {
    prototype_->GetClassName(name);
    return;
  }
  if (!GetStringAttribute(XFA_ATTRIBUTE_TagName, name, true)) name = CKL_WideStringView();
}

bool CXFA_XMLNode::SetAttribute(CKL_WideStringView name, CKL_WideStringView value, bool notify) {
  const KL_UINT32 key = KL_WideStringHash(name.GetPtr(), name.GetLength(), false) << 1;
  BeforeChange(XFA_ATTRIBUTE_XMLChange, &value, notify);
  if (CXFA_NodeDataStore* store = Store()) {
    CKL_WideStringView known;
    if (!GetRawString(key, known)) {
      // Names are kept one after another, each ended by a space, which no
      // XML name holds.
      const KL_UINT32 names_key = XFA_AttributeKey(XFA_ELEMENT_Unknown, XFA_ATTRIBUTE_XMLNames);
      CKL_WideStringView names;
      std::u16string list;
      if (store->GetString(this, names_key, names))
        list.assign(names.GetPtr(), static_cast<size_t>(names.GetLength()));
      list.append(name.GetPtr(), static_cast<size_t>(name.GetLength()));
      list += u' ';
      store->SetString(this, names_key,
                       CKL_WideStringView(list.data(), static_cast<int>(list.size())));
    }
    store->SetString(this, key, value);
  }
  AfterChange(XFA_ATTRIBUTE_XMLChange, &value, notify);
  return true;
}

bool CXFA_XMLNode::GetAttribute(CKL_WideStringView name, CKL_WideString& value, bool use_default,
                                bool use_proto) {
  const KL_UINT32 key = KL_WideStringHash(name.GetPtr(), name.GetLength(), false) << 1;
  CKL_WideStringView own;
  if (GetRawString(key, own)) {
    value = CKL_WideString(own);
    return true;
  }
  return use_proto && prototype_ && prototype_->GetAttribute(name, value, use_default, use_proto);
}

std::vector<CKL_WideString> CXFA_XMLNode::GetAttributeNames() const {
  std::vector<CKL_WideString> result;
  CKL_WideStringView names;
  if (!GetStringAttribute(XFA_ATTRIBUTE_XMLNames, names, false)) return result;
  const std::u16string_view list(names.GetPtr(), static_cast<size_t>(names.GetLength()));
  for (size_t start = 0, end = 0; (end = list.find(u' ', start)) != list.npos; start = end + 1)
    result.emplace_back(CKL_WideStringView(list.data() + start, static_cast<int>(end - start)));
  return result;
}

CXFA_InstructionNode::CXFA_InstructionNode(CXFA_Document* document, KL_UINT32 packet,
                                           CKL_WideStringView target)
    : CXFA_XMLNode(document, packet, target) {}

CXFA_FormNode::CXFA_FormNode(CXFA_Node* template_node) : CXFA_Node(template_node, XFA_PACKET_Form) {
  flags_ = XFA_NODEFLAG_NeedsLayout;
  if (element_ == xfa_node::kElementTemplate)
    element_ = static_cast<KL_UINT8>(xfa_node::kElementForm);
}

bool CXFA_FormNode::IsInstanceManager() const {
  return element_ == xfa_node::kElementInstanceManager;
}

// Iterators.

CXFA_NodeIterator::CXFA_NodeIterator(CXFA_Node* parent, KL_UINT32 filter)
    : parent_(parent),
      filter_(filter),
      properties_(parent ? XFA_GetPropertyPositions(parent->GetElement()) : nullptr) {}

CXFA_Node* CXFA_NodeIterator::Pass(CXFA_Node* node) const {
  for (; node; node = node->GetNextSibling()) {
    if (filter_ == 3) return node;
    const KL_UINT32 element = node->GetElement();
    const bool property = properties_ && element < static_cast<KL_UINT32>(XFA_ELEMENT_COUNT) &&
                          properties_[element] != 0;
    if ((filter_ & 0x02) && property) return node;
    if ((filter_ & 0x01) && !property) return node;
  }
  return nullptr;
}

CXFA_Node* CXFA_NodeIterator::First() {
  current_ = parent_ && filter_ ? Pass(parent_->GetFirstChild()) : nullptr;
  return current_;
}

CXFA_Node* CXFA_NodeIterator::Next() {
  current_ = current_ ? Pass(current_->GetNextSibling()) : nullptr;
  return current_;
}

void CXFA_NodeTreeWalker::Reset() {
  stack_.clear();
  last_ = nullptr;
  started_ = false;
}

CXFA_Node* CXFA_NodeTreeWalker::MoveToNext() {
  if (!started_) {
    started_ = true;
    last_ = root_;
    return root_;
  }
  if (last_) {
    // Children of the node returned last go on the stack now, so that
    // SkipChildren can still drop them.
    const size_t base = stack_.size();
    for (CXFA_Node* child = last_->GetFirstChild(); child; child = child->GetNextSibling())
      stack_.push_back(child);
    std::reverse(stack_.begin() + static_cast<std::ptrdiff_t>(base), stack_.end());
  }
  if (stack_.empty()) {
    last_ = nullptr;
    return nullptr;
  }
  last_ = stack_.back();
  stack_.pop_back();
  return last_;
}

void CXFA_NodeTreeWalker::SkipChildren(CXFA_Node* node) {
  if (node && node == last_) last_ = nullptr;
}
