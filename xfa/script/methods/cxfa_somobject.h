// The native side of every engine object of a binding class: the holder
// the runtime keeps as the engine object's private data, which owns the
// native object, and the native object, which stands for one script node
// or, for a list object, for one native node list.
#ifndef XFA_SCRIPT_METHODS_CXFA_SOMOBJECT_H_
#define XFA_SCRIPT_METHODS_CXFA_SOMOBJECT_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "xfa/model/script/cxfa_scriptnode.h"
#include "xfa/model/script/cxfa_scriptruntime.h"

class CXFA_NodeList;
class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptPropertyArg;

class CXFA_SOMObjectHolder {
 public:
  explicit CXFA_SOMObjectHolder(int32_t class_id) : classId(class_id) {}
  CXFA_SOMObjectHolder(const CXFA_SOMObjectHolder&) = delete;
  CXFA_SOMObjectHolder& operator=(const CXFA_SOMObjectHolder&) = delete;

  // Deletes the native object.
  virtual ~CXFA_SOMObjectHolder();
  virtual bool QueryTrue() { return true; }
  virtual void GetEmptyText(CKL_WideString& text) { text.Empty(); }
  // Binds the native object to the context's pending node list (the object
  // becomes a detached list object) or, without one, to its pending node.
  // True; nothing without a native object.
  virtual bool Bind(CXFA_ScriptRunner* runner);
  virtual bool AlwaysTrue() { return true; }

  // Both native objects stand for the same node.
  bool IsSameNode(const CXFA_SOMObjectHolder* other) const;

  // Takes ownership of the object (the previous one is deleted).
  void SetObject(CXFA_SOMObject* object);
  // Borrowed while the holder lives.
  CXFA_SOMObject* GetObject() const { return object; }
  int32_t GetClassId() const { return classId; }

 private:
  CXFA_SOMObject* object = nullptr;
  int32_t classId;
};

class CXFA_SOMObject {
 public:
  explicit CXFA_SOMObject(CXFA_SOMObjectHolder* holder) : holder(holder) {}
  CXFA_SOMObject(const CXFA_SOMObject&) = delete;
  CXFA_SOMObject& operator=(const CXFA_SOMObject&) = delete;

  // Releases the attached list, then the node.
  virtual ~CXFA_SOMObject();
  // Non-zero when the name resolves from this object's node (the found
  // nodes are left in the context's resolved-node list).
  virtual int32_t ResolveDynamicMember(CXFA_ScriptRunner* runner, const CKL_WideString& name);
  // Reads or writes what the preceding ResolveDynamicMember found.
  virtual bool AccessDynamicMember(CXFA_ScriptRunner* runner, const CKL_WideString& name,
                                   CXFA_ScriptPropertyArg& value, CKL_WideString& error);
  // Not handled here.
  virtual bool OnDynamicCallback(CXFA_ScriptRunner* /*runner*/, const CKL_WideString& /*name*/,
                                 CKL_WideString& /*error*/) {
    return false;
  }
  // 1 with the found nodes as the context's resolved-node list, else 0.
  virtual int32_t ResolveChildByName(CXFA_ScriptRunner* runner, const CKL_WideString& name,
                                     const CXFA_ScriptNodeRef& node, int32_t flags);
  virtual bool execCalculate(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                             CXFA_ScriptArg& result, CKL_WideString& error);
  virtual bool execEvent(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                         CXFA_ScriptArg& result, CKL_WideString& error);
  virtual bool execInitialize(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                              CXFA_ScriptArg& result, CKL_WideString& error);
  virtual bool execValidate(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                            CXFA_ScriptArg& result, CKL_WideString& error);

  // Shares the node with the handle's sharing rules.
  void SetNode(const CXFA_ScriptNodeRef& handle) { node.Assign(handle); }
  void GetNode(CXFA_ScriptNodeRef& out) const { out = node; }
  const CXFA_ScriptNodeRef& Node() const { return node; }
  CXFA_SOMObjectHolder* GetHolder() const { return holder; }
  // Borrowed while the object lives; null for an object of a node.
  CXFA_NodeList* GetAttachedList() const { return attachedList; }
  bool IsDetached() const { return detached != 0; }
  // Takes ownership of the list (a previous one is released) and marks the
  // object detached.
  void AttachList(CXFA_NodeList* list);

 private:
  bool RunContainerEvent(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args, CKL_WideString& error,
                         const char16_t* method, int32_t code);

  CXFA_SOMObjectHolder* holder;
  CXFA_ScriptNodeRef node;
  CXFA_NodeList* attachedList = nullptr;
  int32_t detached = 0;
};

#endif  // XFA_SCRIPT_METHODS_CXFA_SOMOBJECT_H_
