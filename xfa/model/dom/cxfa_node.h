// The node of the XFA DOM. A node holds only its tree links, document,
// packet, element, flags, the scripting layer's record and the address of
// its entries in the document's node data store, where its values live.
// Reads fall back along the prototype chain and then to the schema
// default; writes on initialised nodes are reported to the notify object.
#ifndef XFA_MODEL_DOM_CXFA_NODE_H_
#define XFA_MODEL_DOM_CXFA_NODE_H_

#include <memory>
#include <vector>

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/dom/cxfa_nodedatastore.h"

class CXFA_Document;
class IXFA_FormDocNotify;

// Kinds answered by CXFA_Node::GetKind.
constexpr KL_INT32 XFA_NODEKIND_Element = 1;
constexpr KL_INT32 XFA_NODEKIND_FreeXML = 2;
constexpr KL_INT32 XFA_NODEKIND_Form = 3;
constexpr KL_INT32 XFA_NODEKIND_Instruction = 4;

constexpr KL_UINT8 XFA_NODEFLAG_FromXML = 0x01;
constexpr KL_UINT8 XFA_NODEFLAG_Initialized = 0x02;
constexpr KL_UINT8 XFA_NODEFLAG_Changed = 0x04;
constexpr KL_UINT8 XFA_NODEFLAG_NeedsLayout = 0x08;
constexpr KL_UINT8 XFA_NODEFLAG_ChildrenPending = 0x10;
constexpr KL_UINT8 XFA_NODEFLAG_Removed = 0x20;
// Set when the node is first linked under a parent: from then on the
// document owns it, also after a removal.
constexpr KL_UINT8 XFA_NODEFLAG_Inserted = 0x40;

constexpr KL_INT32 XFA_RELATION_Parent = 0;
constexpr KL_INT32 XFA_RELATION_FirstChild = 1;
constexpr KL_INT32 XFA_RELATION_NextSibling = 2;
constexpr KL_INT32 XFA_RELATION_PrevSibling = 3;

constexpr KL_UINT32 XFA_PACKET_Template = 0x0400;
constexpr KL_UINT32 XFA_PACKET_Data = 0x2000;
constexpr KL_UINT32 XFA_PACKET_Form = 0x4000;

// Pseudo-attributes stored with the attribute key.
constexpr KL_UINT32 XFA_ATTRIBUTE_XMLChange = 225;
constexpr KL_UINT32 XFA_ATTRIBUTE_TagName = 226;
constexpr KL_UINT32 XFA_ATTRIBUTE_Content = 228;
constexpr KL_UINT32 XFA_ATTRIBUTE_BindNode = 229;
constexpr KL_UINT32 XFA_ATTRIBUTE_XMLNames = 230;

// User data of the scripting layer: the parent scripts see in place of
// the DOM parent. Unlinking a node drops it (its free callback runs), so it
// never names a parent the node no longer sits under.
constexpr KL_UINT32 XFA_USERDATA_ScriptParent = 0x58464150;  // "XFAP"

// The record the scripting layer keeps on a node (its life record, which
// script nodes held across runs consult to learn that the node is gone).
// The node holds one pointer to it, never copies it, and when destroyed
// forgets it and tells the record once.
class CXFA_NodeRecord {
 public:
  virtual void OnNodeDestroyed() = 0;

 protected:
  ~CXFA_NodeRecord() = default;
};

// Store key of an attribute of an element.
constexpr KL_UINT32 XFA_AttributeKey(KL_UINT32 element, KL_UINT32 attribute) {
  return (element << 16) | (attribute << 8) | 1;
}

class CXFA_Node {
 public:
  // An element node.
  CXFA_Node(CXFA_Document* document, KL_UINT32 packet, KL_UINT32 element);
  // A node standing for prototype (same document and element).
  CXFA_Node(CXFA_Node* prototype, KL_UINT32 packet);
  // Deletes the subtree (without recursion) and the node's stored values;
  // does not unlink the node from its parent.
  virtual ~CXFA_Node();
  CXFA_Node(const CXFA_Node&) = delete;
  CXFA_Node& operator=(const CXFA_Node&) = delete;

  virtual KL_INT32 GetKind() const { return XFA_NODEKIND_Element; }
  virtual void GetClassName(CKL_WideStringView& name) const;
  virtual bool SetAttribute(CKL_WideStringView name, CKL_WideStringView value, bool notify);
  virtual bool GetAttribute(CKL_WideStringView name, CKL_WideString& value, bool use_default,
                            bool use_proto);

  CXFA_Document* GetDocument() const { return document_; }
  // Borrowed: the scripting layer's record of this node, or null.
  CXFA_NodeRecord* GetRecord() const { return record_; }
  void SetRecord(CXFA_NodeRecord* record) { record_ = record; }
  CXFA_Node* GetPrototype() const { return prototype_; }
  KL_UINT32 GetPacket() const { return packet_; }
  KL_UINT32 GetElement() const { return element_; }
  CKL_WideString GetClassNameString() const;

  // FromXML is tested along the prototype chain, Removed along the parent
  // chain, the others on the node.
  bool HasFlag(KL_UINT8 flag) const;
  void SetFlag(KL_UINT8 flag, bool set, bool notify);

  bool GetEnumAttribute(KL_UINT32 attr, KL_UINT32& value, bool use_default, bool use_proto) const;
  bool GetBooleanAttribute(KL_UINT32 attr, bool& value, bool use_default, bool use_proto) const;
  bool GetIntegerAttribute(KL_UINT32 attr, KL_INT32& value, bool use_default, bool use_proto) const;
  bool GetMeasureAttribute(KL_UINT32 attr, CXFA_Measurement& value, bool use_default,
                           bool use_proto) const;
  bool GetStringAttribute(KL_UINT32 attr, CKL_WideStringView& value, bool use_proto) const;
  bool GetStringAttribute(KL_UINT32 attr, CKL_WideString& value, bool use_proto) const;
  // One setter for the 32-bit types; the type is not stored.
  bool SetEnumAttribute(KL_UINT32 attr, KL_UINT32 type, KL_UINT32 value, bool notify);
  bool SetMeasureAttribute(KL_UINT32 attr, CXFA_Measurement value, bool notify);
  bool SetStringAttribute(KL_UINT32 attr, CKL_WideStringView value, bool notify);
  // Own values only, no fallback.
  bool GetRawValue(KL_UINT32 key, KL_UINT32& value) const;
  bool GetRawString(KL_UINT32 key, CKL_WideStringView& value) const;
  // Pointers stored under the attribute key, without notification.
  void SetObjectAttribute(KL_UINT32 attr, void* object, XFA_FreeDataCallback free_callback);
  bool GetObjectAttribute(KL_UINT32 attr, void*& object) const;
  void SetUserData(KL_UINT32 code, void* data, XFA_FreeDataCallback free_callback);
  bool GetUserData(KL_UINT32 code, void*& data) const;

  bool SetContent(CKL_WideStringView text, bool notify);
  bool GetContent(CKL_WideString& text, bool use_proto, bool raw);
  // The content as text, empty when the node has none.
  CKL_WideString GetContentString(bool use_proto);

  // kind 0 is any kind.
  CXFA_Node* GetRelatedNode(KL_INT32 relation, KL_INT32 kind = 0);
  CXFA_Node* GetParent() const { return parent_; }
  CXFA_Node* GetNextSibling() const { return next_; }
  // Changes whenever a child is linked in or out or the children are
  // reordered, so that a position taken in the list can be checked (the
  // document's store revision moves with it).
  KL_UINT32 GetChildListVersion() const { return child_list_version_; }
  CXFA_Node* GetFirstChild();
  CXFA_Node* GetLastChild();
  // The first of the children made so far: pending children are not made.
  CXFA_Node* GetFirstMadeChild() const { return first_child_; }

  KL_INT32 CountChildren(CKL_WideStringView class_name);
  KL_INT32 CountChildrenByElement(KL_UINT32 element);
  CXFA_Node* GetChildByClassName(KL_INT32 index, CKL_WideStringView class_name, bool create);
  CXFA_Node* GetChildByElement(KL_INT32 index, KL_UINT32 element, bool create);
  KL_INT32 CountChildrenOfClassId(KL_UINT32 element);
  // Appends matching children (see the filter bits below) and answers the
  // list's length. With a named element, or element 194 and filter 3, the
  // search descends depth - 1 more levels into each match, depth first.
  // Other filters, one level: 0x01 non-properties and items, 0x02
  // properties, 0x04 one-of properties.
  KL_INT32 GetNodeList(std::vector<CXFA_Node*>& list, KL_UINT32 filter, KL_UINT32 element,
                       KL_INT32 depth);
  CXFA_Node* GetChildOfClassId(KL_INT32 index, KL_UINT32 element, bool create);

  // -1 appends. Answers the index used (-1 for an append to a non-empty
  // list), or -1 for a position past the end, inserting nothing.
  KL_INT32 InsertChild(KL_INT32 index, CXFA_Node* node);
  KL_INT32 InsertChildBefore(CXFA_Node* node, CXFA_Node* before);
  bool InsertAfter(KL_INT32 relation, CXFA_Node* node);
  CXFA_Node* RemoveNextSibling(KL_INT32 relation, bool purge);
  CXFA_Node* RemoveChildAt(KL_INT32 index, bool purge);
  bool RemoveChild(CXFA_Node* child, bool purge);

  KL_INT32 GetDepth() const;
  bool IsLoneLeaf();
  CXFA_Node* CloneTree();
  void CopyDataFrom(CXFA_Node* source);
  bool IsDataGroup();

  // Creates the children of a node marked ChildrenPending (not for
  // instance managers).
  void CreatePendingChildren();

  // Occurrences of an instance manager: its own occur child (created, as a
  // copy of the template's, when asked), else its prototype's.
  CXFA_Node* GetOccurNode(bool create);
  KL_INT32 GetOccurMin();
  // -1 is unlimited; a limit below min is raised to min.
  KL_INT32 GetOccurMax();
  // Clamped to min and max.
  KL_INT32 GetOccurInitial();
  bool SetOccurMin(KL_INT32 value);
  bool SetOccurMax(KL_INT32 value);

  // Instances of the instance manager im: the form nodes following it.
  // Each answers null for an index outside the instances or a refused
  // change (the maximum reached, the minimum reached).
  static CXFA_Node* GetInstanceAt(CXFA_Node* im, KL_INT32 index);
  static CXFA_Node* InsertInstance(CXFA_Node* im, KL_INT32 index, bool bind_data);
  // The removed instance (purged, with its bound data node).
  static CXFA_Node* RemoveInstance(CXFA_Node* im, KL_INT32 index);
  // Exchanges two instances; answers the one moved from `from`.
  static CXFA_Node* MoveInstance(CXFA_Node* im, KL_INT32 from, KL_INT32 to);
  static KL_INT32 CountInstances(CXFA_Node* im);

  // The data node bound to a form node, or the form node bound to a data
  // node (both directions are recorded).
  CXFA_Node* GetBindingNode() const;
  // attach links a lone data node into the data tree first.
  bool SetBindingNode(CXFA_Node* data, bool attach, bool at_root);
  CXFA_Node* CreateDataNode(bool at_root);
  CXFA_Node* GetDataRoot();
  CXFA_Node* FindDataScope();
  KL_UINT32 GetIntact();

 protected:
  friend class CXFA_NodeDataStore::Key;
  CXFA_NodeDataStore* Store() const;
  // Moves the child list's version and the store's revision on.
  void NoteChildListChange();
  IXFA_FormDocNotify* Notify() const;
  void BeforeChange(KL_UINT32 attr, void* value, bool notify);
  void AfterChange(KL_UINT32 attr, void* value, bool notify);
  void SendEvent(KL_INT32 event, void* argument, void* value);
  bool LookupValue(KL_UINT32 attr, KL_UINT32& value, bool use_proto) const;
  bool LookupDefault(KL_UINT32 attr, KL_UINT32 type, KL_UINT32& value, bool use_default,
                     bool use_proto) const;
  void MarkChangedIfInitialized();
  // The data node, among the scope's children, that a new data node bound
  // to this one follows: the one bound to the last earlier form sibling.
  // Null when the new node goes first.
  CXFA_Node* FindPlacementInScope(CXFA_Node* scope) const;
  CXFA_Node* CreateMissingChildren(KL_INT32 count, KL_INT32 index, CKL_WideStringView name);
  KL_INT32 LinkChild(KL_INT32 index, CXFA_Node* node, bool notify);
  void Detach(CXFA_Node* child, CXFA_Node* previous, bool purge);

  CXFA_Node* next_ = nullptr;
  CXFA_Node* first_child_ = nullptr;
  CXFA_Node* last_child_ = nullptr;
  CXFA_Node* parent_ = nullptr;
  CXFA_Node* prototype_ = nullptr;
  CXFA_Document* document_ = nullptr;
  CXFA_NodeRecord* record_ = nullptr;
  // The address of this node's entries in the document's store (null when
  // it has none), kept by the store.
  mutable CXFA_NodeDataStore::Record* data_record_ = nullptr;
  KL_UINT16 packet_ = 0;
  KL_UINT8 element_ = 0;
  KL_UINT8 flags_ = 0;
  KL_UINT32 child_list_version_ = 0;
};

// A free-XML node: an element without schema meaning, named by its tag.
class CXFA_XMLNode : public CXFA_Node {
 public:
  CXFA_XMLNode(CXFA_Document* document, KL_UINT32 packet, CKL_WideStringView tag_name);
  CXFA_XMLNode(CXFA_Node* prototype, KL_UINT32 packet);
  KL_INT32 GetKind() const override { return XFA_NODEKIND_FreeXML; }
  void GetClassName(CKL_WideStringView& name) const override;
  bool SetAttribute(CKL_WideStringView name, CKL_WideStringView value, bool notify) override;
  bool GetAttribute(CKL_WideStringView name, CKL_WideString& value, bool use_default,
                    bool use_proto) override;
  // The names of the node's own attributes in the order they were first set:
  // values are kept by a hash of the name, and writing the node back as XML
  // needs the names themselves.
  std::vector<CKL_WideString> GetAttributeNames() const;
};

// A processing instruction: its name is the target; it keeps the data items.
class CXFA_InstructionNode : public CXFA_XMLNode {
 public:
  CXFA_InstructionNode(CXFA_Document* document, KL_UINT32 packet, CKL_WideStringView target);
  KL_INT32 GetKind() const override { return XFA_NODEKIND_Instruction; }
  std::vector<CKL_WideString>& DataItems() { return data_items_; }

 private:
  std::vector<CKL_WideString> data_items_;
};

// A node of the form packet made from a template node.
class CXFA_FormNode : public CXFA_Node {
 public:
  explicit CXFA_FormNode(CXFA_Node* template_node);
  KL_INT32 GetKind() const override { return XFA_NODEKIND_Form; }
  virtual bool IsInstanceManager() const;
  // An instance manager of the subform or subform set template_node, named
  // "_" and the template's name.
  static CXFA_FormNode* CreateInstanceManager(CXFA_Node* template_node);
  // Instances following an instance manager among its siblings.
  KL_INT32 instance_count = 0;

  // The instances of this manager in order (at most instance_count), taken
  // again from the siblings when they changed since the last time.
  // Borrowed: valid until the parent's children next change.
  const std::vector<CXFA_Node*>& Instances();
  // Keeps the list of Instances in step with one instance linked in at
  // index (or, with null, out of index) by a change that moved the
  // parent's version from `version` by one; any other change leaves the
  // list to be taken again.
  void NoteInstanceChange(KL_INT32 index, CXFA_Node* inserted, KL_UINT32 version);

 private:
  struct InstanceList {
    const CXFA_Node* parent = nullptr;
    KL_UINT32 version = 0;
    KL_INT32 count = 0;
    std::vector<CXFA_Node*> nodes;
  };
  bool InstancesCurrent() const;
  std::unique_ptr<InstanceList> instances_;
};

// The children of a parent that pass a filter: 3 all, bit 0x01 the
// non-properties, bit 0x02 the properties, 0 none.
class CXFA_NodeIterator {
 public:
  CXFA_NodeIterator(CXFA_Node* parent, KL_UINT32 filter);
  CXFA_Node* First();
  CXFA_Node* Next();

 private:
  CXFA_Node* Pass(CXFA_Node* node) const;
  CXFA_Node* parent_;
  KL_UINT32 filter_;
  // The parent's property positions by child element (schema).
  const KL_UINT8* properties_;
  CXFA_Node* current_ = nullptr;
};

// Depth-first pre-order walk of a subtree with an explicit stack.
class CXFA_NodeTreeWalker {
 public:
  explicit CXFA_NodeTreeWalker(CXFA_Node* root) : root_(root) { Reset(); }
  CXFA_Node* MoveToNext();
  // Skips the subtree of the node MoveToNext just returned.
  void SkipChildren(CXFA_Node* node);
  void Reset();
  CXFA_Node* GetRoot() const { return root_; }

 private:
  CXFA_Node* root_;
  CXFA_Node* last_ = nullptr;
  bool started_ = false;
  std::vector<CXFA_Node*> stack_;
};

#endif  // XFA_MODEL_DOM_CXFA_NODE_H_
