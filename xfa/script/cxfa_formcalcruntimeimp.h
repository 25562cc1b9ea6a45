// The FormCalc runtime of a form document: the script runtime interface
// over the FormCalc engine. Every class is defined in the engine with this
// runtime's own callbacks (trampolines), which find the binding's native
// callbacks in the class's record and translate between the engine's
// answers (0 for success) and the bindings' (non-zero for success).
#ifndef XFA_SCRIPT_CXFA_FORMCALCRUNTIMEIMP_H_
#define XFA_SCRIPT_CXFA_FORMCALCRUNTIMEIMP_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/model/script/cxfa_scriptservices.h"

class CXFA_FormCalcRuntimeImp;

// Identifies a runtime's context inside the engine (by its address); the
// engine hands the runtime to destroy callbacks as the owner handle.
class CXFA_FormCalcContextKey final : public CFormcalc_RuntimeKey {
 public:
  explicit CXFA_FormCalcContextKey(CXFA_FormCalcRuntimeImp* runtime) : runtime_(runtime) {}
  CXFA_FormCalcRuntimeImp* GetRuntime() const { return runtime_; }
  void* GetOwnerHandle() override;

 private:
  CXFA_FormCalcRuntimeImp* runtime_;
};

// The native callbacks of one class. Members are keyed by their whole name,
// so two names never share a callback. A record built for a static class
// is shared read-only by every runtime.
struct XFA_FormCalcClassRecord {
  XFA_ScriptConstructCallback construct = nullptr;
  XFA_ScriptDestroyCallback destroy = nullptr;
  std::map<std::u16string, XFA_ScriptMethodCallback, std::less<>> methods;
  std::map<std::u16string, XFA_ScriptPropertyCallback, std::less<>> getters;
  std::map<std::u16string, XFA_ScriptPropertyCallback, std::less<>> setters;
  XFA_ScriptHasPropertyCallback hasProperty = nullptr;
  XFA_ScriptDynamicCallback dynamicGet = nullptr;
  XFA_ScriptDynamicCallback dynamicPut = nullptr;
};

class CXFA_FormCalcRuntimeImp final : public CXFA_FormCalcRuntime {
 public:
  // Every run of the context stops after this long, as the reader's
  // JavaScript runs do.
  static constexpr uint32_t kRunBudgetMilliseconds = 30000;

  CXFA_FormCalcRuntimeImp();
  CXFA_FormCalcRuntimeImp(const CXFA_FormCalcRuntimeImp&) = delete;
  CXFA_FormCalcRuntimeImp& operator=(const CXFA_FormCalcRuntimeImp&) = delete;
  ~CXFA_FormCalcRuntimeImp() override;

  void SetOwner(CXFA_ScriptProvider* provider) override { owner = provider; }
  CXFA_ScriptProvider* GetOwner() override { return owner; }
  int32_t GetLanguage() override { return XFA_SCRIPTLANG_FormCalc; }
  // The engine context, then the owner's registration; the answer of that
  // (or of the engine without owner) is kept for GetCreateAnswer. Runs own
  // their contexts, so there is none to hand out: null.
  CXFA_ScriptContext* CreateContext() override;
  int32_t GetCreateAnswer() const { return create_answer_; }
  void DestroyContext() override;
  int32_t DefineClass(const KL_WCHAR* name, int32_t global_flag,
                      XFA_ScriptConstructCallback construct, XFA_ScriptDestroyCallback destroy,
                      void* extra) override;
  // Builds the class once per process (in a runtime of its own) and adds
  // the shared definition; extra is not used, as in DefineClass.
  int32_t DefineStaticClass(const void* identity, int32_t global_flag, void* extra,
                            XFA_ScriptClassDefinition define) override;
  int32_t DefineClassConstant(int32_t, const KL_WCHAR*, CXFA_ScriptValue*) override { return 0; }
  int32_t DefineProperty(int32_t class_id, const KL_WCHAR* name, XFA_ScriptPropertyCallback getter,
                         XFA_ScriptPropertyCallback setter) override;
  int32_t SetDynamicHandlers(int32_t class_id, XFA_ScriptHasPropertyCallback has,
                             XFA_ScriptDynamicCallback get, XFA_ScriptDynamicCallback put,
                             XFA_ScriptDynamicCallCallback call) override;
  int32_t DefineMethod(int32_t class_id, const KL_WCHAR* name, XFA_ScriptMethodCallback method,
                       int32_t max_arguments) override;
  int32_t DefineGlobalConstant(const KL_WCHAR*, CXFA_ScriptValue*) override { return 0; }
  int32_t DefineGlobalFunction(const KL_WCHAR*, XFA_ScriptMethodCallback, int32_t) override {
    return 0;
  }
  int32_t FindClass(const KL_WCHAR* name) override;
  // The document layer's form: a class handle that is the id plus one
  // (null for none).
  void* FindClass(const char* name) override;
  int32_t SetContextClass(int32_t class_id) override;
  int32_t SetGlobalClass(int32_t class_id) override;
  void SetGlobalClass(void* script_class) override;
  void* GetContextKey() override { return contextKey.get(); }
  void CollectGarbage() override {}
  CXFA_ScriptRunner* NewScriptRunner() override;
  CXFA_ScriptEngineObject* NewObject(CXFA_ScriptRunner* runner, int32_t class_id) override;
  CXFA_ScriptEngineObject* NewObjectInRunner(CXFA_ScriptRunner* runner, int32_t class_id) override;
  void* NewObjectInRunner(CXFA_ScriptRunner* runner, void* script_class) override;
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
  CXFA_ScriptValue* NewFloat(float value) override { return NewNumber(value); }
  CXFA_ScriptValue* NewInteger(int32_t value) override { return NewNumber(value); }
  CXFA_ScriptValue* NewBoolean(bool value) override;
  CXFA_ScriptValue* NewObjectValue(CXFA_ScriptEngineObject* object) override;
  CXFA_ScriptValue* NewString(const KL_WCHAR* text) override;
  CXFA_ScriptValue* NewNull() override;
  CXFA_ScriptArray* NewArray() override;
  void Release() override { delete this; }

  // Borrowed: the record of the class, null when nothing was stored for it.
  const XFA_FormCalcClassRecord* FindRecord(int32_t class_id) const;
  // The comparison set on an object of the class, null when none was.
  XFA_ScriptCompareCallback FindCompare(int32_t class_id) const;
  CFormcalc_RuntimeKey* Key() const { return contextKey.get(); }

 private:
  // A record shared with other runtimes is copied before it changes; the
  // comparison is this runtime's own.
  struct RecordSlot {
    std::shared_ptr<const XFA_FormCalcClassRecord> record;
    XFA_FormCalcClassRecord* own = nullptr;
    XFA_ScriptCompareCallback compare = nullptr;
  };
  RecordSlot* SlotFor(int32_t class_id);
  XFA_FormCalcClassRecord* RecordFor(int32_t class_id);

  CXFA_ScriptProvider* owner = nullptr;
  std::unique_ptr<CXFA_FormCalcContextKey> contextKey;
  // By class id.
  std::vector<RecordSlot> classRecords;
  int32_t create_answer_ = 0;
};

// Allocate and construct (owned by the caller), and destroy.
CXFA_FormCalcRuntime* XFA_CreateFormCalcRuntimeImp();
void XFA_DestroyFormCalcRuntimeImp(CXFA_FormCalcRuntime* runtime);

#endif  // XFA_SCRIPT_CXFA_FORMCALCRUNTIMEIMP_H_
