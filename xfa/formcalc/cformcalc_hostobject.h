// Host objects: engine objects of a host class, reaching the host through
// the class's declared properties and methods and its dynamic handlers.
#ifndef XFA_FORMCALC_CFORMCALC_HOSTOBJECT_H_
#define XFA_FORMCALC_CFORMCALC_HOSTOBJECT_H_

#include <memory>

#include "xfa/formcalc/cformcalc_context.h"

class CFormcalc_HostObject : public CFormcalc_Object {
 public:
  CFormcalc_HostObject(CFormcalc_Context* context, int class_index);

  int IsHostObject() const override { return 1; }
  // Own table, then (inside a run) has/get-property, then a declared getter.
  int GetProperty(CFormcalc_ExecContext* context, std::u16string_view name, CFormcalc_Value* out,
                  uint32_t* flags) override;
  // Has/put-property, a declared setter, then the own table.
  int SetProperty(CFormcalc_ExecContext* context, std::u16string_view name,
                  const CFormcalc_Value& value, uint32_t flags) override;
  virtual const char16_t* TypeName() const { return u"klobj"; }
  virtual int IsHostObject2() const { return IsHostObject(); }

  int ClassIndex() const { return class_index_; }
  CFormcalc_Context* OwnerContext() const { return context_; }
  void* GetPrivate() const { return private_; }
  void SetPrivate(void* data) { private_ = data; }
  FM_CompareCallback GetCompare() const { return compare_; }
  void SetCompare(FM_CompareCallback compare) { compare_ = compare; }
  // The class's methods as they are now become the object's, each made
  // when it is first read (the own table answers first, as with methods
  // made with the object).
  void TakeMethodsOnFirstRead(std::shared_ptr<const CFormcalc_NameTable::Entries> methods) {
    pending_methods_ = std::move(methods);
  }

 protected:
  const CFormcalc_ClassDef* Class() const;

 private:
  CFormcalc_Context* context_;
  int class_index_;
  void* private_ = nullptr;
  FM_CompareCallback compare_ = nullptr;
  std::shared_ptr<const CFormcalc_NameTable::Entries> pending_methods_;
};

// The bottom scope of every run: the built-in functions and the
// global-class properties. Lives as long as its context.
class CFormcalc_GlobalScope : public CFormcalc_HostObject {
 public:
  explicit CFormcalc_GlobalScope(CFormcalc_Context* context);
  ~CFormcalc_GlobalScope() override;
  FM_DestroyCallback destroy = nullptr;
  void* owner = nullptr;
};

class CFormcalc_ClassSingleton : public CFormcalc_HostObject {
 public:
  CFormcalc_ClassSingleton(CFormcalc_Context* context, int class_index)
      : CFormcalc_HostObject(context, class_index) {}
  ~CFormcalc_ClassSingleton() override;
  FM_DestroyCallback destroy = nullptr;
  void* owner = nullptr;
};

// The objects the host creates for its nodes and a run's this and
// global-class objects.
class CFormcalc_ClassObject : public CFormcalc_HostObject {
 public:
  CFormcalc_ClassObject(CFormcalc_Context* context, int class_index)
      : CFormcalc_HostObject(context, class_index) {}
  int IsHostObject() const override { return 0; }
};

// Makes an object of the class with its methods (each method object made
// when it is first read) and calls the construct callback. Borrowed: the
// run (or, with keep, the context) owns the object. Null without a run for
// host_data or for an unknown class.
CFormcalc_Object* FM_CreateObject(CFormcalc_RuntimeKey* key, void* host_data, int class_index,
                                  int keep);
// The same outside any run; the context keeps the object until it is
// destroyed.
CFormcalc_Object* FM_NewObjectInRunner(CFormcalc_RuntimeKey* key, void* host_data, int class_index);
// Makes the object without registering it anywhere. Owned by the caller.
// Its method objects are made at once (the own table then holds them in
// definition order), or with methods_on_first_read each when it is first
// read.
std::unique_ptr<CFormcalc_Object> FM_MakeClassObject(CFormcalc_ExecContext* run, int class_index,
                                                     bool methods_on_first_read = false);
// Calls the class destroy callback with the owner handle; the engine object
// stays.
void FM_ReleaseObject(CFormcalc_RuntimeKey* key, CFormcalc_Object* object, void* owner);
void FM_SetObjectPrivate(CFormcalc_Object* object, void* data);
void* FM_GetObjectPrivate(CFormcalc_Object* object);
void FM_SetObjectCompare(CFormcalc_Object* object, FM_CompareCallback compare);

#endif  // XFA_FORMCALC_CFORMCALC_HOSTOBJECT_H_
