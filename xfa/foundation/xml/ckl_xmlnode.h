// The XML tree of the XFA foundation: a plain node (a document's invisible
// root), processing instructions, elements, texts and CDATA sections. A node
// owns its children; links are plain pointers. Names and texts are UTF-16.
#ifndef XFA_FOUNDATION_XML_CKL_XMLNODE_H_
#define XFA_FOUNDATION_XML_CKL_XMLNODE_H_

#include <memory>

#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

// Node types (GetType).
constexpr KL_INT32 KL_XMLNODE_NODE = 0;
constexpr KL_INT32 KL_XMLNODE_INSTRUCTION = 1;
constexpr KL_INT32 KL_XMLNODE_ELEMENT = 2;
constexpr KL_INT32 KL_XMLNODE_TEXT = 3;
constexpr KL_INT32 KL_XMLNODE_CHARDATA = 4;

// Relations of GetNode (InsertNode takes the two sibling ones).
enum KL_XMLNodeRelation : KL_INT32 {
  KL_XMLNODE_ROOT,
  KL_XMLNODE_PARENT,
  KL_XMLNODE_FIRST_SIBLING,
  KL_XMLNODE_PRIOR_SIBLING,
  KL_XMLNODE_NEXT_SIBLING,
  KL_XMLNODE_LAST_SIBLING,
  KL_XMLNODE_FIRST_NEIGHBOR,
  KL_XMLNODE_PRIOR_NEIGHBOR,
  KL_XMLNODE_NEXT_NEIGHBOR,
  KL_XMLNODE_LAST_NEIGHBOR,
  KL_XMLNODE_FIRST_CHILD,
  KL_XMLNODE_LAST_CHILD,
};

class CKL_XMLNode : public CKL_Object {
 public:
  CKL_XMLNode() = default;
  CKL_XMLNode(const CKL_XMLNode&) = delete;
  CKL_XMLNode& operator=(const CKL_XMLNode&) = delete;

  // Destroys the node and, first, all its descendants (without recursion,
  // so trees of any depth can go). It does not unlink the node from its
  // parent: callers remove it first.
  void Release();
  virtual KL_INT32 GetType() const { return KL_XMLNODE_NODE; }
  KL_INT32 CountChildren() const;
  // The child at index, or null.
  CKL_XMLNode* GetChild(KL_INT32 index) const;
  // The position of node among the children, or -1.
  KL_INT32 GetChildIndex(const CKL_XMLNode* node) const;
  // A "/"-separated path of element names ("" the root, ".." the parent,
  // "." this node); local names unless qualified is set. A negative length
  // reads up to the terminating zero.
  CKL_XMLNode* FindNode(const char16_t* path, KL_INT32 length, bool qualified) const;
  // Adopts node after the child at index (the last child for -1 or an index
  // past the end; the only child when there are none). Returns the position
  // of the child it follows, 0 for a first child.
  KL_INT32 InsertChild(CKL_XMLNode* node, KL_INT32 index);
  // Unlinks node from this node's children; the caller owns it.
  CKL_XMLNode* RemoveChild(CKL_XMLNode* node);
  CKL_XMLNode* GetNode(KL_INT32 relation) const;
  // Number of ancestors.
  KL_INT32 GetDepth() const;
  // Puts node right before (KL_XMLNODE_PRIOR_SIBLING) or after
  // (KL_XMLNODE_NEXT_SIBLING) this node; false for another relation.
  bool InsertNode(KL_INT32 relation, CKL_XMLNode* node);

 protected:
  virtual ~CKL_XMLNode() = default;

 private:
  friend class CKL_XMLDocument;

  CKL_XMLNode* parent_ = nullptr;
  CKL_XMLNode* first_child_ = nullptr;
  CKL_XMLNode* prior_ = nullptr;
  CKL_XMLNode* next_ = nullptr;
};

// The attribute list of elements and instructions: names and values
// alternately, in the order first set. Names compare exactly.
class CKL_XMLAttributes {
 public:
  CKL_XMLAttributes();
  ~CKL_XMLAttributes();
  CKL_XMLAttributes(const CKL_XMLAttributes&) = delete;
  CKL_XMLAttributes& operator=(const CKL_XMLAttributes&) = delete;

  KL_INT32 CountAttributes() const { return list_.GetSize() / 2; }
  bool GetAttribute(KL_INT32 index, CKL_WideString& name, CKL_WideString& value) const;
  bool HasAttribute(const char16_t* name) const { return Find(name) >= 0; }
  // The value, or default_value (empty when null) when missing.
  void GetString(const char16_t* name, CKL_WideString& value, const char16_t* default_value) const;
  void SetString(const CKL_WideString& name, const CKL_WideString& value);
  KL_INT32 GetInteger(const char16_t* name, KL_INT32 default_value) const;
  void SetInteger(const CKL_WideString& name, KL_INT32 value);
  KL_FLOAT GetFloat(const char16_t* name, KL_FLOAT default_value) const;
  // Written "%f" (six decimals, always with a "." whatever the locale).
  void SetFloat(const CKL_WideString& name, KL_FLOAT value);
  void RemoveAttribute(const char16_t* name);

 private:
  struct NameIndex;
  // Past this many attributes names are found through an index by hash;
  // below it a scan of the list is cheaper.
  static constexpr KL_INT32 kIndexedCount = 16;

  // The list index of the name, or -1.
  KL_INT32 Find(CKL_WideStringView name) const;

  CKL_WideStringArray list_;
  // Name to list index, made once the list passes kIndexedCount names.
  std::unique_ptr<NameIndex> index_;
};

class CKL_XMLInstructionNode final : public CKL_XMLNode, public CKL_XMLAttributes {
 public:
  explicit CKL_XMLInstructionNode(const CKL_WideString& target) : target_(target) {}
  KL_INT32 GetType() const override { return KL_XMLNODE_INSTRUCTION; }
  void GetTarget(CKL_WideString& target) const { target = target_; }
  KL_INT32 CountData() const { return data_.GetSize(); }
  bool GetData(KL_INT32 index, CKL_WideString& text) const;
  void AppendData(const CKL_WideString& text) { (void)data_.Add(text); }
  void RemoveData(KL_INT32 index) { (void)data_.RemoveAt(index); }

 private:
  CKL_WideString target_;
  CKL_WideStringArray data_;
};

class CKL_XMLElementNode final : public CKL_XMLNode, public CKL_XMLAttributes {
 public:
  explicit CKL_XMLElementNode(const CKL_WideString& name) : name_(name) {}
  KL_INT32 GetType() const override { return KL_XMLNODE_ELEMENT; }
  void GetTagName(CKL_WideString& name) const { name = name_; }
  // After the first ":", or the whole name.
  void GetLocalName(CKL_WideString& name) const;
  // Before the first ":", or empty.
  void GetNamespacePrefix(CKL_WideString& prefix) const;
  // The value of "xmlns" (or "xmlns:prefix") on this element or the nearest
  // element ancestor that has it; empty when none.
  void GetNamespaceURI(CKL_WideString& uri) const;
  // The direct text and CDATA children's texts joined.
  void GetTextData(CKL_WideString& text) const;
  // Appends a text child holding text when it is not empty.
  void SetTextData(const CKL_WideString& text);

 private:
  CKL_WideString name_;
};

// Texts and CDATA sections.
class CKL_XMLTextNode : public CKL_XMLNode {
 public:
  explicit CKL_XMLTextNode(const CKL_WideString& text) : text_(text) {}
  KL_INT32 GetType() const override { return KL_XMLNODE_TEXT; }
  void GetText(CKL_WideString& text) const { text = text_; }
  void SetText(const CKL_WideString& text) { text_ = text; }

 private:
  CKL_WideString text_;
};

class CKL_XMLCharDataNode final : public CKL_XMLTextNode {
 public:
  explicit CKL_XMLCharDataNode(const CKL_WideString& text) : CKL_XMLTextNode(text) {}
  KL_INT32 GetType() const override { return KL_XMLNODE_CHARDATA; }
};

// Each returns an owned node without parent or children, or null when
// memory fails; release with Release().
CKL_XMLInstructionNode* KL_CreateXMLInstruction(const CKL_WideString& target);
CKL_XMLElementNode* KL_CreateXMLElement(const CKL_WideString& qualified_name);
CKL_XMLTextNode* KL_CreateXMLText(const CKL_WideString& text);
CKL_XMLCharDataNode* KL_CreateXMLCharData(const CKL_WideString& text);

// Tab, line feed, carriage return, 0x20-0xD7FF and 0xE000-0xFFFD.
bool KL_IsXMLChar(char16_t c);

#endif  // XFA_FOUNDATION_XML_CKL_XMLNODE_H_
