// The handles the XFA side holds on values, objects and arrays of the
// script engine. They live on the engine's collected heap; a handle keeps
// what it holds reachable (a root of the collector) while it lives, since
// the XFA side keeps handles in its own heap memory, which the collector
// does not scan. Releasing a handle frees only the handle.
//
// UI thread only, after the engine was started there.
#ifndef FORMS_CXFA_JSSCRIPTVALUE_H_
#define FORMS_CXFA_JSSCRIPTVALUE_H_

#include <cstdint>

#include "xfa/model/script/cxfa_scriptruntime.h"

class Dobject;
struct JSValue;

// One engine value; empty (null) until the first write.
class CXFA_JSScriptValue final : public CXFA_ScriptValue {
 public:
  // The value is borrowed from the engine (null: an empty handle).
  explicit CXFA_JSScriptValue(JSValue* value);
  // Owned by the caller (Release): a handle on the value; null when out of
  // memory.
  static CXFA_JSScriptValue* Wrap(JSValue* value);
  CXFA_JSScriptValue(const CXFA_JSScriptValue&) = delete;
  CXFA_JSScriptValue& operator=(const CXFA_JSScriptValue&) = delete;

  void Release() override { delete this; }
  // The value type code of the engine value (1 string ... 8 undefined); 0
  // for anything else and for an empty handle.
  int32_t GetType() override;
  void SetBoolean(bool value) override;
  void SetNumber(double value) override;
  void SetInteger64(int64_t value) override;
  void SetInteger(int32_t value) override;
  void SetUnsigned(uint32_t value) override;
  void SetUInt16(uint16_t value) override;
  void SetObject(CXFA_ScriptEngineObject* object) override;
  void SetString(const KL_WCHAR* text) override;
  void SetArray(CXFA_ScriptArray* array) override;
  void SetNull() override;
  bool ToBoolean() override;
  double ToNumber() override;
  int64_t ToInteger64() override;
  int32_t ToInteger() override;
  uint32_t ToUnsigned() override;
  uint16_t ToUInt16() override;
  void ToString(CKL_WideString& text) override;
  CXFA_ScriptEngineObject* ToObject() override;
  CXFA_ScriptArray* ToArray() override;

  // Borrowed: the engine value, null while empty (a value made by NewValue
  // holds nothing until its first write and reads as empty).
  JSValue* GetEngineValue() const { return value_; }
  // The engine value, made (undefined) when the handle is empty; null when
  // the engine heap is exhausted.
  JSValue* EnsureEngineValue();
  // Copies the other engine value into this handle's own.
  void Assign(JSValue* source);

 private:
  ~CXFA_JSScriptValue() override;
  void Hold(JSValue* value);

  JSValue* value_ = nullptr;
};

// One engine object: either an object handle, or an engine value holding
// an object (the form engine callbacks hand objects over in), from which
// the object is taken when needed.
class CXFA_JSScriptObject final : public CXFA_ScriptEngineObject {
 public:
  explicit CXFA_JSScriptObject(Dobject* object);
  explicit CXFA_JSScriptObject(JSValue* value);
  // Owned by the caller (Release); null for a null object or out of memory.
  static CXFA_JSScriptObject* Wrap(Dobject* object);
  CXFA_JSScriptObject(const CXFA_JSScriptObject&) = delete;
  CXFA_JSScriptObject& operator=(const CXFA_JSScriptObject&) = delete;

  void Release() override { delete this; }
  // The typeof text and the engine class name; empty without an object.
  void GetTypeName(CKL_WideString& name) override;
  void GetClassName(CKL_WideString& name) override;
  // Owned by the caller (Release); null when the object has no such
  // ordinary property.
  CXFA_ScriptValue* GetProperty(const KL_WCHAR* name) override;
  // Stores the value as an ordinary property; always answers null.
  CXFA_ScriptValue* SetProperty(const KL_WCHAR* name, CXFA_ScriptValue* value) override;

  // Borrowed: the engine object, null when there is none.
  Dobject* GetEngineObject();

 private:
  ~CXFA_JSScriptObject() override;

  Dobject* object_ = nullptr;
  JSValue* value_ = nullptr;
};

// One engine Array object.
class CXFA_JSScriptArray final : public CXFA_ScriptArray {
 public:
  explicit CXFA_JSScriptArray(Dobject* array);
  // Owned by the caller (Release); null for a null array or out of memory.
  static CXFA_JSScriptArray* Wrap(Dobject* array);
  CXFA_JSScriptArray(const CXFA_JSScriptArray&) = delete;
  CXFA_JSScriptArray& operator=(const CXFA_JSScriptArray&) = delete;

  void Release() override { delete this; }
  int32_t GetCount() override;
  int32_t GetLength() { return GetCount(); }
  // Owned by the caller (Release).
  CXFA_ScriptValue* GetAt(int32_t index) override;
  // Stores the value with its type code; an empty value stores nothing.
  void SetAt(int32_t index, CXFA_ScriptValue* value) override;

  Dobject* GetEngineArray() const { return array_; }

 private:
  ~CXFA_JSScriptArray() override;

  Dobject* array_;
};

// The engine object behind a handle of this binding; null for null, for a
// handle of another runtime and for a handle without object.
Dobject* XFAJS_EngineObjectOf(CXFA_ScriptEngineObject* object);
// The engine value behind a value handle of this binding; null for null,
// for a handle of another runtime and for a value that holds nothing yet.
JSValue* XFAJS_EngineValueOf(CXFA_ScriptValue* value);

#endif  // FORMS_CXFA_JSSCRIPTVALUE_H_
