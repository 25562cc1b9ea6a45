#include "xfa/script/cxfa_formcalcruntimeimp.h"

#include <functional>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xfa/formcalc/cformcalc_hostobject.h"
#include "xfa/formcalc/fm_engine.h"
#include "xfa/script/cxfa_formcalcscriptrunner.h"
#include "xfa/script/cxfa_formcalcvalue.h"

namespace xfa_formcalcruntime {

std::u16string_view ViewOf(const KL_WCHAR* text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}

CFormcalc_Object* EngineObjectOf(CXFA_ScriptEngineObject* object) {
  return object ? static_cast<CXFA_FormCalcEngineObject*>(object)->GetEngineObject() : nullptr;
}

// The class index of an engine object; -1 when it has no class.
int ClassIndexOf(CFormcalc_Object* object) {
  auto* host = dynamic_cast<CFormcalc_HostObject*>(object);
  return host ? host->ClassIndex() : -1;
}

// The runner and runtime of a callback's host data, and the record of the
// object's class; false when any of them is missing.
struct Call {
  CXFA_FormCalcScriptRunner* runner = nullptr;
  CXFA_FormCalcRuntimeImp* runtime = nullptr;
  const XFA_FormCalcClassRecord* record = nullptr;
  int index = -1;
};

bool Find(void* host_data, CFormcalc_Object* object, Call& call) {
  call.runner = CXFA_FormCalcScriptRunner::FromHostData(host_data);
  call.runtime =
      call.runner ? static_cast<CXFA_FormCalcRuntimeImp*>(call.runner->GetRuntime()) : nullptr;
  call.index = ClassIndexOf(object);
  if (!call.runtime || call.index < 0) return false;
  call.record = call.runtime->FindRecord(call.index);
  return true;
}

// Borrowed wrappers for the length of one native call.
struct ObjectHandle {
  explicit ObjectHandle(CFormcalc_Object* object)
      : handle(object ? new CXFA_FormCalcEngineObject(object) : nullptr) {}
  ~ObjectHandle() {
    if (handle) handle->Release();
  }
  CXFA_FormCalcEngineObject* handle;
};
struct ValueHandle {
  explicit ValueHandle(CFormcalc_Value* value) : handle(CXFA_FormCalcValue::Create(value, false)) {}
  ~ValueHandle() {
    if (handle) handle->Release();
  }
  CXFA_FormCalcValue* handle;
};

template <typename Map>
typename Map::mapped_type Lookup(const Map& map, std::u16string_view name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

int Construct(void* host_data, CFormcalc_Object* object, CFormcalc_Object* second) {
  Call call;
  if (!Find(host_data, object, call) || !call.record || !call.record->construct) return 0;
  ObjectHandle self(object);
  ObjectHandle other(second);
  return call.record->construct(call.runner, self.handle, other.handle);
}

int Destroy(CFormcalc_Object* object, void* owner) {
  auto* runtime = static_cast<CXFA_FormCalcRuntimeImp*>(owner);
  const int index = ClassIndexOf(object);
  if (!runtime || index < 0) return 0;
  const XFA_FormCalcClassRecord* record = runtime->FindRecord(index);
  if (!record || !record->destroy) return 0;
  ObjectHandle self(object);
  return record->destroy(self.handle, runtime);
}

int Property(void* host_data, CFormcalc_Object* object, CFormcalc_Value* value,
             const CFormcalc_String& name, CFormcalc_Value* error, bool setter) {
  Call call;
  if (!Find(host_data, object, call) || !call.record) return 1;
  const std::u16string_view key = name.View();
  XFA_ScriptPropertyCallback callback =
      setter ? Lookup(call.record->setters, key) : Lookup(call.record->getters, key);
  if (!callback) return 1;
  ObjectHandle self(object);
  ValueHandle wrapped_value(value);
  ValueHandle wrapped_error(error);
  const std::u16string text(key);
  return callback(call.runner, self.handle, wrapped_value.handle, wrapped_error.handle,
                  text.c_str()) == 0
             ? 1
             : 0;
}

int Getter(void* host_data, CFormcalc_Object* object, CFormcalc_Value* value,
           const CFormcalc_String& name, CFormcalc_Value* error) {
  return Property(host_data, object, value, name, error, false);
}

int Setter(void* host_data, CFormcalc_Object* object, CFormcalc_Value* value,
           const CFormcalc_String& name, CFormcalc_Value* error) {
  return Property(host_data, object, value, name, error, true);
}

// A call without a target object (a bare name) is a call on the run's this
// object.
int Method(void* host_data, CFormcalc_Object* target, CFormcalc_Object* this_object,
           const CFormcalc_String& name, CFormcalc_Value* result, int argc, CFormcalc_Value* args,
           CFormcalc_Value* error) {
  CFormcalc_Object* object = target ? target : this_object;
  Call call;
  if (!Find(host_data, object, call)) return 1;
  if (!call.record) return 0;
  XFA_ScriptMethodCallback callback = Lookup(call.record->methods, name.View());
  if (!callback) return 0;
  ObjectHandle self(object);
  ValueHandle wrapped_result(result);
  ValueHandle wrapped_error(error);
  std::vector<CXFA_ScriptValue*> arguments(argc > 0 ? static_cast<size_t>(argc) : 0);
  for (int i = 0; i < argc; ++i) arguments[i] = CXFA_FormCalcValue::Create(&args[i], false);
  const int answer = callback(call.runner, self.handle, wrapped_result.handle, argc,
                              arguments.data(), wrapped_error.handle);
  for (CXFA_ScriptValue* argument : arguments) {
    if (argument) argument->Release();
  }
  return answer == 0 ? 1 : 0;
}

int HasProperty(void* host_data, CFormcalc_Object* object, const char16_t* name) {
  Call call;
  if (!Find(host_data, object, call) || !call.record || !call.record->hasProperty) return 0;
  ObjectHandle self(object);
  return call.record->hasProperty(call.runner, self.handle, name);
}

int Dynamic(void* host_data, CFormcalc_Object* object, CFormcalc_Value* value, const char16_t* name,
            CFormcalc_Value* error, bool put) {
  Call call;
  if (!Find(host_data, object, call) || !call.record) return 1;
  XFA_ScriptDynamicCallback callback = put ? call.record->dynamicPut : call.record->dynamicGet;
  if (!callback) return 1;
  ObjectHandle self(object);
  ValueHandle wrapped_value(value);
  ValueHandle wrapped_error(error);
  return callback(call.runner, self.handle, wrapped_value.handle, wrapped_error.handle, name) == 0
             ? 1
             : 0;
}

int DynamicGet(void* host_data, CFormcalc_Object* object, CFormcalc_Value* value,
               const char16_t* name, CFormcalc_Value* error) {
  return Dynamic(host_data, object, value, name, error, false);
}

int DynamicPut(void* host_data, CFormcalc_Object* object, CFormcalc_Value* value,
               const char16_t* name, CFormcalc_Value* error) {
  return Dynamic(host_data, object, value, name, error, true);
}

int Compare(void* host_data, CFormcalc_Object* first, CFormcalc_Object* second, int* same) {
  Call call;
  if (!Find(host_data, first, call)) {
    if (same) *same = 0;
    return 1;
  }
  XFA_ScriptCompareCallback compare = call.runtime->FindCompare(call.index);
  if (!compare) return 0;
  ObjectHandle a(first);
  ObjectHandle b(second);
  compare(call.runner, a.handle, b.handle, same);
  return 0;
}

void* ClassHandle(int32_t id) {
  return id < 0 ? nullptr : reinterpret_cast<void*>(static_cast<intptr_t>(id) + 1);
}

int32_t ClassIdOf(void* handle) {
  return handle ? static_cast<int32_t>(reinterpret_cast<intptr_t>(handle) - 1) : -1;
}

}  // namespace xfa_formcalcruntime

void* CXFA_FormCalcContextKey::GetOwnerHandle() { return runtime_; }

CXFA_FormCalcRuntimeImp::CXFA_FormCalcRuntimeImp()
    : contextKey(std::make_unique<CXFA_FormCalcContextKey>(this)) {}

CXFA_FormCalcRuntimeImp::~CXFA_FormCalcRuntimeImp() {
  classRecords.clear();
  contextKey.reset();
}

const XFA_FormCalcClassRecord* CXFA_FormCalcRuntimeImp::FindRecord(int32_t class_id) const {
  if (class_id < 0 || static_cast<size_t>(class_id) >= classRecords.size()) return nullptr;
  return classRecords[static_cast<size_t>(class_id)].record.get();
}

XFA_ScriptCompareCallback CXFA_FormCalcRuntimeImp::FindCompare(int32_t class_id) const {
  if (class_id < 0 || static_cast<size_t>(class_id) >= classRecords.size()) return nullptr;
  return classRecords[static_cast<size_t>(class_id)].compare;
}

CXFA_FormCalcRuntimeImp::RecordSlot* CXFA_FormCalcRuntimeImp::SlotFor(int32_t class_id) {
  if (class_id < 0) return nullptr;
  if (static_cast<size_t>(class_id) >= classRecords.size())
    classRecords.resize(static_cast<size_t>(class_id) + 1);
  return &classRecords[static_cast<size_t>(class_id)];
}

XFA_FormCalcClassRecord* CXFA_FormCalcRuntimeImp::RecordFor(int32_t class_id) {
  RecordSlot* slot = SlotFor(class_id);
  if (!slot) return nullptr;
  if (!slot->own) {
    auto record = slot->record ? std::make_shared<XFA_FormCalcClassRecord>(*slot->record)
                               : std::make_shared<XFA_FormCalcClassRecord>();
    slot->own = record.get();
    slot->record = std::move(record);
  }
  return slot->own;
}

namespace xfa_formcalcruntime {

// A static class as one runtime defined it: the engine's definition and the
// native callbacks, both read-only from then on.
struct SharedClass {
  std::shared_ptr<const CFormcalc_ClassDef> def;
  std::shared_ptr<const XFA_FormCalcClassRecord> record;
};

// Every static class built in the process, by its identity and global flag.
struct SharedKey {
  const void* identity;
  int32_t global_flag;
  bool operator==(const SharedKey&) const = default;
};
struct SharedKeyHash {
  size_t operator()(const SharedKey& key) const {
    return std::hash<const void*>()(key.identity) ^ static_cast<size_t>(key.global_flag);
  }
};
struct SharedClasses {
  std::mutex mutex;
  std::unordered_map<SharedKey, SharedClass, SharedKeyHash> classes;
};

SharedClasses& Shared() {
  static SharedClasses* shared = new SharedClasses;  // outlives every runtime
  return *shared;
}

}  // namespace xfa_formcalcruntime

int32_t CXFA_FormCalcRuntimeImp::DefineStaticClass(const void* identity, int32_t global_flag,
                                                   void* extra, XFA_ScriptClassDefinition define) {
  using namespace xfa_formcalcruntime;
  if (!define) return -1;
  CFormcalc_Context* context = FM_GetContext(contextKey.get());
  if (!identity || !context) return define(this, identity, global_flag, extra);
  SharedClasses& shared = Shared();
  const SharedKey key{identity, global_flag};
  SharedClass built;
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    auto found = shared.classes.find(key);
    if (found != shared.classes.end()) built = found->second;
  }
  if (!built.def) {
    // A runtime of its own, so the class is its only one and nothing of this
    // runtime's other classes gets into it. A class that does not come out
    // whole is defined here instead, as every time.
    CXFA_FormCalcRuntimeImp builder;
    builder.CreateContext();
    const int32_t id = define(&builder, identity, global_flag, extra);
    CFormcalc_Context* own = FM_GetContext(builder.Key());
    if (id == 0 && own && own->ClassCount() == 1 && builder.classRecords.size() == 1) {
      built.def = own->SharedClass(0);
      built.record = builder.classRecords[0].record;
    }
    builder.DestroyContext();
    if (!built.def) return define(this, identity, global_flag, extra);
    std::lock_guard<std::mutex> lock(shared.mutex);
    built = shared.classes.emplace(key, built).first->second;
  }
  const int id = context->AddSharedClass(std::move(built.def));
  if (id < 0) return -1;
  RecordSlot* slot = SlotFor(id);
  slot->record = std::move(built.record);
  slot->own = nullptr;
  slot->compare = nullptr;
  return id;
}

CXFA_ScriptContext* CXFA_FormCalcRuntimeImp::CreateContext() {
  const int32_t engine_answer = FM_CreateContext(contextKey.get()) ? 0 : -1;
  // A form's script that never ends (a loop in a calculate or initialize
  // event) would otherwise hold the reader for good.
  if (engine_answer == 0) FM_SetRunBudget(contextKey.get(), kRunBudgetMilliseconds);
  create_answer_ = owner ? owner->RegisterClasses(this) : engine_answer;
  return nullptr;
}

void CXFA_FormCalcRuntimeImp::DestroyContext() { FM_DestroyContext(contextKey.get()); }

int32_t CXFA_FormCalcRuntimeImp::DefineClass(const KL_WCHAR* name, int32_t global_flag,
                                             XFA_ScriptConstructCallback construct,
                                             XFA_ScriptDestroyCallback destroy, void* /*extra*/) {
  using namespace xfa_formcalcruntime;
  const int id =
      FM_DefineClass(contextKey.get(), ViewOf(name), global_flag ? 1 : 0, &Construct, &Destroy);
  if (id >= 0) {
    XFA_FormCalcClassRecord* record = RecordFor(id);
    record->construct = construct;
    record->destroy = destroy;
  }
  return id;
}

int32_t CXFA_FormCalcRuntimeImp::DefineProperty(int32_t class_id, const KL_WCHAR* name,
                                                XFA_ScriptPropertyCallback getter,
                                                XFA_ScriptPropertyCallback setter) {
  using namespace xfa_formcalcruntime;
  if (FM_DefineProperty(contextKey.get(), class_id, ViewOf(name), &Getter, &Setter) != 0) return 0;
  XFA_FormCalcClassRecord* record = RecordFor(class_id);
  const std::u16string key(ViewOf(name));
  record->getters[key] = getter;
  record->setters[key] = setter;
  return 1;
}

int32_t CXFA_FormCalcRuntimeImp::SetDynamicHandlers(int32_t class_id,
                                                    XFA_ScriptHasPropertyCallback has,
                                                    XFA_ScriptDynamicCallback get,
                                                    XFA_ScriptDynamicCallback put,
                                                    XFA_ScriptDynamicCallCallback /*call*/) {
  using namespace xfa_formcalcruntime;
  if (FM_SetDynamicHandlers(contextKey.get(), class_id, &HasProperty, &DynamicGet, &DynamicPut) !=
      0)
    return 0;
  XFA_FormCalcClassRecord* record = RecordFor(class_id);
  record->hasProperty = has;
  record->dynamicGet = get;
  record->dynamicPut = put;
  return 1;
}

int32_t CXFA_FormCalcRuntimeImp::DefineMethod(int32_t class_id, const KL_WCHAR* name,
                                              XFA_ScriptMethodCallback method,
                                              int32_t max_arguments) {
  using namespace xfa_formcalcruntime;
  if (FM_DefineMethod(contextKey.get(), class_id, ViewOf(name), &Method, max_arguments) != 0)
    return 0;
  RecordFor(class_id)->methods[std::u16string(ViewOf(name))] = method;
  return 1;
}

int32_t CXFA_FormCalcRuntimeImp::FindClass(const KL_WCHAR* name) {
  return FM_FindClass(contextKey.get(), xfa_formcalcruntime::ViewOf(name));
}

void* CXFA_FormCalcRuntimeImp::FindClass(const char* name) {
  if (!name) return nullptr;
  const std::string narrow(name);
  const std::u16string wide(narrow.begin(), narrow.end());
  return xfa_formcalcruntime::ClassHandle(FindClass(wide.c_str()));
}

int32_t CXFA_FormCalcRuntimeImp::SetContextClass(int32_t class_id) {
  FM_SetContextClass(contextKey.get(), class_id);
  return 1;
}

int32_t CXFA_FormCalcRuntimeImp::SetGlobalClass(int32_t class_id) {
  FM_SetGlobalClass(contextKey.get(), class_id);
  return 1;
}

void CXFA_FormCalcRuntimeImp::SetGlobalClass(void* script_class) {
  SetGlobalClass(xfa_formcalcruntime::ClassIdOf(script_class));
}

CXFA_ScriptRunner* CXFA_FormCalcRuntimeImp::NewScriptRunner() {
  return new (std::nothrow) CXFA_FormCalcScriptRunner(this, contextKey.get());
}

CXFA_ScriptEngineObject* CXFA_FormCalcRuntimeImp::NewObject(CXFA_ScriptRunner* runner,
                                                            int32_t class_id) {
  auto* formcalc_runner = static_cast<CXFA_FormCalcScriptRunner*>(runner);
  CFormcalc_Object* object = FM_CreateObject(
      contextKey.get(), formcalc_runner ? formcalc_runner->HostData() : nullptr, class_id, 0);
  return object ? new (std::nothrow) CXFA_FormCalcEngineObject(object) : nullptr;
}

CXFA_ScriptEngineObject* CXFA_FormCalcRuntimeImp::NewObjectInRunner(CXFA_ScriptRunner* runner,
                                                                    int32_t class_id) {
  auto* formcalc_runner = static_cast<CXFA_FormCalcScriptRunner*>(runner);
  CFormcalc_Object* object = FM_NewObjectInRunner(
      contextKey.get(), formcalc_runner ? formcalc_runner->HostData() : nullptr, class_id);
  return object ? new (std::nothrow) CXFA_FormCalcEngineObject(object) : nullptr;
}

void* CXFA_FormCalcRuntimeImp::NewObjectInRunner(CXFA_ScriptRunner* runner, void* script_class) {
  const int32_t id = xfa_formcalcruntime::ClassIdOf(script_class);
  return id < 0 ? nullptr : NewObjectInRunner(runner, id);
}

void CXFA_FormCalcRuntimeImp::ReleaseObject(void* object) {
  auto* handle = static_cast<CXFA_ScriptEngineObject*>(object);
  if (!handle) return;
  FM_ReleaseObject(contextKey.get(), xfa_formcalcruntime::EngineObjectOf(handle), this);
  handle->Release();
}

void CXFA_FormCalcRuntimeImp::SetPrivate(CXFA_ScriptEngineObject* object, void* data) {
  if (CFormcalc_Object* engine = xfa_formcalcruntime::EngineObjectOf(object))
    FM_SetObjectPrivate(engine, data);
}

void* CXFA_FormCalcRuntimeImp::GetPrivate(CXFA_ScriptEngineObject* object) {
  CFormcalc_Object* engine = xfa_formcalcruntime::EngineObjectOf(object);
  return engine ? FM_GetObjectPrivate(engine) : nullptr;
}

void CXFA_FormCalcRuntimeImp::SetCompareCallback(CXFA_ScriptEngineObject* object,
                                                 XFA_ScriptCompareCallback compare) {
  CFormcalc_Object* engine = xfa_formcalcruntime::EngineObjectOf(object);
  if (!engine) return;
  FM_SetObjectCompare(engine, &xfa_formcalcruntime::Compare);
  const int index = xfa_formcalcruntime::ClassIndexOf(engine);
  if (RecordSlot* slot = SlotFor(index)) slot->compare = compare;
}

XFA_ScriptCompareCallback CXFA_FormCalcRuntimeImp::GetCompareCallback(
    CXFA_ScriptEngineObject* object) {
  return FindCompare(
      xfa_formcalcruntime::ClassIndexOf(xfa_formcalcruntime::EngineObjectOf(object)));
}

void CXFA_FormCalcRuntimeImp::ReportError(CXFA_ScriptValue* error, const KL_WCHAR* where,
                                          const KL_WCHAR* message) {
  CFormcalc_Value* value =
      error ? static_cast<CXFA_FormCalcValue*>(error)->GetEngineValue() : nullptr;
  if (value)
    FM_SetErrorValue(value, xfa_formcalcruntime::ViewOf(where),
                     xfa_formcalcruntime::ViewOf(message));
}

CXFA_ScriptValue* CXFA_FormCalcRuntimeImp::NewValue() {
  return CXFA_FormCalcValue::Create(FM_NewValue(), true);
}

CXFA_ScriptValue* CXFA_FormCalcRuntimeImp::NewNumber(double value) {
  return CXFA_FormCalcValue::Create(FM_NewNumber(value), true);
}

CXFA_ScriptValue* CXFA_FormCalcRuntimeImp::NewBoolean(bool value) {
  return CXFA_FormCalcValue::Create(FM_NewBoolean(value ? 1 : 0), true);
}

CXFA_ScriptValue* CXFA_FormCalcRuntimeImp::NewObjectValue(CXFA_ScriptEngineObject* object) {
  CFormcalc_Object* engine = xfa_formcalcruntime::EngineObjectOf(object);
  return engine ? CXFA_FormCalcValue::Create(FM_NewObject(engine), true) : nullptr;
}

CXFA_ScriptValue* CXFA_FormCalcRuntimeImp::NewString(const KL_WCHAR* text) {
  return CXFA_FormCalcValue::Create(FM_NewString(xfa_formcalcruntime::ViewOf(text)), true);
}

CXFA_ScriptValue* CXFA_FormCalcRuntimeImp::NewNull() {
  return CXFA_FormCalcValue::Create(FM_NewNull(), true);
}

CXFA_ScriptArray* CXFA_FormCalcRuntimeImp::NewArray() {
  return new (std::nothrow) CXFA_FormCalcArray(FM_NewArray(), true);
}

CXFA_FormCalcRuntime* XFA_CreateFormCalcRuntimeImp() {
  return new (std::nothrow) CXFA_FormCalcRuntimeImp();
}

void XFA_DestroyFormCalcRuntimeImp(CXFA_FormCalcRuntime* runtime) {
  delete static_cast<CXFA_FormCalcRuntimeImp*>(runtime);
}
