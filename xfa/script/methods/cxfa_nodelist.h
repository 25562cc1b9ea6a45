// The native node lists behind "XFA_SOMList" objects: the live children of
// a node, the live namesakes and classmates a node's name or class finds,
// a plain array of found nodes, and the nodes a manifest's children name.
//
// A list keeps no script context: a list object may be held by a script
// variable past the run that made it, when that run's context is gone.
// Whoever asks a list (the list methods, the bindings' "length") hands it
// the context of the running script; a list asked without one answers as
// an empty list.
#ifndef XFA_SCRIPT_METHODS_CXFA_NODELIST_H_
#define XFA_SCRIPT_METHODS_CXFA_NODELIST_H_

#include <cstdint>
#include <vector>

#include "xfa/model/script/cxfa_scriptnode.h"
#include "xfa/model/script/cxfa_scriptruntime.h"

class CXFA_ScriptContext;

// Kinds of XFA_NewNodeListObject.
constexpr int32_t XFA_NODELIST_Children = 0;
constexpr int32_t XFA_NODELIST_SameName = 1;
constexpr int32_t XFA_NODELIST_SameClass = 2;
constexpr int32_t XFA_NODELIST_Array = 3;
constexpr int32_t XFA_NODELIST_Manifest = 4;

// SOM flags of the live lookups (siblings by name, or by class name) and
// of the manifest references. The resolver keeps only one namesake of a
// bare name unless it is told to keep them all, so the live lookups add
// that flag.
constexpr uint32_t XFA_NODELIST_SameNameFlags = 32 | 0x100;
constexpr uint32_t XFA_NODELIST_SameClassFlags = 34 | 0x100;
constexpr uint32_t XFA_NODELIST_ManifestFlags = 0xFFFFFE7D;

// A node list. It is handed to the script context as its pending list (a
// handle of the runtime interface, whose Release is the list's first
// operation) and owned by the native object that takes it. Operations in
// order: Release, Count, Append, Insert, Remove, Item. Node handles are
// compared with IsSameNode. context is borrowed for the call and may be
// null.
class CXFA_NodeList : public CXFA_ScriptEngineObject {
 public:
  CXFA_NodeList(const CXFA_NodeList&) = delete;
  CXFA_NodeList& operator=(const CXFA_NodeList&) = delete;

  // Deletes the list and releases its handles.
  void Release() override { delete this; }
  virtual int32_t Count(CXFA_ScriptContext* context) = 0;
  virtual void Append(const CXFA_ScriptNodeRef& node) = 0;
  virtual void Insert(const CXFA_ScriptNodeRef& node, const CXFA_ScriptNodeRef& before) = 0;
  virtual void Remove(const CXFA_ScriptNodeRef& node) = 0;
  // A null handle in out when the index is outside the list.
  virtual void Item(CXFA_ScriptContext* context, CXFA_ScriptNodeRef& out, int32_t index) = 0;
  virtual int32_t GetListKind() const = 0;

 protected:
  CXFA_NodeList() = default;
  ~CXFA_NodeList() override = default;
};

// Kind 0: the children of the node, as the document has them at each call.
class CXFA_ChildNodeList final : public CXFA_NodeList {
 public:
  explicit CXFA_ChildNodeList(const CXFA_ScriptNodeRef& node) : node_(node) {}
  int32_t Count(CXFA_ScriptContext* context) override;
  // Moves the node to the end of the children (out of its old parent).
  void Append(const CXFA_ScriptNodeRef& node) override;
  // Inserts a copy before the child; the given node leaves its parent only
  // when the copy went in.
  void Insert(const CXFA_ScriptNodeRef& node, const CXFA_ScriptNodeRef& before) override;
  void Remove(const CXFA_ScriptNodeRef& node) override;
  void Item(CXFA_ScriptContext* context, CXFA_ScriptNodeRef& out, int32_t index) override;
  int32_t GetListKind() const override { return XFA_NODELIST_Children; }

 private:
  CXFA_ScriptNodeRef node_;
};

// Kinds 1 and 2: what the node's "name" (kind 1) or class name (kind 2)
// finds from the node, resolved anew at every Count and Item; Append,
// Insert and Remove change nothing.
class CXFA_SameNameNodeList : public CXFA_NodeList {
 public:
  explicit CXFA_SameNameNodeList(const CXFA_ScriptNodeRef& node) : node_(node) {}
  int32_t Count(CXFA_ScriptContext* context) override;
  void Append(const CXFA_ScriptNodeRef&) override {}
  void Insert(const CXFA_ScriptNodeRef&, const CXFA_ScriptNodeRef&) override {}
  void Remove(const CXFA_ScriptNodeRef&) override {}
  void Item(CXFA_ScriptContext* context, CXFA_ScriptNodeRef& out, int32_t index) override;
  int32_t GetListKind() const override { return XFA_NODELIST_SameName; }

 protected:
  virtual void LookupText(CKL_WideString& text) const;
  virtual uint32_t LookupFlags() const { return XFA_NODELIST_SameNameFlags; }

 private:
  // The found nodes, one reference each; empty without context.
  void Resolve(CXFA_ScriptContext* context, std::vector<CXFA_ScriptNode*>& found) const;

 protected:
  CXFA_ScriptNodeRef node_;
};

class CXFA_SameClassNodeList final : public CXFA_SameNameNodeList {
 public:
  using CXFA_SameNameNodeList::CXFA_SameNameNodeList;
  int32_t GetListKind() const override { return XFA_NODELIST_SameClass; }

 protected:
  void LookupText(CKL_WideString& text) const override;
  uint32_t LookupFlags() const override { return XFA_NODELIST_SameClassFlags; }
};

// Kind 3: a snapshot of the nodes appended to it.
class CXFA_ArrayNodeList final : public CXFA_NodeList {
 public:
  CXFA_ArrayNodeList() = default;
  int32_t Count(CXFA_ScriptContext* context) override;
  void Append(const CXFA_ScriptNodeRef& node) override;
  void Insert(const CXFA_ScriptNodeRef& node, const CXFA_ScriptNodeRef& before) override;
  void Remove(const CXFA_ScriptNodeRef& node) override;
  void Item(CXFA_ScriptContext* context, CXFA_ScriptNodeRef& out, int32_t index) override;
  int32_t GetListKind() const override { return XFA_NODELIST_Array; }

 private:
  std::vector<CXFA_ScriptNodeRef> nodes_;
};

// Kind 4: the nodes the texts of the node's children find, resolved at the
// first Count or Item that has a context; Append, Insert and Remove change
// nothing.
class CXFA_ManifestNodeList final : public CXFA_NodeList {
 public:
  explicit CXFA_ManifestNodeList(const CXFA_ScriptNodeRef& node) : node_(node) {}
  int32_t Count(CXFA_ScriptContext* context) override;
  void Append(const CXFA_ScriptNodeRef&) override {}
  void Insert(const CXFA_ScriptNodeRef&, const CXFA_ScriptNodeRef&) override {}
  void Remove(const CXFA_ScriptNodeRef&) override {}
  void Item(CXFA_ScriptContext* context, CXFA_ScriptNodeRef& out, int32_t index) override;
  int32_t GetListKind() const override { return XFA_NODELIST_Manifest; }

 private:
  void ResolveOnce(CXFA_ScriptContext* context);

  CXFA_ScriptNodeRef node_;
  std::vector<CXFA_ScriptNodeRef> nodes_;
  int32_t resolved_ = 0;
};

// Returns an owned list of the kind over the node (kinds 0, 1, 2, 4; kind
// 3 starts empty and ignores it); release with Release. Null for any other
// kind. The context is not kept (see above); it may be null.
CXFA_NodeList* XFA_NewNodeListObject(int32_t kind, const CXFA_ScriptNodeRef& node,
                                     CXFA_ScriptContext* context);

#endif  // XFA_SCRIPT_METHODS_CXFA_NODELIST_H_
