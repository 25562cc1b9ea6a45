// The framework's root class, its run-time class records and exceptions.
//
// A class that takes part in kind tests declares a static record and
// answers it from GetRuntimeClass:
//
//   class CPDFView : public FwView {
//    public:
//     static const FwRuntimeClass kClass;
//     const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
//   };
//   const FwRuntimeClass CPDFView::kClass = FwRuntimeClassOf<CPDFView, FwView>("CPDFView");
//
// A default-constructible class gets a creation function; others are found
// by name but not created. Creation by name searches the lists a module
// registered (FwModuleState::RegisterClasses): the current module first,
// then the program's.
#ifndef PLATFORM_FRAMEWORK_FW_OBJECT_H_
#define PLATFORM_FRAMEWORK_FW_OBJECT_H_

#include <type_traits>

#include "platform/system/win_types.h"

class FwObject;
class FwArchive;

struct FwRuntimeClass {
  const char* class_name;
  const FwRuntimeClass* base;
  int object_size;
  FwObject* (*create)();  // null: found by name, never created

  // Returns an owned object (delete it), or null without a creation
  // function.
  FwObject* CreateObject() const;
  bool IsDerivedFrom(const FwRuntimeClass* other) const;

  // The registered class of that name, the current module's first; null
  // when no module registered it.
  static const FwRuntimeClass* FromName(const char* name);
  // Returns an owned object of the named class, or null (unknown name, or a
  // class without a creation function).
  static FwObject* CreateObject(const char* name);
};

class FwObject {
 public:
  static const FwRuntimeClass kClass;

  virtual ~FwObject() = default;
  virtual const FwRuntimeClass* GetRuntimeClass() const { return &kClass; }
  bool IsKindOf(const FwRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
  // Documents override it; the archive comes with them.
  virtual void Serialize(FwArchive& archive) { (void)archive; }

 protected:
  FwObject() = default;
};

template <class T>
FwObject* FwCreateObjectOf() {
  return new T();
}

// The record of class T deriving from Base (which has its own kClass).
template <class T, class Base>
constexpr FwRuntimeClass FwRuntimeClassOf(const char* name) {
  if constexpr (std::is_default_constructible_v<T>) {
    return {name, &Base::kClass, static_cast<int>(sizeof(T)), &FwCreateObjectOf<T>};
  } else {
    return {name, &Base::kClass, static_cast<int>(sizeof(T)), nullptr};
  }
}

// Null when the object is not of kind T.
template <class T>
T* FwDynamicDowncast(FwObject* object) {
  return object && object->IsKindOf(&T::kClass) ? static_cast<T*>(object) : nullptr;
}

// The framework's exceptions: thrown only where the UI code expects them
// (database and internet kinds derive from it).
class FwException : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Copies the message (truncated to size - 1 units); FALSE when there is
  // none. help_context, when given, receives 0.
  virtual BOOL GetErrorMessage(LPWSTR buffer, UINT size, UINT* help_context = nullptr) const;
  // Frees a heap exception the handler caught by pointer.
  void Delete() { delete this; }
};

#endif  // PLATFORM_FRAMEWORK_FW_OBJECT_H_
