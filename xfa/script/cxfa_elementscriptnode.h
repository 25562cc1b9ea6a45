// The script nodes over the XFA DOM: an element adapter over one DOM node
// of any packet and the attribute node of one attribute of a DOM node.
// Both are transient (each lookup makes a fresh one) and hold their DOM
// node through its life record: once the node is deleted they answer as
// nodes over nothing (null, 0, false, empty, no effect).
#ifndef XFA_SCRIPT_CXFA_ELEMENTSCRIPTNODE_H_
#define XFA_SCRIPT_CXFA_ELEMENTSCRIPTNODE_H_

#include <cstddef>
#include <memory>

#include "xfa/model/script/cxfa_scriptnode.h"

class CXFA_Node;
class CXFA_NodeIterator;
class CXFA_NodeLife;
struct XFA_AttributeInfo;

// The node's packet keeps plain XML ("dataDescription", "config",
// "datasets", "data"): its name is its XML tag.
bool XFA_IsPlainXMLNode(const CXFA_Node* node);

// The "name" value an element script node over node answers (GetNamedValue
// with "name") as a view into the DOM's own storage or the schema's tables,
// valid until the node's name is written; false where the value has to be
// composed (free XML, names the schema types as words), and then the
// script node's GetNamedValue answers it.
bool XFA_GetScriptNameView(CXFA_Node* node, CKL_WideStringView& name);

class CXFA_ElementScriptNode final : public CXFA_ScriptNode {
 public:
  // One reference, owned by the caller; node must not be null.
  explicit CXFA_ElementScriptNode(CXFA_Node* node);

  // A resolution hands out hundreds of these at once and scripts drop them
  // together: freed blocks are kept for the next ones on the same thread.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size);

  // Borrowed: the DOM node of an element script node (null once the node
  // is deleted), null for any other script node.
  static CXFA_Node* DomOf(CXFA_ScriptNode* node);

  CXFA_ScriptNode* Clone() override;
  bool IsSame(CXFA_ScriptNode* other) override;
  bool HasSourceFlag() override;
  bool IsInstanceManager() override;
  int32_t GetKind() override { return XFA_SCRIPTKIND_Element; }
  int32_t GetElementType() override;
  void GetClassName(CKL_WideString& name) override;
  void SetUserData(uint32_t key, void* data) override;
  void SetMeasurement(const CXFA_Measurement& value) override;
  void SetInteger(int32_t value) override;
  void SetString(CKL_WideStringView text) override;
  void GetString(CKL_WideString& text) override;
  int32_t GetInteger() override;
  void GetMeasurement(CXFA_Measurement& value) override;
  bool GetBoolean() override;
  void* GetUserData(uint32_t key) override;
  CXFA_ScriptNode* GetParent() override;
  void SetParent(CXFA_ScriptNode* parent) override;
  int32_t CountChildren() override;
  CXFA_ScriptNode* GetChild(int32_t index) override;
  void InsertChild(int32_t index, CXFA_ScriptNode* child) override;
  void RemoveChild(int32_t index) override;
  void GetChildren(std::vector<CXFA_ScriptNode*>& children) override;
  int32_t CountProperties() override;
  void GetNamedValue(CKL_WideStringView name, CKL_WideString& text) override;
  CXFA_ScriptNode* GetNamedProperty(CKL_WideStringView name) override;
  CXFA_ScriptNode* GetPropertyAt(int32_t index) override;
  int32_t CountChildrenOfClass(CKL_WideStringView class_name) override;
  CXFA_ScriptNode* GetChildOfClass(int32_t index, CKL_WideStringView class_name,
                                   bool create) override;
  void GetProperties(std::vector<CXFA_ScriptNode*>& children) override;
  void GetAllChildren(std::vector<CXFA_ScriptNode*>& children) override;
  void* FirstChild(int32_t filter) override;
  CXFA_ScriptNode* NextChild(void** position) override;
  CXFA_Node* GetXFANode() override;
  void GetOneOfProperties(std::vector<CXFA_ScriptNode*>& children) override;

 private:
  // Over a live node's record, taking one reference of the caller's (a
  // child handed out while iterating already holds its record).
  explicit CXFA_ElementScriptNode(CXFA_NodeLife* life);
  ~CXFA_ElementScriptNode() override;
  // Borrowed: the DOM node, null once it is deleted.
  CXFA_Node* Node() const;
  void AppendList(std::vector<CXFA_ScriptNode*>& children, uint32_t filter);
  // The node's DOM children in one of the element's lists.
  std::vector<CXFA_Node*> List(uint32_t filter) const;

  CXFA_NodeLife* life_;
  const uint8_t* attribute_ids_ = nullptr;
  int32_t attribute_count_ = 0;
  std::unique_ptr<CXFA_NodeIterator> iterator_;
  // The iteration's position, held so that a child deleted between steps
  // ends the iteration instead of being read.
  CXFA_NodeLife* position_ = nullptr;
};

class CXFA_AttributeScriptNode final : public CXFA_ScriptNode {
 public:
  // One reference, owned by the caller; owner must not be null. Ids above
  // the attribute table have no entry and answer as no attribute.
  CXFA_AttributeScriptNode(CXFA_Node* owner, uint32_t attribute);

  bool IsSame(CXFA_ScriptNode* other) override;
  bool HasSourceFlag() override;
  int32_t GetKind() override { return XFA_SCRIPTKIND_Attribute; }
  int32_t GetElementType() override { return static_cast<int32_t>(attribute_); }
  void GetClassName(CKL_WideString& name) override;
  void SetUserData(uint32_t key, void* data) override;
  void SetMeasurement(const CXFA_Measurement& value) override;
  void SetInteger(int32_t value) override;
  void SetString(CKL_WideStringView text) override;
  void GetString(CKL_WideString& text) override;
  int32_t GetInteger() override;
  void GetMeasurement(CXFA_Measurement& value) override;
  bool GetBoolean() override;
  void* GetUserData(uint32_t key) override;
  CXFA_ScriptNode* GetParent() override;
  // Its parent is always its owner.
  void SetParent(CXFA_ScriptNode* /*parent*/) override {}

  // Borrowed: the owner, null once it is deleted.
  CXFA_Node* Owner() const;
  uint32_t GetAttribute() const { return attribute_; }

 private:
  ~CXFA_AttributeScriptNode() override;
  // The plain-XML packets keep the tag in place of a "name" attribute.
  bool IsTagName() const;

  CXFA_NodeLife* life_;
  uint32_t attribute_;
  const XFA_AttributeInfo* info_;
};

#endif  // XFA_SCRIPT_CXFA_ELEMENTSCRIPTNODE_H_
