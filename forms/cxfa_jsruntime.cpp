#include "forms/cxfa_jsruntime.h"

#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/objects/application/creader_scriptruntimeprovider.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "forms/cxfa_jsscriptrunner.h"
#include "forms/cxfa_jsscriptvalue.h"
#include "forms/xfajs_callbacks.h"
#include "js/api/cjs_runtimeadapter.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine.h"

namespace xfa_jsruntime {

// The runtime factory's flag that leaves the database classes out.
constexpr intptr_t kDatabaseOff = 1;

std::u16string_view NameOf(const KL_WCHAR* name) {
  return name ? std::u16string_view(name) : std::u16string_view();
}

void* ClassHandle(int32_t id) {
  return id < 0 ? nullptr : reinterpret_cast<void*>(static_cast<intptr_t>(id) + 1);
}

int32_t ClassIdOf(void* handle) {
  return handle ? static_cast<int32_t>(reinterpret_cast<intptr_t>(handle) - 1) : -1;
}

// The runtimes by the host value of their engine runtime (engine runtimes
// belong to the thread that made them).
struct LiveRuntimes {
  std::unordered_map<uintptr_t, CXFA_JSRuntime*> by_serial;
  uintptr_t last_serial = 0;
};

LiveRuntimes& Live() {
  thread_local LiveRuntimes live;
  return live;
}

CJS_ScriptContext* ContextOf(CXFA_ScriptRunner* runner) {
  auto* js_runner = dynamic_cast<CXFA_JSScriptRunner*>(runner);
  return js_runner ? js_runner->GetScriptContext() : nullptr;
}

}  // namespace xfa_jsruntime

CXFA_JSRuntime::CXFA_JSRuntime(CReader_Document* host, CReader_ScriptRuntimeProvider* provider,
                               IReader_App* app)
    : host_(host), given_provider_(provider), given_app_(app) {}

CXFA_JSRuntime::~CXFA_JSRuntime() {
  for (CXFA_JSScriptRunner* runner : runners_) runner->ForgetRuntime();
  runners_.clear();
  ReturnEngineRuntime();
  ClearRegistries();
}

void CXFA_JSRuntime::ReturnEngineRuntime() {
  if (!js_runtime_) return;
  CJS_ScriptRuntime* runtime = js_runtime_;
  // The engine runs the destroy callbacks of the runtime's objects while it
  // goes, so the registries stay until it is gone.
  for (CXFA_JSScriptRunner* runner : runners_) runner->ForgetScriptContext();
  // A provider the application has let go may be gone: the runtime is then
  // left behind rather than handed to it.
  const bool provider_alive =
      runtime_provider_ &&
      (runtime_provider_ == given_provider_ ||
       (runtime_app_ && runtime_app_->GetScriptRuntimeProvider() == runtime_provider_));
  if (provider_alive) runtime_provider_->ReleaseRuntime(runtime);
  xfa_jsruntime::Live().by_serial.erase(host_serial_);
  host_serial_ = 0;
  js_runtime_ = nullptr;
  runtime_provider_ = nullptr;
  runtime_app_ = nullptr;
}

CXFA_ScriptContext* CXFA_JSRuntime::CreateContext() {
  if (js_runtime_) return nullptr;
  IReader_App* app = given_app_;
  if (!app && host_) app = host_->GetApp();
  CReader_ScriptRuntimeProvider* provider = given_provider_;
  if (!provider && app) provider = app->GetScriptRuntimeProvider();
  if (!provider) return nullptr;
  js_runtime_ =
      provider->CreateRuntime(app, xfa_jsruntime::kDatabaseOff,
                              reinterpret_cast<intptr_t>(static_cast<CXFA_JSRuntimeNotify*>(this)));
  if (!js_runtime_) return nullptr;
  runtime_provider_ = provider;
  runtime_app_ = app;
  js_runtime_->SetCurrentDocument(host_);
  xfa_jsruntime::LiveRuntimes& live = xfa_jsruntime::Live();
  host_serial_ = ++live.last_serial;
  live.by_serial[host_serial_] = this;
  if (CJS_RuntimeAdapter* adapter = GetAdapter())
    adapter->SetHostValue(reinterpret_cast<void*>(host_serial_));
  if (owner_) owner_->RegisterClasses(this);
  return nullptr;
}

void CXFA_JSRuntime::DestroyContext() { ReturnEngineRuntime(); }

CXFA_JSRuntime* CXFA_JSRuntime::FromHostValue(void* host_value) {
  const auto& by_serial = xfa_jsruntime::Live().by_serial;
  auto it = by_serial.find(reinterpret_cast<uintptr_t>(host_value));
  return it == by_serial.end() ? nullptr : it->second;
}

CJS_RuntimeAdapter* CXFA_JSRuntime::GetAdapter() const {
  return js_runtime_ ? js_runtime_->GetAdapter() : nullptr;
}

int32_t CXFA_JSRuntime::DefineClass(const KL_WCHAR* name, int32_t global_flag,
                                    XFA_ScriptConstructCallback construct,
                                    XFA_ScriptDestroyCallback destroy, void* /*extra*/) {
  CJS_RuntimeAdapter* adapter = GetAdapter();
  if (!adapter || !name) return -1;
  const int index =
      adapter->DefineClass(name, global_flag ? kJSObjectTypeStatic : kJSObjectTypeOnDemand,
                           XFAJS_ConstructCallback, XFAJS_DestroyCallback, 0);
  if (index < 0) return -1;
  class_entries_[index] = std::make_unique<CXFA_JSClassEntry>(construct);
  destroy_callbacks_[index] = destroy;
  return index;
}

int32_t CXFA_JSRuntime::DefineClassConstant(int32_t class_id, const KL_WCHAR* name,
                                            CXFA_ScriptValue* value) {
  CJS_RuntimeAdapter* adapter = GetAdapter();
  JSValue* engine_value = XFAJS_EngineValueOf(value);
  if (!adapter || !name || !engine_value) return 0;
  return adapter->DefineClassConstant(class_id, name, engine_value) ? 1 : 0;
}

int32_t CXFA_JSRuntime::DefineProperty(int32_t class_id, const KL_WCHAR* name,
                                       XFA_ScriptPropertyCallback getter,
                                       XFA_ScriptPropertyCallback setter) {
  CJS_RuntimeAdapter* adapter = GetAdapter();
  CXFA_JSClassEntry* entry = FindClassEntry(class_id);
  if (!adapter || !entry || !name) return 0;
  if (!adapter->DefineProperty(class_id, name, XFAJS_GetterCallback, XFAJS_SetterCallback))
    return 0;
  const std::u16string key(name);
  entry->getters[key] = getter;
  entry->setters[key] = setter;
  return 1;
}

int32_t CXFA_JSRuntime::SetDynamicHandlers(int32_t class_id, XFA_ScriptHasPropertyCallback has,
                                           XFA_ScriptDynamicCallback get,
                                           XFA_ScriptDynamicCallback put,
                                           XFA_ScriptDynamicCallCallback call) {
  CJS_RuntimeAdapter* adapter = GetAdapter();
  CXFA_JSClassEntry* entry = FindClassEntry(class_id);
  if (!adapter || !entry) return 0;
  if (!adapter->DefineDynamicProperties(class_id, XFAJS_HasPropertyCallback,
                                        XFAJS_GetPropertyCallback, XFAJS_PutPropertyCallback,
                                        XFAJS_DynamicCallback))
    return 0;
  entry->has_property = has;
  entry->get_property = get;
  entry->put_property = put;
  entry->dynamic_query = call;
  return 1;
}

int32_t CXFA_JSRuntime::DefineMethod(int32_t class_id, const KL_WCHAR* name,
                                     XFA_ScriptMethodCallback method, int32_t max_arguments) {
  CJS_RuntimeAdapter* adapter = GetAdapter();
  CXFA_JSClassEntry* entry = FindClassEntry(class_id);
  if (!adapter || !entry || !name) return 0;
  const uint32_t parameters = max_arguments > 0 ? static_cast<uint32_t>(max_arguments) : 0;
  if (!adapter->DefineMethod(class_id, name, XFAJS_MethodCallback, parameters)) return 0;
  entry->methods[std::u16string(name)] = method;
  return 1;
}

int32_t CXFA_JSRuntime::DefineGlobalConstant(const KL_WCHAR* name, CXFA_ScriptValue* value) {
  CJS_RuntimeAdapter* adapter = GetAdapter();
  JSValue* engine_value = XFAJS_EngineValueOf(value);
  if (!adapter || !name || !engine_value) return 0;
  return adapter->DefineGlobalConstant(name, engine_value) ? 1 : 0;
}

int32_t CXFA_JSRuntime::DefineGlobalFunction(const KL_WCHAR* name,
                                             XFA_ScriptMethodCallback function,
                                             int32_t parameter_count) {
  CJS_RuntimeAdapter* adapter = GetAdapter();
  if (!adapter || !name) return 0;
  const std::u16string key(name);
  const uint32_t parameters = parameter_count > 0 ? static_cast<uint32_t>(parameter_count) : 0;
  // The engine refuses a name that is already in use, so a second
  // definition under a name this runtime defined only replaces the native
  // function behind the engine's callback.
  const bool defined =
      adapter->DefineGlobalFunction(name, XFAJS_GlobalFunctionCallback, parameters);
  if (!defined && global_functions_.find(key) == global_functions_.end()) return 0;
  global_functions_[key] = function;
  return 1;
}

int32_t CXFA_JSRuntime::FindClass(const KL_WCHAR* name) {
  CJS_RuntimeAdapter* adapter = GetAdapter();
  return adapter && name ? adapter->GetClassIndex(name) : -1;
}

void* CXFA_JSRuntime::FindClass(const char* name) {
  if (!name) return nullptr;
  const std::string narrow(name);
  const std::u16string wide(narrow.begin(), narrow.end());
  return xfa_jsruntime::ClassHandle(FindClass(wide.c_str()));
}

int32_t CXFA_JSRuntime::SetContextClass(int32_t class_id) {
  CJS_RuntimeAdapter* adapter = GetAdapter();
  if (adapter) adapter->SetThisObjectClass(class_id);
  return 1;
}

int32_t CXFA_JSRuntime::SetGlobalClass(int32_t class_id) {
  CJS_RuntimeAdapter* adapter = GetAdapter();
  if (adapter) adapter->SetRuntimeMode(class_id);
  return 1;
}

void CXFA_JSRuntime::SetGlobalClass(void* script_class) {
  SetGlobalClass(xfa_jsruntime::ClassIdOf(script_class));
}

void CXFA_JSRuntime::CollectGarbage() { JSEngine_CollectGarbage(); }

CXFA_ScriptRunner* CXFA_JSRuntime::NewScriptRunner() {
  if (!js_runtime_) return nullptr;
  CJS_ScriptContext* context = js_runtime_->NewContext();
  if (!context) return nullptr;
  auto* runner = new (std::nothrow) CXFA_JSScriptRunner(host_, this, js_runtime_, context);
  if (!runner) {
    js_runtime_->ReleaseContext(context);
    return nullptr;
  }
  context->SetOptionB(runner);
  runner->SetOwner(owner_);
  runners_.insert(runner);
  if (owner_) owner_->CreateScriptContext(runner);
  return runner;
}

void CXFA_JSRuntime::ReleaseRunner(CXFA_JSScriptRunner* runner) {
  if (!runner || !runners_.erase(runner)) return;
  if (CJS_ScriptContext* context = runner->GetScriptContext()) {
    context->SetOptionB(nullptr);
    if (js_runtime_) js_runtime_->ReleaseContext(context);
  }
  runner->ForgetScriptContext();
  if (owner_) owner_->DestroyScriptContext(runner);
}

CXFA_ScriptEngineObject* CXFA_JSRuntime::NewObject(CXFA_ScriptRunner* runner, int32_t class_id) {
  CJS_RuntimeAdapter* adapter = GetAdapter();
  Dobject* object =
      adapter ? adapter->NewObject(xfa_jsruntime::ContextOf(runner), class_id) : nullptr;
  return CXFA_JSScriptObject::Wrap(object);
}

CXFA_ScriptEngineObject* CXFA_JSRuntime::NewObjectInRunner(CXFA_ScriptRunner* runner,
                                                           int32_t class_id) {
  CJS_RuntimeAdapter* adapter = GetAdapter();
  Dobject* object =
      adapter ? adapter->NewRootedObject(xfa_jsruntime::ContextOf(runner), class_id) : nullptr;
  return CXFA_JSScriptObject::Wrap(object);
}

void* CXFA_JSRuntime::NewObjectInRunner(CXFA_ScriptRunner* runner, void* script_class) {
  const int32_t id = xfa_jsruntime::ClassIdOf(script_class);
  return id < 0 ? nullptr : NewObjectInRunner(runner, id);
}

void CXFA_JSRuntime::ReleaseObject(void* object) {
  auto* handle = static_cast<CXFA_ScriptEngineObject*>(object);
  if (!handle) return;
  if (Dobject* engine_object = XFAJS_EngineObjectOf(handle)) JSEngine_DeleteObject(engine_object);
  handle->Release();
}

void CXFA_JSRuntime::SetPrivate(CXFA_ScriptEngineObject* object, void* data) {
  Dobject* engine_object = XFAJS_EngineObjectOf(object);
  if (engine_object && JSEngine_AsHostObject(engine_object))
    JSEngine_SetPrivate(engine_object, data);
}

void* CXFA_JSRuntime::GetPrivate(CXFA_ScriptEngineObject* object) {
  Dobject* engine_object = XFAJS_EngineObjectOf(object);
  return engine_object && JSEngine_AsHostObject(engine_object) ? JSEngine_GetPrivate(engine_object)
                                                               : nullptr;
}

void CXFA_JSRuntime::SetCompareCallback(CXFA_ScriptEngineObject* object,
                                        XFA_ScriptCompareCallback compare) {
  Dobject* engine_object = XFAJS_EngineObjectOf(object);
  if (!engine_object || !JSEngine_AsHostObject(engine_object)) return;
  JSEngine_SetObjectEqualsHandler(engine_object, reinterpret_cast<uintptr_t>(compare));
  JSEngine_SetObjectCompareHook(engine_object, XFAJS_CompareCallback);
}

XFA_ScriptCompareCallback CXFA_JSRuntime::GetCompareCallback(CXFA_ScriptEngineObject* object) {
  Dobject* engine_object = XFAJS_EngineObjectOf(object);
  if (!engine_object || !JSEngine_AsHostObject(engine_object)) return nullptr;
  return reinterpret_cast<XFA_ScriptCompareCallback>(
      JSEngine_GetObjectEqualsHandler(engine_object));
}

void CXFA_JSRuntime::ReportError(CXFA_ScriptValue* error, const KL_WCHAR* where,
                                 const KL_WCHAR* message) {
  auto* value = dynamic_cast<CXFA_JSScriptValue*>(error);
  JSValue* engine_value = value ? value->EnsureEngineValue() : nullptr;
  if (engine_value) JSEngine_ThrowError(engine_value, where ? where : u"", message ? message : u"");
}

CXFA_ScriptValue* CXFA_JSRuntime::NewValue() {
  JSValue* value = JSEngine_NewValue();
  return value ? CXFA_JSScriptValue::Wrap(value) : nullptr;
}

CXFA_ScriptValue* CXFA_JSRuntime::NewNumber(double value) {
  JSValue* engine_value = JSEngine_NewNumberDouble(value);
  return engine_value ? CXFA_JSScriptValue::Wrap(engine_value) : nullptr;
}

CXFA_ScriptValue* CXFA_JSRuntime::NewFloat(float value) {
  JSValue* engine_value = JSEngine_NewNumberFloat(value);
  return engine_value ? CXFA_JSScriptValue::Wrap(engine_value) : nullptr;
}

CXFA_ScriptValue* CXFA_JSRuntime::NewInteger(int32_t value) {
  JSValue* engine_value = JSEngine_NewNumber(value);
  return engine_value ? CXFA_JSScriptValue::Wrap(engine_value) : nullptr;
}

CXFA_ScriptValue* CXFA_JSRuntime::NewBoolean(bool value) {
  JSValue* engine_value = JSEngine_NewBool(value ? 1 : 0);
  return engine_value ? CXFA_JSScriptValue::Wrap(engine_value) : nullptr;
}

CXFA_ScriptValue* CXFA_JSRuntime::NewObjectValue(CXFA_ScriptEngineObject* object) {
  Dobject* engine_object = XFAJS_EngineObjectOf(object);
  JSValue* engine_value = engine_object ? JSEngine_NewObjectValue(engine_object) : nullptr;
  return engine_value ? CXFA_JSScriptValue::Wrap(engine_value) : nullptr;
}

CXFA_ScriptValue* CXFA_JSRuntime::NewString(const KL_WCHAR* text) {
  JSValue* engine_value = JSEngine_NewString(text ? text : u"");
  return engine_value ? CXFA_JSScriptValue::Wrap(engine_value) : nullptr;
}

CXFA_ScriptValue* CXFA_JSRuntime::NewNull() {
  JSValue* engine_value = JSEngine_NewNull();
  return engine_value ? CXFA_JSScriptValue::Wrap(engine_value) : nullptr;
}

CXFA_ScriptArray* CXFA_JSRuntime::NewArray() {
  return CXFA_JSScriptArray::Wrap(JSEngine_NewArray());
}

void CXFA_JSRuntime::ClearRegistries() {
  class_entries_.clear();
  destroy_callbacks_.clear();
  global_functions_.clear();
}

CXFA_JSClassEntry* CXFA_JSRuntime::FindClassEntry(int32_t class_id) const {
  auto it = class_entries_.find(class_id);
  return it == class_entries_.end() ? nullptr : it->second.get();
}

XFA_ScriptDestroyCallback CXFA_JSRuntime::FindDestroyCallback(int32_t class_id) const {
  auto it = destroy_callbacks_.find(class_id);
  return it == destroy_callbacks_.end() ? nullptr : it->second;
}

XFA_ScriptMethodCallback CXFA_JSRuntime::FindGlobalFunction(std::u16string_view name) const {
  auto it = global_functions_.find(name);
  return it == global_functions_.end() ? nullptr : it->second;
}
