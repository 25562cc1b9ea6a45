// The arguments of native accessors and methods: one engine value over the
// runtime that made it (CXFA_ScriptArg), the value slot of a property
// accessor with its direction (CXFA_ScriptPropertyArg), and the argument
// list of a method call (CXFA_ScriptArgList).
#ifndef XFA_SCRIPT_METHODS_CXFA_SCRIPTARG_H_
#define XFA_SCRIPT_METHODS_CXFA_SCRIPTARG_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "xfa/model/script/cxfa_scriptruntime.h"

class CXFA_SOMObjectHolder;

// One engine value. The engine's own values are borrowed; a value a writer
// had to create (there was none) is kept alive by every copy of the
// argument that shares it. Readers answer a neutral value without a value;
// writers write into the value, or create one through the runtime (nothing
// without a runtime).
class CXFA_ScriptArg {
 public:
  CXFA_ScriptArg() = default;
  explicit CXFA_ScriptArg(CXFA_ScriptRuntime* runtime) : runtime_(runtime) {}
  // A null value is allowed.
  CXFA_ScriptArg(CXFA_ScriptRuntime* runtime, CXFA_ScriptValue* value)
      : runtime_(runtime), value_(value) {}
  // Takes runtime and value only when the other has a value.
  CXFA_ScriptArg(const CXFA_ScriptArg& other);
  // Copies runtime and value only when the other has a value, else keeps
  // this one unchanged.
  CXFA_ScriptArg& operator=(const CXFA_ScriptArg& other);
  ~CXFA_ScriptArg() = default;

  // The runtime given and a null value, then the other's runtime and value
  // when it has a value.
  void CopyFrom(CXFA_ScriptRuntime* runtime, const CXFA_ScriptArg& other);
  // Replaces the value only with a non-null one (borrowed).
  void SetValue(CXFA_ScriptValue* value);

  CXFA_ScriptRuntime* GetRuntime() const { return runtime_; }
  // Borrowed; may be null.
  CXFA_ScriptValue* GetValue() const { return value_; }
  bool HasValue() const { return value_ != nullptr; }

  // The value's type code; XFA_SCRIPTVALUE_Undefined without a value.
  int32_t GetType() const;
  int32_t ToInteger() const;
  bool ToBoolean() const;
  double ToNumber() const;
  CKL_WideString ToString() const;
  // Owned by the caller (Release); null without a value.
  CXFA_ScriptEngineObject* ToObject() const;
  // Borrowed: the holder the runtime keeps for the engine object; null.
  CXFA_SOMObjectHolder* ToNativeObject() const;
  // Owned by the caller (Release); null without a value.
  CXFA_ScriptArray* ToArray() const;

  void SetInteger(int32_t value);
  void SetNull();
  void SetBoolean(bool value);
  void SetNumber(double value);
  void SetFloat(float value);
  void SetStringZ(const KL_WCHAR* text);
  void SetStringValue(const CKL_WideString& text);
  // The object (borrowed) becomes the value.
  void SetObject(CXFA_ScriptEngineObject* object);
  // Nothing for a null array with a value; the array is borrowed.
  void SetArray(CXFA_ScriptArray* array);

 private:
  // Keeps a value the runtime made (owned by the caller) as this
  // argument's value.
  void Keep(CXFA_ScriptValue* created);

  CXFA_ScriptRuntime* runtime_ = nullptr;
  CXFA_ScriptValue* value_ = nullptr;
  std::shared_ptr<CXFA_ScriptValue> created_;
};

// Constructs an argument in caller storage (suitably aligned, at least
// sizeof(CXFA_ScriptArg)) and returns it; the caller destroys it.
CXFA_ScriptArg* XFA_ConstructScriptArg(void* storage, CXFA_ScriptRuntime* runtime,
                                       CXFA_ScriptValue* value);

// The value slot of a property accessor: getting (the accessor stores the
// current value) or setting (the accessor reads the new value).
class CXFA_ScriptPropertyArg {
 public:
  explicit CXFA_ScriptPropertyArg(CXFA_ScriptRuntime* runtime) : arg_(runtime) {}
  CXFA_ScriptPropertyArg(CXFA_ScriptRuntime* runtime, const CXFA_ScriptArg& arg) : arg_(arg) {
    if (!arg.HasValue()) arg_ = CXFA_ScriptArg(runtime);
  }

  void MarkSetting() { setting_ = 1; }
  void MarkGetting() { setting_ = 0; }
  bool IsSetting() const { return setting_ != 0; }
  bool IsGetting() const { return setting_ == 0; }
  CXFA_ScriptArg& Arg() { return arg_; }
  const CXFA_ScriptArg& Arg() const { return arg_; }

  void SetInteger(int32_t value) { arg_.SetInteger(value); }
  void SetNull() { arg_.SetNull(); }
  void SetBoolean(bool value) { arg_.SetBoolean(value); }
  void SetNumber(double value) { arg_.SetNumber(value); }
  void SetObject(CXFA_ScriptEngineObject* object) { arg_.SetObject(object); }
  void SetStringZ(const KL_WCHAR* text) { arg_.SetStringZ(text); }
  void SetArray(CXFA_ScriptArray* array) { arg_.SetArray(array); }
  void SetString(const CKL_WideString& text) { arg_.SetStringValue(text); }
  double ToNumber() const { return arg_.ToNumber(); }

  int32_t GetInteger(int32_t& out) const { return out = arg_.ToInteger(); }
  bool GetBoolean(bool& out) const { return out = arg_.ToBoolean(); }
  double GetNumber(double& out) const { return out = arg_.ToNumber(); }
  // Owned by the caller (Release).
  CXFA_ScriptEngineObject* GetObject(CXFA_ScriptEngineObject*& out) const {
    return out = arg_.ToObject();
  }
  CXFA_SOMObjectHolder* GetNativeObject(CXFA_SOMObjectHolder*& out) const {
    return out = arg_.ToNativeObject();
  }
  // Owned by the caller (Release).
  CXFA_ScriptArray* GetArray(CXFA_ScriptArray*& out) const { return out = arg_.ToArray(); }
  const CKL_WideString& GetString(CKL_WideString& out) const { return out = arg_.ToString(); }

 private:
  CXFA_ScriptArg arg_;
  int32_t setting_ = 0;
};

// A method's arguments in order.
class CXFA_ScriptArgList {
 public:
  CXFA_ScriptArgList() = default;
  // One argument per engine value (borrowed) over the runtime.
  CXFA_ScriptArgList(CXFA_ScriptRuntime* runtime, int argc, CXFA_ScriptValue* const* argv);

  void Add(const CXFA_ScriptArg& arg) { args_.push_back(arg); }
  int32_t Count() const { return static_cast<int32_t>(args_.size()); }
  // A copy of the argument; an argument with no runtime and no value
  // outside the list.
  CXFA_ScriptArg GetAt(int32_t index) const;

 private:
  std::vector<CXFA_ScriptArg> args_;
};

#endif  // XFA_SCRIPT_METHODS_CXFA_SCRIPTARG_H_
