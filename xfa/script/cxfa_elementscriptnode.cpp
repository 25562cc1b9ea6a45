#include "xfa/script/cxfa_elementscriptnode.h"

#include <array>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "base/kl_number.h"
#include "xfa/model/document/xfa_databinding.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/script/xfa_noderecords.h"

namespace xfa_elementscriptnode {

constexpr KL_UINT32 kFieldElement = 58;
constexpr KL_UINT32 kNameAttribute = 9;
constexpr KL_UINT32 kAnyElement = XFA_ELEMENT_Unknown;
// GetNodeList filters of one level.
constexpr KL_UINT32 kListOrdinary = 0x01;
constexpr KL_UINT32 kListProperties = 0x02;
constexpr KL_UINT32 kListAll = 0x03;
constexpr KL_UINT32 kListOneOf = 0x04;

CXFA_ScriptNode* NewAdapter(CXFA_Node* node) {
  return node ? new CXFA_ElementScriptNode(node) : nullptr;
}

// Nodes scripts read but must not replace through SetUserData: this
// layer's own records.
bool IsReservedKey(uint32_t key) {
  return key == XFA_USERDATA_ScriptParent || key == XFA_USERDATA_NodeLife;
}

// Content numbers are read from the leading decimal number and truncated
// toward zero; values beyond the 32-bit range are clamped.
int32_t TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// The element id of a class name; kAnyElement for the empty name, and
// false for a name no element has.
bool ElementOfClass(CKL_WideStringView class_name, KL_UINT32& element) {
  if (class_name.IsEmpty()) {
    element = kAnyElement;
    return true;
  }
  const XFA_ElementInfo* info = XFA_GetElementByName(class_name);
  if (!info) return false;
  element = info->element;
  return true;
}

// The elements whose schema gives "name" a type of its own (a word of an
// enumeration), looked up once.
bool HasTypedName(KL_UINT32 element) {
  static const std::array<bool, XFA_ELEMENT_COUNT> typed = [] {
    std::array<bool, XFA_ELEMENT_COUNT> table{};
    for (KL_UINT32 id = 0; id < table.size(); ++id)
      table[id] = XFA_GetElementAttributeType(id, kNameAttribute, 0) != nullptr;
    return table;
  }();
  return element < typed.size() && typed[element];
}

bool IsAncestorOrSelf(CXFA_Node* candidate, CXFA_Node* node) {
  for (CXFA_Node* walk = node; walk; walk = walk->GetParent()) {
    if (walk == candidate) return true;
  }
  return false;
}

// Freed element script nodes kept for reuse on their thread, as a list
// threaded through the blocks. The list itself is trivial, so it outlives
// the thread's other objects; the keeper empties it when the thread ends
// and from then on blocks go back to the heap.
struct FreeBlock {
  FreeBlock* next;
};

struct FreeList {
  FreeBlock* head;
  uint32_t count;
  bool closed;
};

// Enough for a resolution of a few thousand rows; about 256 KiB at most.
constexpr uint32_t kMaxKeptBlocks = 4096;

thread_local FreeList free_list{nullptr, 0, false};

struct FreeListKeeper {
  FreeListKeeper() = default;
  FreeListKeeper(const FreeListKeeper&) = delete;
  FreeListKeeper& operator=(const FreeListKeeper&) = delete;
  ~FreeListKeeper() {
    free_list.closed = true;
    while (FreeBlock* block = free_list.head) {
      free_list.head = block->next;
      ::operator delete(block);
    }
    free_list.count = 0;
  }
};

// The sanitizers' builds give every node its own allocation, so that a
// node used after its release is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

}  // namespace xfa_elementscriptnode

namespace xesn = xfa_elementscriptnode;

bool XFA_IsPlainXMLNode(const CXFA_Node* node) {
  if (!node) return false;
  const KL_UINT32 packet = node->GetPacket();
  return packet == 32 || packet == 128 || packet == 4096 || packet == 8192;
}

bool XFA_GetScriptNameView(CXFA_Node* node, CKL_WideStringView& name) {
  if (!node) return false;
  if (XFA_IsPlainXMLNode(node)) {
    node->GetClassName(name);
    return true;
  }
  const KL_INT32 kind = node->GetKind();
  if (kind == XFA_NODEKIND_FreeXML || kind == XFA_NODEKIND_Instruction) return false;
  if (xesn::HasTypedName(node->GetElement())) return false;
  // A text attribute: the node's own value or its prototype's; no default.
  if (!node->GetStringAttribute(xesn::kNameAttribute, name, true)) name = CKL_WideStringView();
  return true;
}

CXFA_Node* CXFA_ElementScriptNode::DomOf(CXFA_ScriptNode* node) {
  // The class is final: comparing the dynamic type is the whole test, and
  // cheaper than a cast that searches a hierarchy.
  if (!node || node->GetKind() != XFA_SCRIPTKIND_Element ||
      typeid(*node) != typeid(CXFA_ElementScriptNode))
    return nullptr;
  return static_cast<CXFA_ElementScriptNode*>(node)->Node();
}

void* CXFA_ElementScriptNode::operator new(size_t size) {
  xesn::FreeList& list = xesn::free_list;
  if (xesn::kKeepBlocks && size == sizeof(CXFA_ElementScriptNode) && list.head) {
    xesn::FreeBlock* block = list.head;
    list.head = block->next;
    --list.count;
    return block;
  }
  return ::operator new(size);
}

void CXFA_ElementScriptNode::operator delete(void* block, size_t size) {
  xesn::FreeList& list = xesn::free_list;
  if (xesn::kKeepBlocks && block && size == sizeof(CXFA_ElementScriptNode) && !list.closed &&
      list.count < xesn::kMaxKeptBlocks) {
    // The keeper is made with the first kept block, so that it empties the
    // list when the thread ends.
    thread_local xesn::FreeListKeeper keeper;
    auto* free_block = static_cast<xesn::FreeBlock*>(block);
    free_block->next = list.head;
    list.head = free_block;
    ++list.count;
    return;
  }
  ::operator delete(block);
}

CXFA_ElementScriptNode::CXFA_ElementScriptNode(CXFA_Node* node)
    : life_(CXFA_NodeLife::Acquire(node)) {
  KL_INT32 count = 0;
  attribute_ids_ = node ? XFA_GetElementAttributeIds(node->GetElement(), count) : nullptr;
  attribute_count_ = attribute_ids_ ? count : 0;
}

CXFA_ElementScriptNode::CXFA_ElementScriptNode(CXFA_NodeLife* life) : life_(life) {
  CXFA_Node* node = life_ ? life_->Get() : nullptr;
  KL_INT32 count = 0;
  attribute_ids_ = node ? XFA_GetElementAttributeIds(node->GetElement(), count) : nullptr;
  attribute_count_ = attribute_ids_ ? count : 0;
}

CXFA_ElementScriptNode::~CXFA_ElementScriptNode() {
  if (position_) position_->Release();
  if (life_) life_->Release();
}

CXFA_Node* CXFA_ElementScriptNode::Node() const { return life_ ? life_->Get() : nullptr; }

CXFA_Node* CXFA_ElementScriptNode::GetXFANode() { return Node(); }

std::vector<CXFA_Node*> CXFA_ElementScriptNode::List(uint32_t filter) const {
  std::vector<CXFA_Node*> list;
  if (CXFA_Node* node = Node()) node->GetNodeList(list, filter, xesn::kAnyElement, 1);
  return list;
}

void CXFA_ElementScriptNode::AppendList(std::vector<CXFA_ScriptNode*>& children, uint32_t filter) {
  for (CXFA_Node* child : List(filter)) children.push_back(xesn::NewAdapter(child));
}

CXFA_ScriptNode* CXFA_ElementScriptNode::Clone() {
  CXFA_Node* node = Node();
  if (!node || node->GetKind() != XFA_NODEKIND_Form) return nullptr;
  return xesn::NewAdapter(node->CloneTree());
}

bool CXFA_ElementScriptNode::IsSame(CXFA_ScriptNode* other) {
  CXFA_Node* node = Node();
  return node && other && other->GetKind() == XFA_SCRIPTKIND_Element && other->GetXFANode() == node;
}

bool CXFA_ElementScriptNode::HasSourceFlag() {
  CXFA_Node* node = Node();
  return node && node->HasFlag(XFA_NODEFLAG_FromXML);
}

bool CXFA_ElementScriptNode::IsInstanceManager() {
  CXFA_Node* node = Node();
  return node && node->GetKind() == XFA_NODEKIND_Form &&
         static_cast<CXFA_FormNode*>(node)->IsInstanceManager();
}

int32_t CXFA_ElementScriptNode::GetElementType() {
  CXFA_Node* node = Node();
  return node ? static_cast<int32_t>(node->GetElement()) : -1;
}

void CXFA_ElementScriptNode::GetClassName(CKL_WideString& name) {
  if (CXFA_Node* node = Node()) name = node->GetClassNameString();
}

void CXFA_ElementScriptNode::SetUserData(uint32_t key, void* data) {
  CXFA_Node* node = Node();
  if (node && !xesn::IsReservedKey(key)) node->SetUserData(key, data, nullptr);
}

void CXFA_ElementScriptNode::SetMeasurement(const CXFA_Measurement& value) {
  CKL_WideString text;
  value.ToString(text);
  SetString(text);
}

void CXFA_ElementScriptNode::SetInteger(int32_t value) {
  CKL_WideString text;
  text.Format(u"%d", value);
  SetString(text);
}

void CXFA_ElementScriptNode::SetString(CKL_WideStringView text) {
  if (CXFA_Node* node = Node()) node->SetContent(text, true);
}

void CXFA_ElementScriptNode::GetString(CKL_WideString& text) {
  CXFA_Node* node = Node();
  if (!node || !node->GetContent(text, true, false)) text.Empty();
}

int32_t CXFA_ElementScriptNode::GetInteger() {
  CKL_WideString text;
  GetString(text);
  if (text.IsEmpty()) return 0;
  return xesn::TruncateToInt(KL_WideStrToFloat(text, text.GetLength(), nullptr));
}

void CXFA_ElementScriptNode::GetMeasurement(CXFA_Measurement& value) {
  CKL_WideString text;
  GetString(text);
  value = CXFA_Measurement();
  value.Parse(text);
}

bool CXFA_ElementScriptNode::GetBoolean() {
  if (!Node()) return false;
  CKL_WideString text;
  GetString(text);
  return text != u"0";
}

void* CXFA_ElementScriptNode::GetUserData(uint32_t key) {
  CXFA_Node* node = Node();
  if (!node || key == XFA_USERDATA_NodeLife) return nullptr;
  if (key == XFA_USERDATA_ScriptParent) return XFA_GetScriptParent(node);
  void* data = nullptr;
  return node->GetUserData(key, data) ? data : nullptr;
}

CXFA_ScriptNode* CXFA_ElementScriptNode::GetParent() {
  CXFA_Node* node = Node();
  if (!node) return nullptr;
  if (CXFA_ScriptNode* parent = XFA_GetScriptParent(node)) {
    parent->Retain();
    return parent;
  }
  return xesn::NewAdapter(node->GetParent());
}

void CXFA_ElementScriptNode::SetParent(CXFA_ScriptNode* parent) {
  if (CXFA_Node* node = Node()) XFA_SetScriptParent(node, parent);
}

int32_t CXFA_ElementScriptNode::CountChildren() {
  return static_cast<int32_t>(List(xesn::kListOrdinary).size());
}

CXFA_ScriptNode* CXFA_ElementScriptNode::GetChild(int32_t index) {
  const std::vector<CXFA_Node*> list = List(xesn::kListOrdinary);
  if (index < 0 || index >= static_cast<int32_t>(list.size())) return nullptr;
  return xesn::NewAdapter(list[static_cast<size_t>(index)]);
}

void CXFA_ElementScriptNode::InsertChild(int32_t index, CXFA_ScriptNode* child) {
  CXFA_Node* node = Node();
  if (!node || !child || child->GetKind() != XFA_SCRIPTKIND_Element) return;
  CXFA_Node* child_node = child->GetXFANode();
  // A node put under itself or its own descendant would make the DOM a
  // loop.
  if (!child_node || xesn::IsAncestorOrSelf(child_node, node)) return;
  node->InsertChild(index, child_node);
  // The DOM refuses a node that is still linked and a position past the
  // end; only a node that now sits here reports this adapter as parent.
  if (child_node->GetParent() == node) child->SetParent(this);
}

void CXFA_ElementScriptNode::RemoveChild(int32_t index) {
  if (CXFA_Node* node = Node()) node->RemoveChildAt(index, true);
}

void CXFA_ElementScriptNode::GetChildren(std::vector<CXFA_ScriptNode*>& children) {
  AppendList(children, xesn::kListOrdinary);
}

int32_t CXFA_ElementScriptNode::CountProperties() { return Node() ? attribute_count_ : 0; }

void CXFA_ElementScriptNode::GetNamedValue(CKL_WideStringView name, CKL_WideString& text) {
  CXFA_Node* node = Node();
  if (!node) return;
  if (XFA_IsPlainXMLNode(node) && name == CKL_WideStringView(u"name")) {
    text = node->GetClassNameString();
    return;
  }
  node->GetAttribute(name, text, true, true);
}

CXFA_ScriptNode* CXFA_ElementScriptNode::GetNamedProperty(CKL_WideStringView name) {
  CXFA_Node* node = Node();
  if (!node) return nullptr;
  if (name == CKL_WideStringView(u"dataNode")) {
    if (node->GetElement() != xesn::kFieldElement || node->GetKind() != XFA_NODEKIND_Form)
      return nullptr;
    if (XFA_BindingGroup* group = XFA_GetBindingGroup(node)) {
      if (group->members.empty()) return nullptr;
      return xesn::NewAdapter(static_cast<CXFA_Node*>(group->members.front()));
    }
    void* bound = nullptr;
    if (!node->GetObjectAttribute(XFA_ATTRIBUTE_BindNode, bound) || !bound) return nullptr;
    return xesn::NewAdapter(static_cast<CXFA_Node*>(bound));
  }
  if (XFA_IsPlainXMLNode(node) && name == CKL_WideStringView(u"name"))
    return new CXFA_AttributeScriptNode(node, xesn::kNameAttribute);
  const XFA_AttributeInfo* info = XFA_GetAttributeByName(name);
  if (!info) return nullptr;
  for (int32_t i = 0; i < attribute_count_; ++i) {
    if (attribute_ids_[i] == info->attribute)
      return new CXFA_AttributeScriptNode(node, info->attribute);
  }
  return nullptr;
}

CXFA_ScriptNode* CXFA_ElementScriptNode::GetPropertyAt(int32_t index) {
  CXFA_Node* node = Node();
  if (!node || index < 0 || index >= attribute_count_) return nullptr;
  return new CXFA_AttributeScriptNode(node, attribute_ids_[index]);
}

int32_t CXFA_ElementScriptNode::CountChildrenOfClass(CKL_WideStringView class_name) {
  CXFA_Node* node = Node();
  KL_UINT32 element = 0;
  if (!node || !xesn::ElementOfClass(class_name, element)) return 0;
  return node->CountChildrenOfClassId(element);
}

CXFA_ScriptNode* CXFA_ElementScriptNode::GetChildOfClass(int32_t index,
                                                         CKL_WideStringView class_name,
                                                         bool create) {
  CXFA_Node* node = Node();
  KL_UINT32 element = 0;
  if (!node || !xesn::ElementOfClass(class_name, element)) return nullptr;
  return xesn::NewAdapter(node->GetChildOfClassId(index, element, create));
}

void CXFA_ElementScriptNode::GetProperties(std::vector<CXFA_ScriptNode*>& children) {
  AppendList(children, xesn::kListProperties);
}

void CXFA_ElementScriptNode::GetAllChildren(std::vector<CXFA_ScriptNode*>& children) {
  AppendList(children, xesn::kListAll);
}

void CXFA_ElementScriptNode::GetOneOfProperties(std::vector<CXFA_ScriptNode*>& children) {
  AppendList(children, xesn::kListOneOf);
}

void* CXFA_ElementScriptNode::FirstChild(int32_t filter) {
  iterator_.reset();
  if (position_) {
    position_->Release();
    position_ = nullptr;
  }
  CXFA_Node* node = Node();
  if (!node) return nullptr;
  iterator_ = std::make_unique<CXFA_NodeIterator>(node, static_cast<KL_UINT32>(filter));
  CXFA_Node* first = iterator_->First();
  position_ = CXFA_NodeLife::Acquire(first);
  return first;
}

CXFA_ScriptNode* CXFA_ElementScriptNode::NextChild(void** position) {
  if (!position) return nullptr;
  // Only the position this adapter handed out is followed, and only while
  // that child still exists.
  CXFA_Node* current = position_ ? position_->Get() : nullptr;
  if (!iterator_ || !*position || *position != current || !Node()) {
    *position = nullptr;
    return nullptr;
  }
  // The child takes over the position's record: looking the record up
  // again would find the same one.
  CXFA_ScriptNode* child = new CXFA_ElementScriptNode(position_);
  CXFA_Node* next = iterator_->Next();
  position_ = CXFA_NodeLife::Acquire(next);
  *position = next;
  return child;
}

CXFA_AttributeScriptNode::CXFA_AttributeScriptNode(CXFA_Node* owner, uint32_t attribute)
    : life_(CXFA_NodeLife::Acquire(owner)),
      attribute_(attribute),
      info_(XFA_GetAttributeById(attribute)) {}

CXFA_AttributeScriptNode::~CXFA_AttributeScriptNode() {
  if (life_) life_->Release();
}

CXFA_Node* CXFA_AttributeScriptNode::Owner() const { return life_ ? life_->Get() : nullptr; }

bool CXFA_AttributeScriptNode::IsTagName() const {
  return attribute_ == xesn::kNameAttribute && XFA_IsPlainXMLNode(Owner());
}

bool CXFA_AttributeScriptNode::IsSame(CXFA_ScriptNode* other) {
  CXFA_Node* owner = Owner();
  if (!owner || !other || other->GetKind() != XFA_SCRIPTKIND_Attribute) return false;
  auto* attribute = dynamic_cast<CXFA_AttributeScriptNode*>(other);
  return attribute && attribute->Owner() == owner && attribute->attribute_ == attribute_;
}

bool CXFA_AttributeScriptNode::HasSourceFlag() {
  CXFA_Node* owner = Owner();
  return owner && owner->HasFlag(XFA_NODEFLAG_FromXML);
}

void CXFA_AttributeScriptNode::GetClassName(CKL_WideString& name) {
  if (info_ && Owner()) name = info_->name;
}

void CXFA_AttributeScriptNode::SetUserData(uint32_t key, void* data) {
  CXFA_Node* owner = Owner();
  if (owner && !xesn::IsReservedKey(key)) owner->SetUserData(key, data, nullptr);
}

void CXFA_AttributeScriptNode::SetMeasurement(const CXFA_Measurement& value) {
  CXFA_Node* owner = Owner();
  if (owner && info_) owner->SetMeasureAttribute(attribute_, value, true);
}

void CXFA_AttributeScriptNode::SetInteger(int32_t value) {
  CXFA_Node* owner = Owner();
  if (owner && info_)
    owner->SetEnumAttribute(attribute_, info_->type, static_cast<KL_UINT32>(value), true);
}

void CXFA_AttributeScriptNode::SetString(CKL_WideStringView text) {
  CXFA_Node* owner = Owner();
  if (!owner || !info_) return;
  if (IsTagName()) {
    owner->SetStringAttribute(XFA_ATTRIBUTE_TagName, text, false);
    return;
  }
  owner->SetAttribute(CKL_WideStringView(info_->name), text, true);
}

void CXFA_AttributeScriptNode::GetString(CKL_WideString& text) {
  CXFA_Node* owner = Owner();
  if (!owner || !info_) return;
  if (IsTagName()) {
    text = owner->GetClassNameString();
    return;
  }
  if (!owner->GetAttribute(CKL_WideStringView(info_->name), text, true, true)) text.Empty();
}

int32_t CXFA_AttributeScriptNode::GetInteger() {
  CXFA_Node* owner = Owner();
  KL_INT32 value = 0;
  if (!owner || !info_ || !owner->GetIntegerAttribute(attribute_, value, true, true)) return 0;
  return value;
}

void CXFA_AttributeScriptNode::GetMeasurement(CXFA_Measurement& value) {
  CXFA_Node* owner = Owner();
  value = CXFA_Measurement();
  if (owner && info_ && !owner->GetMeasureAttribute(attribute_, value, true, true))
    value = CXFA_Measurement();
}

bool CXFA_AttributeScriptNode::GetBoolean() {
  CXFA_Node* owner = Owner();
  bool value = false;
  return owner && info_ && owner->GetBooleanAttribute(attribute_, value, true, true) && value;
}

void* CXFA_AttributeScriptNode::GetUserData(uint32_t key) {
  CXFA_Node* owner = Owner();
  if (!owner || key == XFA_USERDATA_NodeLife) return nullptr;
  if (key == XFA_USERDATA_ScriptParent) return XFA_GetScriptParent(owner);
  void* data = nullptr;
  return owner->GetUserData(key, data) ? data : nullptr;
}

CXFA_ScriptNode* CXFA_AttributeScriptNode::GetParent() {
  CXFA_Node* owner = Owner();
  return owner ? new CXFA_ElementScriptNode(owner) : nullptr;
}
