// Helpers of the binding runtime's tests: a host that answers the
// program's texts (with a language pack's replacements), a small runtime of
// either language whose objects carry the binding runtime's holders, and
// its runner over a real script context of an opened form.
#ifndef XFA_SCRIPT_METHODS_TESTS_XFA_BINDING_TEST_UTIL_H_
#define XFA_SCRIPT_METHODS_TESTS_XFA_BINDING_TEST_UTIL_H_

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/tests/xfa_formdoc_test_util.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/xfa_somruntime.h"

namespace xfa_binding_test {

// The engine's texts as the program's string table has them for the
// numbers native code asks; overrides stand for a language pack.
class TextHost : public xfa_formdoc_test::ConsoleAppHost {
 public:
  void LoadString(int32_t id, CKL_WideString& text) override {
    auto it = overrides.find(id);
    if (it != overrides.end()) {
      text = CKL_WideString(it->second.c_str(), static_cast<int>(it->second.size()));
      return;
    }
    const char16_t* built_in = XFA_GetBuiltInScriptErrorText(id);
    text = built_in ? CKL_WideString(built_in) : CKL_WideString();
  }
  std::map<int32_t, std::u16string> overrides;
};

struct FakeObjectRecord {
  std::u16string class_name;
  void* priv = nullptr;
};

class FakeHandle final : public CXFA_ScriptEngineObject {
 public:
  explicit FakeHandle(FakeObjectRecord* record) : record(record) {}
  void Release() override { delete this; }
  FakeObjectRecord* record;
};

class FakeArray;

class FakeValue final : public CXFA_ScriptValue {
 public:
  void Release() override { delete this; }
  int32_t GetType() override { return type; }
  void SetNumber(double value) override {
    type = XFA_SCRIPTVALUE_Number;
    const std::string digits = std::to_string(value);
    text.assign(digits.begin(), digits.end());
  }
  void SetInteger64(int64_t value) override { SetNumber(static_cast<double>(value)); }
  void SetBoolean(bool value) override {
    type = XFA_SCRIPTVALUE_Boolean;
    text = value ? u"1" : u"0";
  }
  void SetString(const KL_WCHAR* value) override {
    type = XFA_SCRIPTVALUE_String;
    text = value ? value : u"";
  }
  void SetNull() override { type = XFA_SCRIPTVALUE_Null; }
  void SetObject(CXFA_ScriptEngineObject* value) override {
    type = XFA_SCRIPTVALUE_EngineObject;
    object = value ? static_cast<FakeHandle*>(value)->record : nullptr;
  }
  void SetArray(CXFA_ScriptArray* value) override;
  void ToString(CKL_WideString& out) override {
    out = CKL_WideString(text.c_str(), static_cast<int>(text.size()));
  }
  // A text that is no number reads 0, as an engine converts it.
  double ToNumber() override {
    const std::string narrow(text.begin(), text.end());
    return std::strtod(narrow.c_str(), nullptr);
  }
  // Held at the 32-bit bounds (NaN reads 0), as an engine's conversion.
  int32_t ToInteger() override {
    const double number = ToNumber();
    if (!(number == number)) return 0;
    if (number <= -2147483648.0) return INT32_MIN;
    if (number >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(number);
  }
  CXFA_ScriptEngineObject* ToObject() override { return object ? new FakeHandle(object) : nullptr; }

  int32_t type = XFA_SCRIPTVALUE_Undefined;
  std::u16string text;
  FakeObjectRecord* object = nullptr;
  std::vector<FakeObjectRecord*> elements;  // an array's objects (null for others)
};

class FakeArray final : public CXFA_ScriptArray {
 public:
  void Release() override { delete this; }
  int32_t GetCount() override { return static_cast<int32_t>(elements.size()); }
  void SetAt(int32_t index, CXFA_ScriptValue* value) override {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= elements.size())
      elements.resize(static_cast<size_t>(index) + 1);
    elements[static_cast<size_t>(index)] = static_cast<FakeValue*>(value)->object;
  }
  std::vector<FakeObjectRecord*> elements;
};

inline void FakeValue::SetArray(CXFA_ScriptArray* value) {
  type = XFA_SCRIPTVALUE_Array;
  elements = value ? static_cast<FakeArray*>(value)->elements : std::vector<FakeObjectRecord*>();
}

// A runtime of the language whose classes are the names given; NewObject
// makes a holder and native object and binds it as a construct callback
// does. Objects live as long as the runtime.
class FakeRuntime final : public CXFA_ScriptRuntime {
 public:
  FakeRuntime(int32_t language, std::set<std::u16string> classes)
      : language_(language), classes_(std::move(classes)) {}
  ~FakeRuntime() override {
    for (auto& record : records) delete static_cast<CXFA_SOMObjectHolder*>(record->priv);
  }
  void SetOwner(CXFA_ScriptProvider*) override {}
  int32_t GetLanguage() override { return language_; }
  CXFA_ScriptContext* CreateContext() override { return nullptr; }
  void DestroyContext() override {}
  void* FindClass(const char*) override { return nullptr; }
  int32_t FindClass(const KL_WCHAR* name) override {
    int32_t id = 0;
    for (const std::u16string& known : classes_) {
      if (known == name) return id;
      ++id;
    }
    return -1;
  }
  void SetGlobalClass(void*) override {}
  CXFA_ScriptRunner* NewScriptRunner() override;
  CXFA_ScriptEngineObject* NewObject(CXFA_ScriptRunner* runner, int32_t class_id) override {
    if (class_id < 0 || class_id >= static_cast<int32_t>(classes_.size())) return nullptr;
    auto record = std::make_unique<FakeObjectRecord>();
    record->class_name = *std::next(classes_.begin(), class_id);
    auto* holder = new CXFA_SOMObjectHolder(class_id);
    holder->SetObject(new CXFA_SOMObject(holder));
    record->priv = holder;
    holder->Bind(runner);
    records.push_back(std::move(record));
    return new FakeHandle(records.back().get());
  }
  CXFA_ScriptEngineObject* NewObjectInRunner(CXFA_ScriptRunner* runner, int32_t id) override {
    return NewObject(runner, id);
  }
  void* NewObjectInRunner(CXFA_ScriptRunner*, void*) override { return nullptr; }
  void ReleaseObject(void* object) override {
    if (object) static_cast<CXFA_ScriptEngineObject*>(object)->Release();
  }
  void SetPrivate(CXFA_ScriptEngineObject* object, void* data) override {
    if (object) static_cast<FakeHandle*>(object)->record->priv = data;
  }
  void* GetPrivate(CXFA_ScriptEngineObject* object) override {
    return object ? static_cast<FakeHandle*>(object)->record->priv : nullptr;
  }
  CXFA_ScriptValue* NewValue() override { return new FakeValue(); }
  CXFA_ScriptValue* NewNull() override {
    auto* value = new FakeValue();
    value->SetNull();
    return value;
  }
  CXFA_ScriptValue* NewString(const KL_WCHAR* text) override {
    auto* value = new FakeValue();
    value->SetString(text);
    return value;
  }
  CXFA_ScriptValue* NewNumber(double number) override {
    auto* value = new FakeValue();
    value->SetNumber(number);
    return value;
  }
  CXFA_ScriptValue* NewInteger(int32_t number) override { return NewNumber(number); }
  CXFA_ScriptValue* NewObjectValue(CXFA_ScriptEngineObject* object) override {
    if (!object) return nullptr;
    auto* value = new FakeValue();
    value->SetObject(object);
    return value;
  }
  CXFA_ScriptArray* NewArray() override { return new FakeArray(); }

  std::vector<std::unique_ptr<FakeObjectRecord>> records;
  std::vector<std::u16string> ran;  // scripts its runners ran

 private:
  int32_t language_;
  std::set<std::u16string> classes_;
};

// A runner over a real script context (the provider's roots, the view).
class FakeRunner final : public CXFA_ScriptRunner {
 public:
  explicit FakeRunner(FakeRuntime* runtime)
      : runtime_(runtime), context_(new CXFA_DocScriptContext()) {}
  ~FakeRunner() override { context_->Release(); }
  void Release() override { delete this; }
  CXFA_ScriptContext* CreateContext() override { return context_; }
  CXFA_ScriptRuntime* GetRuntime() override { return runtime_; }
  void SetEventParam(CXFA_EventParam*) override {}
  bool Run(const CKL_WideString& script, CKL_WideString&, CXFA_ScriptValue*, void*) override {
    runtime_->ran.emplace_back(static_cast<const char16_t*>(script),
                               static_cast<size_t>(script.GetLength()));
    return true;
  }

 private:
  FakeRuntime* runtime_;
  CXFA_DocScriptContext* context_;
};

inline CXFA_ScriptRunner* FakeRuntime::NewScriptRunner() { return new FakeRunner(this); }

struct RunnerReleaser {
  void operator()(CXFA_ScriptRunner* runner) const { runner->Release(); }
};
using RunnerPtr = std::unique_ptr<CXFA_ScriptRunner, RunnerReleaser>;

struct ValueReleaser {
  void operator()(CXFA_ScriptValue* value) const { value->Release(); }
};
using ValuePtr = std::unique_ptr<CXFA_ScriptValue, ValueReleaser>;

// The class names every binding test's fake runtime knows.
inline std::set<std::u16string> BindingClasses() {
  return {u"XFA_SOMSubform",   u"XFA_SOMField",     u"XFA_SOMDraw",     u"XFA_SOMList",
          u"XFA_SOMDataValue", u"XFA_SOMDataGroup", u"XFA_SOMScript",   u"XFA_SOMForm",
          u"XFA_SOMXfa",       u"XFA_SOMHost",      u"XFA_SOMVariables"};
}

}  // namespace xfa_binding_test

#endif  // XFA_SCRIPT_METHODS_TESTS_XFA_BINDING_TEST_UTIL_H_
