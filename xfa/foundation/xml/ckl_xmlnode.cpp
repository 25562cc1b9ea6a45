#include "xfa/foundation/xml/ckl_xmlnode.h"

#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/kl_number.h"
#include "xfa/foundation/base/kl_textutil.h"

namespace xml_node_detail {

CKL_XMLNode* LastChild(const CKL_XMLNode* node) {
  CKL_XMLNode* child = node->GetNode(KL_XMLNODE_FIRST_CHILD);
  if (!child) return nullptr;
  while (CKL_XMLNode* next = child->GetNode(KL_XMLNODE_NEXT_SIBLING)) child = next;
  return child;
}

bool NameMatches(const CKL_XMLNode* child, CKL_WideStringView segment, bool qualified) {
  if (child->GetType() != KL_XMLNODE_ELEMENT) return false;
  const auto* element = static_cast<const CKL_XMLElementNode*>(child);
  CKL_WideString name;
  if (qualified) {
    element->GetTagName(name);
  } else {
    element->GetLocalName(name);
  }
  return name == segment;
}

}  // namespace xml_node_detail

void CKL_XMLNode::Release() {
  // Post-order without recursion: descend to a leaf, delete it, go on with
  // its next sibling or climb to the parent, whose children are then gone.
  CKL_XMLNode* node = this;
  while (true) {
    while (node->first_child_) node = node->first_child_;
    if (node == this) break;
    CKL_XMLNode* parent = node->parent_;
    CKL_XMLNode* next = node->next_;
    parent->first_child_ = next;
    delete node;
    node = next ? next : parent;
  }
  delete this;
}

KL_INT32 CKL_XMLNode::CountChildren() const {
  KL_INT32 count = 0;
  for (const CKL_XMLNode* child = first_child_; child; child = child->next_) ++count;
  return count;
}

CKL_XMLNode* CKL_XMLNode::GetChild(KL_INT32 index) const {
  if (index < 0) return nullptr;
  CKL_XMLNode* child = first_child_;
  for (; child && index > 0; --index) child = child->next_;
  return child;
}

KL_INT32 CKL_XMLNode::GetChildIndex(const CKL_XMLNode* node) const {
  KL_INT32 index = 0;
  for (const CKL_XMLNode* child = first_child_; child; child = child->next_, ++index) {
    if (child == node) return index;
  }
  return -1;
}

CKL_XMLNode* CKL_XMLNode::FindNode(const char16_t* path, KL_INT32 length, bool qualified) const {
  if (!path) return nullptr;
  if (length < 0) length = CKL_WideStringView(path).GetLength();
  if (length == 0) return nullptr;
  KL_INT32 slash = 0;
  while (slash < length && path[slash] != '/') ++slash;
  const CKL_WideStringView segment(path, slash);
  const bool has_rest = slash + 1 < length;
  const char16_t* rest = path + slash + 1;
  const KL_INT32 rest_length = has_rest ? length - slash - 1 : 0;
  const CKL_XMLNode* start = nullptr;
  if (segment.IsEmpty()) {
    start = GetNode(KL_XMLNODE_ROOT);
  } else if (segment == CKL_WideStringView(u"..")) {
    start = parent_;
  } else if (segment == CKL_WideStringView(u".")) {
    start = this;
  }
  if (segment.IsEmpty() || segment == CKL_WideStringView(u"..") ||
      segment == CKL_WideStringView(u".")) {
    if (!start || !has_rest) return const_cast<CKL_XMLNode*>(start);
    return start->FindNode(rest, rest_length, qualified);
  }
  for (CKL_XMLNode* child = first_child_; child; child = child->next_) {
    if (!xml_node_detail::NameMatches(child, segment, qualified)) continue;
    if (!has_rest) return child;
    if (CKL_XMLNode* found = child->FindNode(rest, rest_length, qualified)) return found;
  }
  return nullptr;
}

KL_INT32 CKL_XMLNode::InsertChild(CKL_XMLNode* node, KL_INT32 index) {
  if (!node) return -1;
  node->parent_ = this;
  if (!first_child_) {
    first_child_ = node;
    node->prior_ = node->next_ = nullptr;
    return 0;
  }
  CKL_XMLNode* after = first_child_;
  KL_INT32 position = 0;
  while (after->next_ && (index < 0 || position < index)) {
    after = after->next_;
    ++position;
  }
  node->prior_ = after;
  node->next_ = after->next_;
  if (after->next_) after->next_->prior_ = node;
  after->next_ = node;
  return position;
}

CKL_XMLNode* CKL_XMLNode::RemoveChild(CKL_XMLNode* node) {
  if (!node) return nullptr;
  if (first_child_ == node) first_child_ = node->next_;
  if (node->prior_) node->prior_->next_ = node->next_;
  if (node->next_) node->next_->prior_ = node->prior_;
  node->parent_ = node->prior_ = node->next_ = nullptr;
  return node;
}

CKL_XMLNode* CKL_XMLNode::GetNode(KL_INT32 relation) const {
  using xml_node_detail::LastChild;
  CKL_XMLNode* self = const_cast<CKL_XMLNode*>(this);
  switch (relation) {
    case KL_XMLNODE_ROOT: {
      CKL_XMLNode* node = self;
      while (node->parent_) node = node->parent_;
      return node;
    }
    case KL_XMLNODE_PARENT:
      return parent_;
    case KL_XMLNODE_FIRST_SIBLING: {
      CKL_XMLNode* first = parent_ ? parent_->first_child_ : nullptr;
      return first == this ? nullptr : first;
    }
    case KL_XMLNODE_PRIOR_SIBLING:
      return prior_;
    case KL_XMLNODE_NEXT_SIBLING:
      return next_;
    case KL_XMLNODE_LAST_SIBLING: {
      CKL_XMLNode* last = parent_ ? LastChild(parent_) : nullptr;
      return last == this ? nullptr : last;
    }
    case KL_XMLNODE_FIRST_NEIGHBOR: {
      CKL_XMLNode* root = GetNode(KL_XMLNODE_ROOT);
      return root == this ? nullptr : root;
    }
    case KL_XMLNODE_PRIOR_NEIGHBOR: {
      if (!prior_) return parent_;
      CKL_XMLNode* node = prior_;
      while (CKL_XMLNode* last = LastChild(node)) node = last;
      return node;
    }
    case KL_XMLNODE_NEXT_NEIGHBOR: {
      if (first_child_) return first_child_;
      for (const CKL_XMLNode* node = this; node; node = node->parent_) {
        if (node->next_) return node->next_;
      }
      return nullptr;
    }
    case KL_XMLNODE_LAST_NEIGHBOR: {
      CKL_XMLNode* node = GetNode(KL_XMLNODE_ROOT);
      while (true) {
        while (node->next_) node = node->next_;
        if (!node->first_child_) break;
        node = node->first_child_;
      }
      return node == this ? nullptr : node;
    }
    case KL_XMLNODE_FIRST_CHILD:
      return first_child_;
    case KL_XMLNODE_LAST_CHILD:
      return LastChild(this);
    default:
      return nullptr;
  }
}

KL_INT32 CKL_XMLNode::GetDepth() const {
  KL_INT32 depth = 0;
  for (const CKL_XMLNode* node = parent_; node; node = node->parent_) ++depth;
  return depth;
}

bool CKL_XMLNode::InsertNode(KL_INT32 relation, CKL_XMLNode* node) {
  if (!node || (relation != KL_XMLNODE_PRIOR_SIBLING && relation != KL_XMLNODE_NEXT_SIBLING)) {
    return false;
  }
  node->parent_ = parent_;
  if (relation == KL_XMLNODE_PRIOR_SIBLING) {
    node->prior_ = prior_;
    node->next_ = this;
    if (prior_) {
      prior_->next_ = node;
    } else if (parent_ && parent_->first_child_ == this) {
      parent_->first_child_ = node;
    }
    prior_ = node;
  } else {
    node->prior_ = this;
    node->next_ = next_;
    if (next_) next_->prior_ = node;
    next_ = node;
  }
  return true;
}

bool CKL_XMLAttributes::GetAttribute(KL_INT32 index, CKL_WideString& name,
                                     CKL_WideString& value) const {
  if (index < 0 || index >= CountAttributes()) return false;
  name = list_[index * 2];
  value = list_[index * 2 + 1];
  return true;
}

struct CKL_XMLAttributes::NameIndex {
  // Found by view, so that a lookup copies no name.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::u16string_view name) const {
      return std::hash<std::u16string_view>()(name);
    }
  };
  std::unordered_map<std::u16string, KL_INT32, Hash, std::equal_to<>> positions;
};

CKL_XMLAttributes::CKL_XMLAttributes() = default;
CKL_XMLAttributes::~CKL_XMLAttributes() = default;

KL_INT32 CKL_XMLAttributes::Find(CKL_WideStringView name) const {
  if (index_) {
    auto it = index_->positions.find(name.AsStdView());
    return it == index_->positions.end() ? -1 : it->second;
  }
  for (KL_INT32 i = 0; i + 1 < list_.GetSize(); i += 2) {
    if (list_[i] == name) return i;
  }
  return -1;
}

void CKL_XMLAttributes::GetString(const char16_t* name, CKL_WideString& value,
                                  const char16_t* default_value) const {
  const KL_INT32 i = Find(name);
  if (i >= 0) {
    value = list_[i + 1];
  } else {
    value = default_value ? default_value : u"";
  }
}

void CKL_XMLAttributes::SetString(const CKL_WideString& name, const CKL_WideString& value) {
  const KL_INT32 i = Find(name);
  if (i >= 0) {
    list_[i + 1] = value;
    return;
  }
  const KL_INT32 at = list_.GetSize();
  if (!list_.Add(name)) return;
  if (!list_.Add(value)) {
    (void)list_.RemoveAt(at);
    return;
  }
  // An index that cannot be kept up is dropped: finding falls back to the
  // scan, which is slower but never wrong.
  try {
    if (index_) {
      index_->positions.emplace(std::u16string(CKL_WideStringView(name).AsStdView()), at);
    } else if (CountAttributes() > kIndexedCount) {
      auto index = std::make_unique<NameIndex>();
      for (KL_INT32 i = 0; i + 1 < list_.GetSize(); i += 2)
        index->positions.emplace(std::u16string(CKL_WideStringView(list_[i]).AsStdView()), i);
      index_ = std::move(index);
    }
  } catch (const std::bad_alloc&) {
    index_.reset();
  }
}

KL_INT32 CKL_XMLAttributes::GetInteger(const char16_t* name, KL_INT32 default_value) const {
  const KL_INT32 i = Find(name);
  return i >= 0 ? KL_wtoi(list_[i + 1]) : default_value;
}

void CKL_XMLAttributes::SetInteger(const CKL_WideString& name, KL_INT32 value) {
  CKL_WideString text;
  text.Format(u"%d", value);
  SetString(name, text);
}

KL_FLOAT CKL_XMLAttributes::GetFloat(const char16_t* name, KL_FLOAT default_value) const {
  const KL_INT32 i = Find(name);
  if (i < 0) return default_value;
  const CKL_WideString& text = list_[i + 1];
  return KL_WideStringToFloat(text, text.GetLength(), nullptr);
}

void CKL_XMLAttributes::SetFloat(const CKL_WideString& name, KL_FLOAT value) {
  CKL_WideString text;
  text.Format(u"%f", static_cast<double>(value));
  SetString(name, text);
}

void CKL_XMLAttributes::RemoveAttribute(const char16_t* name) {
  const KL_INT32 i = Find(name);
  if (i < 0 || !list_.RemoveAt(i, 2)) return;
  if (!index_) return;
  if (auto it = index_->positions.find(CKL_WideStringView(name).AsStdView());
      it != index_->positions.end())
    index_->positions.erase(it);
  for (auto& entry : index_->positions)
    if (entry.second > i) entry.second -= 2;
}

bool CKL_XMLInstructionNode::GetData(KL_INT32 index, CKL_WideString& text) const {
  if (index < 0 || index >= data_.GetSize()) return false;
  text = data_[index];
  return true;
}

void CKL_XMLElementNode::GetLocalName(CKL_WideString& name) const {
  const int colon = name_.Find(u':');
  name = colon < 0 ? name_ : name_.Mid(colon + 1);
}

void CKL_XMLElementNode::GetNamespacePrefix(CKL_WideString& prefix) const {
  const int colon = name_.Find(u':');
  prefix = colon < 0 ? CKL_WideString() : name_.Left(colon);
}

void CKL_XMLElementNode::GetNamespaceURI(CKL_WideString& uri) const {
  CKL_WideString prefix;
  GetNamespacePrefix(prefix);
  CKL_WideString attribute(u"xmlns");
  if (!prefix.IsEmpty()) {
    attribute += u':';
    attribute += prefix;
  }
  for (const CKL_XMLNode* node = this; node && node->GetType() == KL_XMLNODE_ELEMENT;
       node = node->GetNode(KL_XMLNODE_PARENT)) {
    const auto* element = static_cast<const CKL_XMLElementNode*>(node);
    if (element->HasAttribute(attribute)) {
      element->GetString(attribute, uri, nullptr);
      return;
    }
  }
  uri.Empty();
}

void CKL_XMLElementNode::GetTextData(CKL_WideString& text) const {
  text.Empty();
  for (CKL_XMLNode* child = GetNode(KL_XMLNODE_FIRST_CHILD); child;
       child = child->GetNode(KL_XMLNODE_NEXT_SIBLING)) {
    const KL_INT32 type = child->GetType();
    if (type == KL_XMLNODE_TEXT || type == KL_XMLNODE_CHARDATA) {
      CKL_WideString part;
      static_cast<CKL_XMLTextNode*>(child)->GetText(part);
      text += part;
    }
  }
}

void CKL_XMLElementNode::SetTextData(const CKL_WideString& text) {
  if (text.IsEmpty()) return;
  if (CKL_XMLTextNode* node = KL_CreateXMLText(text)) InsertChild(node, -1);
}

CKL_XMLInstructionNode* KL_CreateXMLInstruction(const CKL_WideString& target) {
  return new CKL_XMLInstructionNode(target);
}

CKL_XMLElementNode* KL_CreateXMLElement(const CKL_WideString& qualified_name) {
  return new CKL_XMLElementNode(qualified_name);
}

CKL_XMLTextNode* KL_CreateXMLText(const CKL_WideString& text) { return new CKL_XMLTextNode(text); }

CKL_XMLCharDataNode* KL_CreateXMLCharData(const CKL_WideString& text) {
  return new CKL_XMLCharDataNode(text);
}

bool KL_IsXMLChar(char16_t c) {
  static constexpr char16_t kRanges[5][2] = {
      {0x9, 0x9}, {0xA, 0xA}, {0xD, 0xD}, {0x20, 0xD7FF}, {0xE000, 0xFFFD}};
  int low = 0, high = 4;
  while (low <= high) {
    const int mid = (low + high) / 2;
    if (c < kRanges[mid][0]) {
      high = mid - 1;
    } else if (c > kRanges[mid][1]) {
      low = mid + 1;
    } else {
      return true;
    }
  }
  return false;
}
