// Script nodes: everything a script reaches (an element of any packet, an
// attribute, the model roots, the pseudo models) behind one counted
// interface, the owning handle over it, the child cursor, and the name and
// class lookups built on the interface alone.
//
// Reference rules: every operation that returns a node pointer returns a
// new reference; node arguments are borrowed (the callee takes its own
// reference when it keeps one); arrays of script nodes hold one reference
// per element. Counts are plain integers (scripting runs on one thread).
#ifndef XFA_MODEL_SCRIPT_CXFA_SCRIPTNODE_H_
#define XFA_MODEL_SCRIPT_CXFA_SCRIPTNODE_H_

#include <cstdint>
#include <vector>

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "xfa/model/dom/cxfa_measurement.h"

class CXFA_Node;

// Kind codes of CXFA_ScriptNode::GetKind.
constexpr int32_t XFA_SCRIPTKIND_Attribute = 0;  // also pseudo properties
constexpr int32_t XFA_SCRIPTKIND_Element = 1;
constexpr int32_t XFA_SCRIPTKIND_Host = 2;
constexpr int32_t XFA_SCRIPTKIND_Event = 3;
constexpr int32_t XFA_SCRIPTKIND_Layout = 4;
constexpr int32_t XFA_SCRIPTKIND_Xfa = 5;
constexpr int32_t XFA_SCRIPTKIND_Form = 6;
constexpr int32_t XFA_SCRIPTKIND_Template = 7;
constexpr int32_t XFA_SCRIPTKIND_Config = 8;
constexpr int32_t XFA_SCRIPTKIND_Datasets = 9;
constexpr int32_t XFA_SCRIPTKIND_DataDescription = 10;
constexpr int32_t XFA_SCRIPTKIND_Record = 11;
constexpr int32_t XFA_SCRIPTKIND_Data = 12;
constexpr int32_t XFA_SCRIPTKIND_NodeList = 13;  // reserved: never made
// The signature pseudo-model ("$signature"), a packetless object like the
// host, event and layout models.
constexpr int32_t XFA_SCRIPTKIND_Signature = 14;

// Filter codes of FirstChild.
constexpr int32_t XFA_SCRIPTFILTER_None = 0;
constexpr int32_t XFA_SCRIPTFILTER_Ordinary = 1;
constexpr int32_t XFA_SCRIPTFILTER_Properties = 2;
constexpr int32_t XFA_SCRIPTFILTER_All = 3;

// A script node. Operations in their fixed order; each base body is the
// answer of a node that has nothing of that kind.
class CXFA_ScriptNode {
 public:
  CXFA_ScriptNode(const CXFA_ScriptNode&) = delete;
  CXFA_ScriptNode& operator=(const CXFA_ScriptNode&) = delete;

  void Retain() { ++ref_count_; }
  // Drops one reference; at 0 or below the node destroys itself.
  void Release() {
    if (--ref_count_ <= 0) Destroy(1);
  }
  int32_t GetRefCount() const { return ref_count_; }

  // Bit 0 of the flags frees the node (the answer is then null); without it
  // nothing happens and the node is answered.
  virtual CXFA_ScriptNode* Destroy(int32_t flags);
  // A new reference: a copy of this node; null where nodes cannot be copied.
  virtual CXFA_ScriptNode* Clone() { return nullptr; }
  // Reserved for a model's node factory: every node here answers null.
  virtual CXFA_ScriptNode* CreateNode(const void* /*request*/) { return nullptr; }
  // Identity as scripts see it; other is borrowed and may be null.
  virtual bool IsSame(CXFA_ScriptNode* /*other*/) { return false; }
  // The DOM node was built from packet XML.
  virtual bool HasSourceFlag() { return false; }
  virtual bool IsInstanceManager() { return false; }
  virtual int32_t GetKind() = 0;
  // Element id, attribute id, 0 for script objects.
  virtual int32_t GetElementType() { return -1; }
  virtual void GetClassName(CKL_WideString& /*name*/) {}
  virtual void SetUserData(uint32_t /*key*/, void* /*data*/) {}
  virtual void SetMeasurement(const CXFA_Measurement& /*value*/) {}
  virtual void SetInteger(int32_t /*value*/) {}
  virtual void SetString(CKL_WideStringView /*text*/) {}
  virtual void GetString(CKL_WideString& /*text*/) {}
  virtual int32_t GetInteger() { return 0; }
  virtual void GetMeasurement(CXFA_Measurement& value) { value = CXFA_Measurement(); }
  virtual bool GetBoolean() { return false; }
  // Borrowed: the DOM node's user data under the key, or null.
  virtual void* GetUserData(uint32_t /*key*/) { return nullptr; }
  // A new reference: the parent as scripts see it, or null.
  virtual CXFA_ScriptNode* GetParent() { return nullptr; }
  // Replaces the parent as scripts see it (null clears it).
  virtual void SetParent(CXFA_ScriptNode* /*parent*/) {}
  // Ordinary children.
  virtual int32_t CountChildren() { return 0; }
  virtual CXFA_ScriptNode* GetChild(int32_t /*index*/) { return nullptr; }
  // An index at or past the end appends (elements: positions of the whole
  // DOM child chain).
  virtual void InsertChild(int32_t /*index*/, CXFA_ScriptNode* /*child*/) {}
  virtual void RemoveChild(int32_t /*index*/) {}
  // Appends every ordinary child, one reference each.
  virtual void GetChildren(std::vector<CXFA_ScriptNode*>& /*children*/) {}
  virtual int32_t CountProperties() { return 0; }
  // The text of the named attribute or property; text unchanged when there
  // is none (the handle empties it first).
  virtual void GetNamedValue(CKL_WideStringView /*name*/, CKL_WideString& /*text*/) {}
  virtual CXFA_ScriptNode* GetNamedProperty(CKL_WideStringView /*name*/) { return nullptr; }
  virtual CXFA_ScriptNode* GetPropertyAt(int32_t /*index*/) { return nullptr; }
  virtual int32_t CountChildrenOfClass(CKL_WideStringView /*class_name*/) { return 0; }
  virtual CXFA_ScriptNode* GetChildOfClass(int32_t /*index*/, CKL_WideStringView /*class_name*/,
                                           bool /*create*/) {
    return nullptr;
  }
  // Appends every property child (schema-listed children).
  virtual void GetProperties(std::vector<CXFA_ScriptNode*>& /*children*/) {}
  // Appends every child, ordinary and property.
  virtual void GetAllChildren(std::vector<CXFA_ScriptNode*>& /*children*/) {}
  // Starts an iteration (filter codes above); an opaque position, null when
  // there is nothing to iterate.
  virtual void* FirstChild(int32_t /*filter*/) { return nullptr; }
  // A new reference: the child at the position; the position moves on and
  // becomes null after the last child.
  virtual CXFA_ScriptNode* NextChild(void** position) {
    if (position) *position = nullptr;
    return nullptr;
  }
  // Element nodes (and the record object) only: the DOM node, borrowed.
  virtual CXFA_Node* GetXFANode() { return nullptr; }
  // Element nodes only: appends the one-of property children.
  virtual void GetOneOfProperties(std::vector<CXFA_ScriptNode*>& /*children*/) {}

 protected:
  CXFA_ScriptNode() = default;
  virtual ~CXFA_ScriptNode() = default;

 private:
  int32_t ref_count_ = 1;
};

// The caller's map between DOM nodes (the script context hands one out):
// the node that corresponds to the given one, or null.
class CXFA_NodeMapper {
 public:
  virtual CXFA_Node* MapNode(CXFA_Node* node) = 0;

 protected:
  virtual ~CXFA_NodeMapper() = default;
};

// An owning handle of one script node (or none).
class CXFA_ScriptNodeRef {
 public:
  CXFA_ScriptNodeRef() = default;
  // Takes over the caller's reference.
  explicit CXFA_ScriptNodeRef(CXFA_ScriptNode* node) : node_(node) {}
  CXFA_ScriptNodeRef(const CXFA_ScriptNodeRef& other) : node_(other.node_) {
    if (node_) node_->Retain();
  }
  // Takes over the other's reference; the other is left null. (Assignment
  // always shares, by the rule of Assign.)
  CXFA_ScriptNodeRef(CXFA_ScriptNodeRef&& other) noexcept : node_(other.node_) {
    other.node_ = nullptr;
  }
  // Assign.
  CXFA_ScriptNodeRef& operator=(const CXFA_ScriptNodeRef& other);
  ~CXFA_ScriptNodeRef() { Release(); }

  // A handle over a new element script node of the DOM node; a null handle
  // for a null node or without the installed script services.
  static CXFA_ScriptNodeRef CreateForNode(CXFA_Node* node);

  // Stores the pointer and takes over a reference the caller holds.
  void Attach(CXFA_ScriptNode* node) {
    CXFA_ScriptNode* old = node_;
    node_ = node;
    if (old) old->Release();
  }
  void Release() {
    CXFA_ScriptNode* node = node_;
    node_ = nullptr;
    if (node) node->Release();
  }
  // Shares the other's node, unless both denote the same node (IsSameNode):
  // then this handle keeps its own.
  void Assign(const CXFA_ScriptNodeRef& other);
  // Borrowed while the handle holds it.
  CXFA_ScriptNode* Get() const { return node_; }
  bool IsNull() const { return node_ == nullptr; }
  // Equal pointers, else this node's IsSame; false for a null handle.
  bool IsSameNode(const CXFA_ScriptNodeRef& other) const;
  // -1 for a null handle.
  int32_t GetKind() const { return node_ ? node_->GetKind() : -1; }

  // Called on non-null handles only.
  void Clone(CXFA_ScriptNodeRef& out) const { out.Attach(node_->Clone()); }
  void CreateNode(const void* request, CXFA_ScriptNodeRef& out) const {
    out.Attach(node_->CreateNode(request));
  }
  bool HasSourceFlag() const { return node_->HasSourceFlag(); }
  bool IsInstanceManager() const { return node_->IsInstanceManager(); }
  int32_t GetElementType() const { return node_->GetElementType(); }

  // Empties name, then asks the node.
  void GetClassName(CKL_WideString& name) const;
  // With skip_unnamed the first ancestor whose "name" is not empty.
  void GetParent(CXFA_ScriptNodeRef& out, bool skip_unnamed) const;
  // The nodes under the parent (GetParent with the flag) that carry this
  // node's "name" (class name), appended with one reference each; their
  // number.
  int32_t CollectNamesakes(std::vector<CXFA_ScriptNode*>* array, bool skip_unnamed) const;
  int32_t IndexAmongNamesakes(bool skip_unnamed) const;
  int32_t CollectClassmates(std::vector<CXFA_ScriptNode*>* array, bool skip_unnamed) const;
  int32_t IndexAmongClassmates(bool skip_unnamed) const;
  // Mode 1 one step ("name[i]" or "#class[i]"), mode 2 the whole path from
  // the topmost ancestor, any other mode the "name" value.
  void GetSOMExpression(CKL_WideString& expression, int32_t mode, bool flag = false) const;

  // A null name with descend code 0 is the plain ordinary child; otherwise
  // the children XFA_CollectChildrenByName finds (a null name is the empty
  // name).
  int32_t CountChildren(const KL_WCHAR* name, int32_t descend) const;
  void FindChildByName(CXFA_ScriptNodeRef& out, int32_t index, const KL_WCHAR* name,
                       int32_t descend) const;
  void FindFirstChildByName(CXFA_ScriptNodeRef& out, const CKL_WideString& name, bool deep) const;

  // Nothing for a null child.
  void InsertChild(int32_t index, const CXFA_ScriptNodeRef& child) const;
  void RemoveChild(int32_t index) const;
  void GetChildren(std::vector<CXFA_ScriptNode*>& children) const;
  void GetProperties(std::vector<CXFA_ScriptNode*>& children) const;
  int32_t CountProperties() const { return node_ ? node_->CountProperties() : 0; }
  void GetPropertyAt(int32_t index, CXFA_ScriptNodeRef& out) const;
  void GetNamedProperty(CKL_WideStringView name, CXFA_ScriptNodeRef& out) const;
  int32_t CountChildrenOfClass(CKL_WideStringView class_name) const {
    return node_ ? node_->CountChildrenOfClass(class_name) : 0;
  }
  void GetChildOfClass(CXFA_ScriptNodeRef& out, int32_t index, CKL_WideStringView class_name,
                       bool create) const;
  // Empties text, then asks the node.
  void GetNamedValue(CKL_WideStringView name, CKL_WideString& text) const;

  // The value family; called on non-null handles (GetString, GetUserData
  // and GetXFANode also answer empty on a null handle).
  void SetString(CKL_WideStringView text) const { node_->SetString(text); }
  void SetInteger(int32_t value) const { node_->SetInteger(value); }
  void SetMeasurement(const CXFA_Measurement& value) const { node_->SetMeasurement(value); }
  void SetUserData(uint32_t key, void* data) const { node_->SetUserData(key, data); }
  void GetString(CKL_WideString& text) const;
  int32_t GetInteger() const { return node_->GetInteger(); }
  void GetMeasurement(CXFA_Measurement& value) const { node_->GetMeasurement(value); }
  bool GetBoolean() const { return node_->GetBoolean(); }
  void* GetUserData(uint32_t key) const { return node_ ? node_->GetUserData(key) : nullptr; }
  // Borrowed: the DOM node, null for a null handle.
  CXFA_Node* GetXFANode() const { return node_ ? node_->GetXFANode() : nullptr; }

  // Element nodes only: the mapper's node for this node as a new element
  // node in out; false (out unchanged) when the mapper has none.
  bool MapNode(CXFA_NodeMapper* mapper, CXFA_ScriptNodeRef& out) const;
  // "ui" elements only: the mapped widget child of that class name, for a
  // name that is one of the one-of alternatives of "ui".
  bool FindUiWidgetChild(CXFA_NodeMapper* mapper, CKL_WideStringView name,
                         CXFA_ScriptNodeRef& out) const;

 private:
  CXFA_ScriptNode* node_ = nullptr;
};

// Iterates the children of a node the caller keeps alive:
//   void* position = cursor.First();
//   while (position) { cursor.Next(child, &position); ... }
class CXFA_ScriptChildCursor {
 public:
  void Init(const CXFA_ScriptNodeRef& node, int32_t filter) {
    node_ = node.Get();
    filter_ = filter;
  }
  void* First() const { return node_ ? node_->FirstChild(filter_) : nullptr; }
  void Next(CXFA_ScriptNodeRef& child, void** position) const;

 private:
  CXFA_ScriptNode* node_ = nullptr;
  int32_t filter_ = 0;
};

// Children of node whose "name" equals name exactly, depth first (ordinary
// children before property children at every level), appended to array
// (when given) with one reference each; their number. Descend code below 0
// descends into every child, above 0 into unnamed children and "area" and
// "variables", 0 never. The descent stops at the document's nesting limit.
int32_t XFA_CollectChildrenByName(const CXFA_ScriptNodeRef& node, CKL_WideStringView name,
                                  std::vector<CXFA_ScriptNode*>* array, int32_t descend);
// The same walk matching the class name; with descend it goes only into
// unnamed children.
int32_t XFA_CollectChildrenByClass(const CXFA_ScriptNodeRef& node, CKL_WideStringView class_name,
                                   std::vector<CXFA_ScriptNode*>* array, bool descend);

// Releases every node of the array and empties it.
void XFA_ReleaseScriptNodeArray(std::vector<CXFA_ScriptNode*>& array);

#endif  // XFA_MODEL_SCRIPT_CXFA_SCRIPTNODE_H_
