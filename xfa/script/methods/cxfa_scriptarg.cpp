#include "xfa/script/methods/cxfa_scriptarg.h"

#include <new>

CXFA_ScriptArg::CXFA_ScriptArg(const CXFA_ScriptArg& other) {
  if (other.value_) {
    runtime_ = other.runtime_;
    value_ = other.value_;
    created_ = other.created_;
  }
}

CXFA_ScriptArg& CXFA_ScriptArg::operator=(const CXFA_ScriptArg& other) {
  if (this != &other && other.value_) {
    runtime_ = other.runtime_;
    value_ = other.value_;
    created_ = other.created_;
  }
  return *this;
}

void CXFA_ScriptArg::CopyFrom(CXFA_ScriptRuntime* runtime, const CXFA_ScriptArg& other) {
  if (this == &other) return;
  runtime_ = runtime;
  value_ = nullptr;
  created_.reset();
  *this = other;
}

void CXFA_ScriptArg::SetValue(CXFA_ScriptValue* value) {
  if (!value) return;
  value_ = value;
  created_.reset();
}

void CXFA_ScriptArg::Keep(CXFA_ScriptValue* created) {
  if (!created) return;
  created_.reset(created, [](CXFA_ScriptValue* value) { value->Release(); });
  value_ = created;
}

int32_t CXFA_ScriptArg::GetType() const {
  return value_ ? value_->GetType() : XFA_SCRIPTVALUE_Undefined;
}

int32_t CXFA_ScriptArg::ToInteger() const { return value_ ? value_->ToInteger() : 0; }

bool CXFA_ScriptArg::ToBoolean() const { return value_ && value_->ToBoolean(); }

double CXFA_ScriptArg::ToNumber() const { return value_ ? value_->ToNumber() : 0; }

CKL_WideString CXFA_ScriptArg::ToString() const {
  CKL_WideString text;
  if (value_) value_->ToString(text);
  return text;
}

CXFA_ScriptEngineObject* CXFA_ScriptArg::ToObject() const {
  return value_ ? value_->ToObject() : nullptr;
}

CXFA_SOMObjectHolder* CXFA_ScriptArg::ToNativeObject() const {
  if (!value_ || !runtime_) return nullptr;
  CXFA_ScriptEngineObject* object = value_->ToObject();
  if (!object) return nullptr;
  void* holder = runtime_->GetPrivate(object);
  object->Release();
  return static_cast<CXFA_SOMObjectHolder*>(holder);
}

CXFA_ScriptArray* CXFA_ScriptArg::ToArray() const { return value_ ? value_->ToArray() : nullptr; }

void CXFA_ScriptArg::SetInteger(int32_t value) {
  if (value_)
    value_->SetInteger64(static_cast<int64_t>(value));
  else if (runtime_)
    Keep(runtime_->NewInteger(value));
}

void CXFA_ScriptArg::SetNull() {
  if (value_)
    value_->SetNull();
  else if (runtime_)
    Keep(runtime_->NewNull());
}

void CXFA_ScriptArg::SetBoolean(bool value) {
  if (value_)
    value_->SetBoolean(value);
  else if (runtime_)
    Keep(runtime_->NewBoolean(value));
}

void CXFA_ScriptArg::SetNumber(double value) {
  if (value_)
    value_->SetNumber(value);
  else if (runtime_)
    Keep(runtime_->NewNumber(value));
}

void CXFA_ScriptArg::SetFloat(float value) {
  if (value_)
    value_->SetNumber(static_cast<double>(value));
  else if (runtime_)
    Keep(runtime_->NewFloat(value));
}

void CXFA_ScriptArg::SetStringZ(const KL_WCHAR* text) {
  if (value_)
    value_->SetString(text ? text : u"");
  else if (runtime_)
    Keep(runtime_->NewString(text ? text : u""));
}

void CXFA_ScriptArg::SetStringValue(const CKL_WideString& text) {
  const KL_WCHAR* chars = text.IsEmpty() ? u"" : static_cast<const KL_WCHAR*>(text);
  SetStringZ(chars);
}

void CXFA_ScriptArg::SetObject(CXFA_ScriptEngineObject* object) {
  if (value_)
    value_->SetObject(object);
  else if (runtime_)
    Keep(runtime_->NewObjectValue(object));
}

void CXFA_ScriptArg::SetArray(CXFA_ScriptArray* array) {
  if (value_) {
    if (array) value_->SetArray(array);
    return;
  }
  if (!runtime_) return;
  Keep(runtime_->NewValue());
  if (value_ && array) value_->SetArray(array);
}

CXFA_ScriptArg* XFA_ConstructScriptArg(void* storage, CXFA_ScriptRuntime* runtime,
                                       CXFA_ScriptValue* value) {
  return storage ? new (storage) CXFA_ScriptArg(runtime, value) : nullptr;
}

CXFA_ScriptArgList::CXFA_ScriptArgList(CXFA_ScriptRuntime* runtime, int argc,
                                       CXFA_ScriptValue* const* argv) {
  if (argc <= 0 || !argv) return;
  args_.reserve(static_cast<size_t>(argc));
  for (int i = 0; i < argc; ++i) args_.emplace_back(runtime, argv[i]);
}

CXFA_ScriptArg CXFA_ScriptArgList::GetAt(int32_t index) const {
  if (index < 0 || index >= Count()) return CXFA_ScriptArg();
  return args_[static_cast<size_t>(index)];
}
