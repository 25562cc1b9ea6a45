// The JavaScript runtime of an XFA form: the XFA engine's script runtime
// interface over the viewer's script engine. The XFA side registers its
// scripting classes through it; every class, property, method and global
// function gets an engine callback of this binding (xfajs_callbacks.h)
// that finds the XFA side's native callback recorded here and calls it
// with handles on the engine's objects and values.
//
// The forms module makes one per opened document with an XFA form and
// hands it to the XFA document, which brackets the engine runtime with
// CreateContext and DestroyContext.
//
// UI thread only.
#ifndef FORMS_CXFA_JSRUNTIME_H_
#define FORMS_CXFA_JSRUNTIME_H_

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "xfa/model/script/cxfa_scriptservices.h"

class CJS_RuntimeAdapter;
class CJS_ScriptRuntime;
class CReader_Document;
class CReader_ScriptRuntimeProvider;
class CXFA_JSScriptRunner;
class IReader_App;

// The native callbacks of one class the XFA side defined. Names are
// compared exactly.
struct CXFA_JSClassEntry {
  explicit CXFA_JSClassEntry(XFA_ScriptConstructCallback construct_callback)
      : construct(construct_callback) {}

  XFA_ScriptConstructCallback construct = nullptr;
  std::map<std::u16string, XFA_ScriptMethodCallback, std::less<>> methods;
  std::map<std::u16string, XFA_ScriptPropertyCallback, std::less<>> getters;
  std::map<std::u16string, XFA_ScriptPropertyCallback, std::less<>> setters;
  XFA_ScriptHasPropertyCallback has_property = nullptr;
  XFA_ScriptDynamicCallback get_property = nullptr;
  XFA_ScriptDynamicCallback put_property = nullptr;
  XFA_ScriptDynamicCallCallback dynamic_query = nullptr;
};

// What the binding hands the runtime factory as its key for the engine
// runtime it asks for.
class CXFA_JSRuntimeNotify {
 public:
  virtual void OnRuntimeNotify() {}

 protected:
  ~CXFA_JSRuntimeNotify() = default;
};

class CXFA_JSRuntime final : public CXFA_ScriptRuntime, public CXFA_JSRuntimeNotify {
 public:
  // host is borrowed; it is only used while its document is open (the
  // engine runtime's current document and the events). The engine runtime
  // comes from the provider given (both borrowed, and the provider must
  // outlive the runtime it makes), else from the host document's
  // application.
  explicit CXFA_JSRuntime(CReader_Document* host, CReader_ScriptRuntimeProvider* provider = nullptr,
                          IReader_App* app = nullptr);
  // Gives the engine runtime back when the XFA document did not, and
  // deletes the registries.
  ~CXFA_JSRuntime() override;
  CXFA_JSRuntime(const CXFA_JSRuntime&) = delete;
  CXFA_JSRuntime& operator=(const CXFA_JSRuntime&) = delete;

  // CXFA_ScriptRuntime, in interface order.
  void SetOwner(CXFA_ScriptProvider* provider) override { owner_ = provider; }
  CXFA_ScriptProvider* GetOwner() override { return owner_; }
  int32_t GetLanguage() override { return XFA_SCRIPTLANG_JavaScript; }
  // Asks the factory for the engine runtime, points it at the host, and
  // lets the owner register its classes. There is no context of the
  // runtime's own to hand out: null.
  CXFA_ScriptContext* CreateContext() override;
  void DestroyContext() override;
  int32_t DefineClass(const KL_WCHAR* name, int32_t global_flag,
                      XFA_ScriptConstructCallback construct, XFA_ScriptDestroyCallback destroy,
                      void* extra) override;
  int32_t DefineClassConstant(int32_t class_id, const KL_WCHAR* name,
                              CXFA_ScriptValue* value) override;
  int32_t DefineProperty(int32_t class_id, const KL_WCHAR* name, XFA_ScriptPropertyCallback getter,
                         XFA_ScriptPropertyCallback setter) override;
  int32_t SetDynamicHandlers(int32_t class_id, XFA_ScriptHasPropertyCallback has,
                             XFA_ScriptDynamicCallback get, XFA_ScriptDynamicCallback put,
                             XFA_ScriptDynamicCallCallback call) override;
  int32_t DefineMethod(int32_t class_id, const KL_WCHAR* name, XFA_ScriptMethodCallback method,
                       int32_t max_arguments) override;
  int32_t DefineGlobalConstant(const KL_WCHAR* name, CXFA_ScriptValue* value) override;
  int32_t DefineGlobalFunction(const KL_WCHAR* name, XFA_ScriptMethodCallback function,
                               int32_t parameter_count) override;
  int32_t FindClass(const KL_WCHAR* name) override;
  // The document layer's form: a class handle that is the id plus one
  // (null for none).
  void* FindClass(const char* name) override;
  int32_t SetContextClass(int32_t class_id) override;
  int32_t SetGlobalClass(int32_t class_id) override;
  void SetGlobalClass(void* script_class) override;
  void* GetContextKey() override { return nullptr; }
  void CollectGarbage() override;
  CXFA_ScriptRunner* NewScriptRunner() override;
  CXFA_ScriptEngineObject* NewObject(CXFA_ScriptRunner* runner, int32_t class_id) override;
  CXFA_ScriptEngineObject* NewObjectInRunner(CXFA_ScriptRunner* runner, int32_t class_id) override;
  void* NewObjectInRunner(CXFA_ScriptRunner* runner, void* script_class) override;
  // Empties the engine object at once (a script that still holds it keeps
  // an inert object) and releases the handle.
  void ReleaseObject(void* object) override;
  void SetPrivate(CXFA_ScriptEngineObject* object, void* data) override;
  void* GetPrivate(CXFA_ScriptEngineObject* object) override;
  void SetCompareCallback(CXFA_ScriptEngineObject* object,
                          XFA_ScriptCompareCallback compare) override;
  XFA_ScriptCompareCallback GetCompareCallback(CXFA_ScriptEngineObject* object) override;
  void ReportError(CXFA_ScriptValue* error, const KL_WCHAR* where,
                   const KL_WCHAR* message) override;
  CXFA_ScriptValue* NewValue() override;
  CXFA_ScriptValue* NewNumber(double value) override;
  CXFA_ScriptValue* NewFloat(float value) override;
  CXFA_ScriptValue* NewInteger(int32_t value) override;
  CXFA_ScriptValue* NewBoolean(bool value) override;
  CXFA_ScriptValue* NewObjectValue(CXFA_ScriptEngineObject* object) override;
  CXFA_ScriptValue* NewString(const KL_WCHAR* text) override;
  CXFA_ScriptValue* NewNull() override;
  CXFA_ScriptArray* NewArray() override;
  // The forms module owns the runtime: the XFA side's Release leaves it.
  void Release() override {}

  // Deletes every class entry, the destroy callbacks and the global
  // functions (the document closed); the engine callbacks then fail.
  void ClearRegistries();

  // Borrowed: valid until ClearRegistries or the end; null when none.
  CXFA_JSClassEntry* FindClassEntry(int32_t class_id) const;
  XFA_ScriptDestroyCallback FindDestroyCallback(int32_t class_id) const;
  XFA_ScriptMethodCallback FindGlobalFunction(std::u16string_view name) const;
  size_t CountClassEntries() const { return class_entries_.size(); }
  size_t CountGlobalFunctions() const { return global_functions_.size(); }

  CReader_Document* GetHost() const { return host_; }
  // Borrowed: the engine runtime between CreateContext and DestroyContext.
  CJS_ScriptRuntime* GetJavaScriptRuntime() const { return js_runtime_; }
  CJS_RuntimeAdapter* GetAdapter() const;

  // The runner's end (CXFA_JSScriptRunner::Release): its script context
  // goes back to the engine runtime and the owner is told.
  void ReleaseRunner(CXFA_JSScriptRunner* runner);
  // The runtime whose engine runtime carries the host value (the value the
  // engine hands the callbacks of its objects); null once that engine
  // runtime was given back or the binding ended. Objects the engine sweeps
  // late still carry the value, so it is a serial number looked up here,
  // never a pointer to a runtime that may be gone.
  static CXFA_JSRuntime* FromHostValue(void* host_value);
  // Whether the runner is one of this runtime's live runners.
  bool HasRunner(CXFA_JSScriptRunner* runner) const { return runners_.count(runner) != 0; }

 private:
  void ReturnEngineRuntime();

  CXFA_ScriptProvider* owner_ = nullptr;
  CReader_Document* host_;
  CJS_ScriptRuntime* js_runtime_ = nullptr;
  uintptr_t host_serial_ = 0;
  std::map<int32_t, std::unique_ptr<CXFA_JSClassEntry>> class_entries_;
  std::map<int32_t, XFA_ScriptDestroyCallback> destroy_callbacks_;
  std::map<std::u16string, XFA_ScriptMethodCallback, std::less<>> global_functions_;

  // Where the engine runtime came from, so it goes back there.
  CReader_ScriptRuntimeProvider* given_provider_;
  IReader_App* given_app_;
  CReader_ScriptRuntimeProvider* runtime_provider_ = nullptr;
  IReader_App* runtime_app_ = nullptr;
  // Runners made and not yet released; they lose their script contexts
  // with the engine runtime.
  std::set<CXFA_JSScriptRunner*> runners_;
};

#endif  // FORMS_CXFA_JSRUNTIME_H_
