// Everything FormCalc addresses by name lives in objects: block scopes, user
// functions, built-in functions, host methods and host objects. They share
// one base with an own property table and a fixed set of operations.
#ifndef XFA_FORMCALC_CFORMCALC_OBJECT_H_
#define XFA_FORMCALC_CFORMCALC_OBJECT_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "xfa/formcalc/cformcalc_value.h"

class CFormcalc_ExecContext;
class CFormcalc_Object;

// Flags of own properties; either bit makes a property read-only.
constexpr uint32_t FM_PROP_READONLY_MASK = 0x41;
// The flags of built-in functions and of global-class properties.
constexpr uint32_t FM_PROP_BUILTIN_FLAGS = 70;
constexpr uint32_t FM_PROP_GLOBAL_CLASS_FLAGS = 71;

// Results of SetProperty.
constexpr int FM_SET_STORED = 0;
constexpr int FM_SET_FAILED = 1;
constexpr int FM_SET_READONLY = 2;

// Objects and reference targets that die with a run.
using FM_ObjectSet = std::unordered_set<const void*>;

// The own properties of an object: a chained hash table of 16 buckets that
// doubles whenever its entries outnumber twice its buckets.
// Object values that the engine stores as its own (built-in, method and
// function objects) are deleted with the table, also after their entry was
// given another value; object values that scripts store are borrowed and
// never deleted here.
class CFormcalc_PropertyTable {
 public:
  CFormcalc_PropertyTable() = default;
  ~CFormcalc_PropertyTable();
  CFormcalc_PropertyTable(const CFormcalc_PropertyTable&) = delete;
  CFormcalc_PropertyTable& operator=(const CFormcalc_PropertyTable&) = delete;

  // FM_SET_READONLY when the name exists read-only; otherwise the value is
  // deep-copied in (an existing entry keeps its flags) and FM_SET_STORED.
  int Insert(std::u16string_view name, const CFormcalc_Value& value, uint32_t flags);
  // Stores an object the table owns from now on (the engine's own entries).
  int InsertOwned(std::u16string_view name, std::unique_ptr<CFormcalc_Object> object,
                  uint32_t flags);
  // Deep copy of the value and its flags; false (out unset, flags 0) when
  // the name is missing.
  bool Lookup(std::u16string_view name, CFormcalc_Value* out, uint32_t* flags) const;
  // Borrowed: valid until the entry is replaced or the table destroyed.
  CFormcalc_Value* Find(std::u16string_view name);
  size_t Count() const { return count_; }
  size_t BucketCount() const { return buckets_.size(); }

  // Every entry in bucket order, then chain order.
  template <typename Visit>
  void ForEach(Visit visit) {
    for (auto& head : buckets_) {
      for (Node* node = head.get(); node; node = node->next.get()) {
        visit(node->key.View(), node->value);
      }
    }
  }

  // Hands every entry the script stored (not the engine's own objects) to
  // the visitor, then resets it to unset.
  template <typename Visit>
  void ExportVariables(Visit visit) {
    for (auto& head : buckets_) {
      for (Node* node = head.get(); node; node = node->next.get()) {
        if (node->owns_object) continue;
        visit(node->key.View(), node->value);
        node->value.SetUnset();
      }
    }
  }

  // Borrowed object values that refer to an object of dead, and references
  // to a value of dead, become null, inside arrays too; owned objects are
  // searched the same way.
  void ForgetObjects(const FM_ObjectSet& dead);
  // The owned objects whose entries were given another value since the
  // last call; the caller owns them now and makes sure nothing points at
  // them when it deletes them.
  std::vector<std::unique_ptr<CFormcalc_Object>> TakeRetired() { return std::move(retired_); }

 private:
  struct Node {
    CFormcalc_String key;
    CFormcalc_Value value;
    uint32_t flags = 0;
    uint32_t hash = 0;
    bool owns_object = false;
    std::unique_ptr<Node> next;
  };
  static constexpr size_t kInitialBuckets = 16;
  Node* FindNode(std::u16string_view name, uint32_t hash) const;
  // Moves the entry's own object, if any, to retired_.
  void RetireOwned(Node* node);
  // Doubles the buckets, keeping each chain's relative order.
  void Grow();

  std::vector<std::unique_ptr<Node>> buckets_ = std::vector<std::unique_ptr<Node>>(kInitialBuckets);
  size_t count_ = 0;
  std::vector<std::unique_ptr<CFormcalc_Object>> retired_;
};

// The 37-multiplier hash of property and class-member names.
uint32_t FM_HashName(std::u16string_view name);

// A handler of a built-in function: (context, object, this, result, argument
// count, first argument). 0 for success; may raise CFormcalc_Error.
using FM_BuiltinHandler = int (*)(CFormcalc_ExecContext* context, CFormcalc_Object* object,
                                  CFormcalc_Object* this_object, CFormcalc_Value* result, int argc,
                                  CFormcalc_Value* args);

// The object base; on its own it is a block scope.
class CFormcalc_Object {
 public:
  enum Kind : int32_t { kScope = 0, kUserFunction = 1, kCallable = 2 };

  explicit CFormcalc_Object(std::u16string_view name = u"", Kind kind = kScope);
  virtual ~CFormcalc_Object();
  CFormcalc_Object(const CFormcalc_Object&) = delete;
  CFormcalc_Object& operator=(const CFormcalc_Object&) = delete;

  // The default value, read as the property "{default}" in the thread's
  // current run; unset outside a run, null when the read fails.
  virtual void GetValue(CFormcalc_Value* out);
  virtual void SetValue(const CFormcalc_Value& value);
  // A copy, or the object itself. A new object is owned by the caller.
  virtual CFormcalc_Object* Clone();
  virtual int Call(CFormcalc_ExecContext* context, CFormcalc_Object* object,
                   CFormcalc_Object* this_object, CFormcalc_Value* result, int argc,
                   CFormcalc_Value* args);
  virtual int IsHostObject() const { return 0; }
  // FM_SET_STORED, FM_SET_FAILED or FM_SET_READONLY.
  virtual int SetProperty(CFormcalc_ExecContext* context, std::u16string_view name,
                          const CFormcalc_Value& value, uint32_t flags);
  // 1 found (out and flags filled), 0 not found.
  virtual int GetProperty(CFormcalc_ExecContext* context, std::u16string_view name,
                          CFormcalc_Value* out, uint32_t* flags);

  // Nulls what this object and the objects it owns hold of dead objects.
  virtual void ForgetObjects(const FM_ObjectSet& dead) { table_.ForgetObjects(dead); }

  Kind GetKind() const { return kind_; }
  const CFormcalc_String& Name() const { return name_; }
  CFormcalc_PropertyTable& Table() { return table_; }

 protected:
  CFormcalc_String name_;
  Kind kind_;
  CFormcalc_PropertyTable table_;
};

// Functions and methods: an own "length" property (least argument count).
class CFormcalc_CallableBase : public CFormcalc_Object {
 public:
  CFormcalc_CallableBase(std::u16string_view name, Kind kind, int length);
};

class CFormcalc_FunctionDecl;

class CFormcalc_FunctionObject : public CFormcalc_CallableBase {
 public:
  explicit CFormcalc_FunctionObject(std::shared_ptr<CFormcalc_FunctionDecl> decl);
  CFormcalc_Object* Clone() override;
  void ForgetObjects(const FM_ObjectSet& dead) override;
  CFormcalc_FunctionDecl* Decl() const { return decl_.get(); }
  // Held by a call in progress, so that the function's code outlives a
  // script that overwrites the function's object meanwhile.
  std::shared_ptr<CFormcalc_FunctionDecl> SharedDecl() const { return decl_; }

 private:
  std::shared_ptr<CFormcalc_FunctionDecl> decl_;
};

class CFormcalc_BuiltinObject : public CFormcalc_CallableBase {
 public:
  CFormcalc_BuiltinObject(std::u16string_view name, FM_BuiltinHandler handler, int minimum,
                          int maximum);
  int Call(CFormcalc_ExecContext* context, CFormcalc_Object* object, CFormcalc_Object* this_object,
           CFormcalc_Value* result, int argc, CFormcalc_Value* args) override;

 private:
  FM_BuiltinHandler handler_;
};

// A host method: (host data, object, this, method name, result, argument
// count, first argument, error value). Its answer is ignored; a string left
// in the error value is the failure.
using FM_MethodCallback = int (*)(void* host_data, CFormcalc_Object* object,
                                  CFormcalc_Object* this_object, const CFormcalc_String& name,
                                  CFormcalc_Value* result, int argc, CFormcalc_Value* args,
                                  CFormcalc_Value* error);

class CFormcalc_HostMethodObject : public CFormcalc_CallableBase {
 public:
  CFormcalc_HostMethodObject(std::u16string_view name, FM_MethodCallback callback, int maximum);
  int Call(CFormcalc_ExecContext* context, CFormcalc_Object* object, CFormcalc_Object* this_object,
           CFormcalc_Value* result, int argc, CFormcalc_Value* args) override;

 private:
  FM_MethodCallback callback_;
};

// Identity of two host objects through the first one's compare callback;
// different when it has none.
bool FM_CompareHostObjects(void* host_data, CFormcalc_Object* first, CFormcalc_Object* second);

#endif  // XFA_FORMCALC_CFORMCALC_OBJECT_H_
