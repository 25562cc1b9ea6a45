// The steps in which a runtime defines its script classes, in order. Each
// step is a slot of one process-wide table holding the class's definition
// function and table getters (and, for Field and XFAField, the binding of a
// new object to its field). Libraries above the object layer install their
// classes into their steps before runtimes are made; a step without an
// installed definition defines a place holder: an empty class under the
// step's name with the step's object type.
//
// Installing is not thread-safe: do it at start-up, before any runtime.
#ifndef JS_API_CJS_CLASSSTEPS_H_
#define JS_API_CJS_CLASSSTEPS_H_

#include "base/ckl_widestring.h"
#include "js/api/cjs_classdef.h"

class CJS_DocumentImpl;
class CJS_ObjectHolder;

// Binds a new Field or XFAField object to a document and a field name.
using CJS_AttachFieldFn = bool (*)(CJS_ObjectHolder* field, CJS_DocumentImpl* document,
                                   const CKL_WideString& field_name);

struct CJS_ClassDefinition {
  CJS_DefineClassFn define = nullptr;
  CJS_ConstantTableFn constants = nullptr;
  CJS_PropertyTableFn properties = nullptr;
  CJS_MethodTableFn methods = nullptr;
  CJS_AttachFieldFn attachField = nullptr;
};

// The holder class of a script class whose objects carry an Impl: the
// class is defined under Impl::kClassName with the holder's tables, each
// empty unless the holder declares its own table function of that name.
// A new script class of this shape is a holder that derives from
// CJS_ScriptClass<Holder, Impl> and declares the tables it has (and
// AttachObject, when its objects are bound to fields).
template <class Holder, class Impl>
class CJS_ScriptClass : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;

  static std::span<const CJS_ConstantSpec> GetConstantTable() { return {}; }
  static std::span<const CJS_PropertySpec> GetPropertyTable() { return {}; }
  static std::span<const CJS_MethodSpec> GetMethodTable() { return {}; }
  static int DefineClass(JSRuntimeKey* key, int object_type) {
    return JSApi_DefineClass(key, Impl::kClassName, object_type,
                             JSApi_ConstructObject<Holder, Impl>, JSApi_DestructObject,
                             Holder::GetConstantTable(), Holder::GetPropertyTable(),
                             Holder::GetMethodTable());
  }
  // A holder that binds its objects to fields declares AttachObject.
  static CJS_ClassDefinition Definition() {
    CJS_AttachFieldFn attach = nullptr;
    if constexpr (requires { &Holder::AttachObject; }) attach = &Holder::AttachObject;
    return {&Holder::DefineClass, &Holder::GetConstantTable, &Holder::GetPropertyTable,
            &Holder::GetMethodTable, attach};
  }
};

// The definition steps of a script class defined by its implementation:
// an Impl whose objects are held by Holder derives from
// CJS_ImplClassSteps<Holder, Impl> and gets DefineClass and Definition. The
// class goes under Impl::kClassName with no constants and Impl's property
// and method tables, each empty unless Impl declares GetPropertyTable or
// GetMethodTable. A new class of this shape is its Impl, its tables and
// this base.
template <class Holder, class Impl>
struct CJS_ImplClassSteps {
  static std::span<const CJS_ConstantSpec> NoConstants() { return {}; }
  static std::span<const CJS_PropertySpec> Properties() {
    if constexpr (requires { Impl::GetPropertyTable(); })
      return Impl::GetPropertyTable();
    else
      return {};
  }
  static std::span<const CJS_MethodSpec> Methods() {
    if constexpr (requires { Impl::GetMethodTable(); })
      return Impl::GetMethodTable();
    else
      return {};
  }
  static int DefineClass(JSRuntimeKey* key, int object_type) {
    return JSApi_DefineClass(key, Impl::kClassName, object_type,
                             JSApi_ConstructObject<Holder, Impl>, JSApi_DestructObject, {},
                             Properties(), Methods());
  }
  static CJS_ClassDefinition Definition() {
    return {&DefineClass, &NoConstants, &Properties, &Methods, nullptr};
  }
};

struct CJS_ClassStep {
  // The class name; null for the steps that define global members only.
  const char16_t* name;
  int objectType;
  // Left out of runtimes made without the database classes.
  bool database;
  CJS_ClassDefinition definition;
};

constexpr int kJSApiClassStepCount = 50;

// Step numbers (1-based, as the runtime runs them) of the classes other
// parts of the layer reach by step.
enum JSApi_ClassStepNumber : int {
  kJSStepAnnotation = 11,
  kJSStepApp = 12,
  kJSStepBookmark = 14,
  kJSStepConsole = 20,
  kJSStepDocument = 24,
  kJSStepDocMedia = 25,
  kJSStepEvent = 26,
  kJSStepField = 28,
  kJSStepXFAField = 29,
  kJSStepIcon = 32,
  kJSStepGlobal = 31,
  kJSStepLink = 34,
  kJSStepOCG = 38,
  kJSStepRendition = 41,
  kJSStepScreenAnnot = 43,
  kJSStepUtil = 46,
  kJSStepTimerObj = 50,
};

// The step `number` (1 .. 50), or null outside. Borrowed: process-wide.
const CJS_ClassStep* JSApi_GetClassStep(int number);
// Installs a class's definition into its step; false for a step number
// outside 1 .. 50.
bool JSApi_InstallClassStep(int number, const CJS_ClassDefinition& definition);

// Runs the steps for a runtime: true when every step succeeded; at the first
// failure it stops and answers false. Database steps are skipped when
// `with_database` is false.
bool JSApi_DefineAllClasses(JSRuntimeKey* key, bool with_database);

#endif  // JS_API_CJS_CLASSSTEPS_H_
