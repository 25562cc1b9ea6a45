#include "base/ckl_xmlelement.h"

#include "base/ckl_xmlparser.h"
#include "base/kl_number.h"
#include "base/kl_stream.h"
#include "base/kl_xml.h"

CKL_XMLElement* CKL_XMLElement::Parse(const void* data, size_t size, bool keep_whitespace,
                                      size_t* parsed_size) {
  if (parsed_size) *parsed_size = 0;
  if (!data || size == 0 || size > size_t{KL_MAX_FILESIZE}) return nullptr;
  auto* source = new CKL_MemoryBufferRead(data, size);
  if (!source) return nullptr;
  CKL_XMLParser parser(source, true, keep_whitespace);
  return parser.ParseDocument(parsed_size);
}

CKL_XMLElement* CKL_XMLElement::Parse(IKL_FileRead* file, bool keep_whitespace,
                                      size_t* parsed_size) {
  if (parsed_size) *parsed_size = 0;
  if (!file) return nullptr;
  auto* source = new CKL_FileBufferRead(file);
  if (!source) return nullptr;
  CKL_XMLParser parser(source, true, keep_whitespace);
  return parser.ParseDocument(parsed_size);
}

CKL_XMLElement* CKL_XMLElement::Parse(IKL_BufferRead* source, bool keep_whitespace,
                                      size_t* parsed_size) {
  if (parsed_size) *parsed_size = 0;
  if (!source) return nullptr;
  CKL_XMLParser parser(source, false, keep_whitespace);
  return parser.ParseDocument(parsed_size);
}

CKL_XMLElement::CKL_XMLElement(const CKL_ByteStringView& space, const CKL_ByteStringView& tag)
    : space_(space), tag_(tag) {}

CKL_XMLElement::CKL_XMLElement(const CKL_ByteStringView& qualified_name) { SetTag(qualified_name); }

CKL_XMLElement::~CKL_XMLElement() { Empty(); }

CKL_ByteString CKL_XMLElement::GetTagName(bool qualified) const {
  if (!qualified || space_.IsEmpty()) return tag_;
  return space_ + ":" + tag_;
}

CKL_ByteString CKL_XMLElement::GetNamespace(bool qualified) const {
  return qualified ? space_ : GetNamespaceURI(space_);
}

CKL_ByteString CKL_XMLElement::GetNamespaceURI(const CKL_ByteStringView& prefix) const {
  for (const CKL_XMLElement* e = this; e; e = e->parent_) {
    const CKL_WideString* uri = prefix.IsEmpty() ? e->attrs_.Lookup(CKL_ByteStringView(), "xmlns")
                                                 : e->attrs_.Lookup("xmlns", prefix);
    if (uri) return uri->UTF8Encode();
  }
  return CKL_ByteString();
}

KL_INT32 CKL_XMLElement::CountChildren() const { return children_.GetSize(); }

CKL_XMLElement::ChildType CKL_XMLElement::GetChildType(KL_INT32 index) const {
  if (index < 0 || index >= children_.GetSize()) return Invalid;
  return static_cast<ChildType>(children_[index].type);
}

CKL_WideString CKL_XMLElement::GetContent(KL_INT32 index) const {
  if (GetChildType(index) != Content) return CKL_WideString();
  return static_cast<const CKL_XMLContent*>(children_[index].child)->text;
}

CKL_XMLElement* CKL_XMLElement::GetElement(KL_INT32 index) const {
  if (GetChildType(index) != Element) return nullptr;
  return static_cast<CKL_XMLElement*>(children_[index].child);
}

KL_INT32 CKL_XMLElement::CountElements(const CKL_ByteStringView& space,
                                       const CKL_ByteStringView& tag) const {
  KL_INT32 count = 0;
  for (KL_INT32 i = 0; i < children_.GetSize(); ++i) {
    const CKL_XMLElement* e = GetElement(i);
    if (e && e->tag_ == tag && (space.IsEmpty() || e->space_ == space)) ++count;
  }
  return count;
}

CKL_XMLElement* CKL_XMLElement::GetElement(const CKL_ByteStringView& space,
                                           const CKL_ByteStringView& tag, KL_INT32 index) const {
  if (index < 0) return nullptr;
  for (KL_INT32 i = 0; i < children_.GetSize(); ++i) {
    CKL_XMLElement* e = GetElement(i);
    if (e && e->tag_ == tag && (space.IsEmpty() || e->space_ == space) && index-- == 0) return e;
  }
  return nullptr;
}

KL_INT32 CKL_XMLElement::FindElement(const CKL_XMLElement* child) const {
  for (KL_INT32 i = 0; i < children_.GetSize(); ++i) {
    if (children_[i].type == Element && children_[i].child == child) return i;
  }
  return -1;
}

bool CKL_XMLElement::GetAttrByIndex(KL_INT32 index, CKL_ByteString& space, CKL_ByteString& name,
                                    CKL_WideString& value) const {
  const CKL_XMLAttrItem* item = attrs_.GetAt(index);
  if (!item) return false;
  space = item->space;
  name = item->name;
  value = item->value;
  return true;
}

bool CKL_XMLElement::HasAttr(const CKL_ByteStringView& qualified_name) const {
  CKL_ByteStringView space, name;
  KL_XML_SplitQualifiedName(qualified_name, space, name);
  return attrs_.Lookup(space, name) != nullptr;
}

bool CKL_XMLElement::GetAttrValue(const CKL_ByteStringView& qualified_name,
                                  CKL_WideString& value) const {
  CKL_ByteStringView space, name;
  KL_XML_SplitQualifiedName(qualified_name, space, name);
  return GetAttrValue(space, name, value);
}

bool CKL_XMLElement::GetAttrValue(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
                                  CKL_WideString& value) const {
  const CKL_WideString* found = attrs_.Lookup(space, name);
  if (!found) return false;
  value = *found;
  return true;
}

CKL_WideString CKL_XMLElement::GetAttrString(const CKL_ByteStringView& qualified_name) const {
  CKL_WideString value;
  GetAttrValue(qualified_name, value);
  return value;
}

bool CKL_XMLElement::GetAttrInteger(const CKL_ByteStringView& qualified_name, int& value) const {
  CKL_ByteStringView space, name;
  KL_XML_SplitQualifiedName(qualified_name, space, name);
  return GetAttrInteger(space, name, value);
}

bool CKL_XMLElement::GetAttrInteger(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
                                    int& value) const {
  const CKL_WideString* found = attrs_.Lookup(space, name);
  if (!found) return false;
  value = found->GetInteger();
  return true;
}

bool CKL_XMLElement::GetAttrInteger64(const CKL_ByteStringView& qualified_name,
                                      KL_INT64& value) const {
  CKL_ByteStringView space, name;
  KL_XML_SplitQualifiedName(qualified_name, space, name);
  const CKL_WideString* found = attrs_.Lookup(space, name);
  if (!found) return false;
  value = KL_wtoi64(*found);
  return true;
}

bool CKL_XMLElement::GetAttrFloat(const CKL_ByteStringView& qualified_name, KL_FLOAT& value) const {
  CKL_ByteStringView space, name;
  KL_XML_SplitQualifiedName(qualified_name, space, name);
  return GetAttrFloat(space, name, value);
}

bool CKL_XMLElement::GetAttrFloat(const CKL_ByteStringView& space, const CKL_ByteStringView& name,
                                  KL_FLOAT& value) const {
  const CKL_WideString* found = attrs_.Lookup(space, name);
  if (!found) return false;
  value = found->GetFloat();
  return true;
}

void CKL_XMLElement::SetTag(const CKL_ByteStringView& qualified_name) {
  CKL_ByteStringView space, tag;
  KL_XML_SplitQualifiedName(qualified_name, space, tag);
  space_ = space;
  tag_ = tag;
}

bool CKL_XMLElement::SetAttrValue(const CKL_ByteStringView& qualified_name,
                                  const CKL_WideString& value) {
  CKL_ByteStringView space, name;
  KL_XML_SplitQualifiedName(qualified_name, space, name);
  return attrs_.SetAt(space, name, value);
}

bool CKL_XMLElement::SetAttrValue(const CKL_ByteStringView& qualified_name, int value) {
  const CKL_ByteString text = CKL_ByteString::FormatInteger(value, 1);
  return SetAttrValue(qualified_name, CKL_WideString::FromLocal(text, text.GetLength()));
}

bool CKL_XMLElement::SetAttrValue(const CKL_ByteStringView& qualified_name, KL_INT64 value) {
  char text[KL_I64TOA_BUFFER_SIZE];
  KL_i64toa(value, text);
  return SetAttrValue(qualified_name, CKL_WideString::FromLocal(text));
}

bool CKL_XMLElement::SetAttrValue(const CKL_ByteStringView& qualified_name, KL_FLOAT value) {
  const CKL_ByteString text = CKL_ByteString::FormatFloat(value);
  return SetAttrValue(qualified_name, CKL_WideString::FromLocal(text, text.GetLength()));
}

void CKL_XMLElement::RemoveAttr(const CKL_ByteStringView& qualified_name) {
  CKL_ByteStringView space, name;
  KL_XML_SplitQualifiedName(qualified_name, space, name);
  attrs_.RemoveAt(space, name);
}

bool CKL_XMLElement::InsertChild(KL_INT32 index, ChildType type, void* child) {
  const KL_INT32 size = children_.GetSize();
  index = index < 0 ? 0 : (index > size ? size : index);
  return children_.InsertAt(index, ChildRecord{type, child});
}

bool CKL_XMLElement::AddChildElement(CKL_XMLElement* child) {
  return InsertChildElement(children_.GetSize(), child);
}

bool CKL_XMLElement::AddChildContent(const CKL_WideString& text, bool cdata) {
  return InsertChildContent(children_.GetSize(), text, cdata);
}

bool CKL_XMLElement::InsertChildElement(KL_INT32 index, CKL_XMLElement* child) {
  if (!child) return true;
  if (!InsertChild(index, Element, child)) {
    delete child;
    return false;
  }
  child->parent_ = this;
  return true;
}

bool CKL_XMLElement::InsertChildContent(KL_INT32 index, const CKL_WideString& text, bool cdata) {
  auto* content = new CKL_XMLContent(text, cdata);
  if (!content) return false;
  if (!InsertChild(index, Content, content)) {
    delete content;
    return false;
  }
  return true;
}

void CKL_XMLElement::DeleteChild(const ChildRecord& record) {
  if (record.type == Element) {
    delete static_cast<CKL_XMLElement*>(record.child);
  } else {
    delete static_cast<CKL_XMLContent*>(record.child);
  }
}

void CKL_XMLElement::RemoveChild(KL_INT32 index) {
  if (index < 0 || index >= children_.GetSize()) return;
  const ChildRecord record = children_[index];
  children_.RemoveAt(index);
  DeleteChild(record);
}

void CKL_XMLElement::Empty() {
  for (KL_INT32 i = 0; i < children_.GetSize(); ++i) DeleteChild(children_[i]);
  children_.RemoveAll();
}
