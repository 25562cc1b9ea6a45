// FormCalc engine values, engine objects and value lists as native code
// sees them (the handle classes of the script runtime interface).
#ifndef XFA_SCRIPT_CXFA_FORMCALCVALUE_H_
#define XFA_SCRIPT_CXFA_FORMCALCVALUE_H_

#include "xfa/model/script/cxfa_scriptruntime.h"

class CFormcalc_Object;
class CFormcalc_Value;
class CFormcalc_ValueList;

// One engine value, owned or borrowed (a callback's argument, result or
// error slot). A wrapper without engine value answers 0, false or an empty
// text and ignores writes.
class CXFA_FormCalcValue final : public CXFA_ScriptValue {
 public:
  // Null for a null engine value. Owned by the caller (Release).
  static CXFA_FormCalcValue* Create(CFormcalc_Value* value, bool owns);

  void Release() override;
  int32_t GetType() override;
  void SetBoolean(bool value) override;
  void SetNumber(double value) override;
  void SetInteger64(int64_t value) override { SetNumber(static_cast<double>(value)); }
  void SetInteger(int32_t value) override { SetNumber(value); }
  void SetUnsigned(uint32_t value) override { SetNumber(value); }
  void SetUInt16(uint16_t value) override { SetNumber(value); }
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

  // Borrowed: the engine value.
  CFormcalc_Value* GetEngineValue() const { return value_; }

 private:
  CXFA_FormCalcValue(CFormcalc_Value* value, bool owns) : value_(value), owns_(owns) {}
  ~CXFA_FormCalcValue() override;
  void CopyIn(const CFormcalc_Value& temporary);

  CFormcalc_Value* value_;
  bool owns_;
};

// A handle on one engine object; it never owns the object.
class CXFA_FormCalcEngineObject final : public CXFA_ScriptEngineObject {
 public:
  explicit CXFA_FormCalcEngineObject(CFormcalc_Object* object) : object_(object) {}

  void Release() override { delete this; }
  void GetClassName(CKL_WideString& name) override;
  void GetTypeName(CKL_WideString& name) override;
  CXFA_ScriptValue* GetProperty(const KL_WCHAR* name) override;
  CXFA_ScriptValue* SetProperty(const KL_WCHAR* name, CXFA_ScriptValue* value) override;

  // Borrowed: the engine object, or null.
  CFormcalc_Object* GetEngineObject() const { return object_; }

 private:
  ~CXFA_FormCalcEngineObject() override = default;

  CFormcalc_Object* object_;
  int32_t flag_ = 0;
};

// A handle on one engine value list; an owning array owns the list and
// every value in it.
class CXFA_FormCalcArray final : public CXFA_ScriptArray {
 public:
  CXFA_FormCalcArray(CFormcalc_ValueList* list, bool owns) : list_(list), owns_(owns) {}

  void Release() override;
  int32_t GetCount() override;
  // Owned by the caller (Release): a borrowed wrapper of the element.
  CXFA_ScriptValue* GetAt(int32_t index) override;
  // Pads the list with null entries up to index, then appends a copy.
  void SetAt(int32_t index, CXFA_ScriptValue* value) override;

  CFormcalc_ValueList* GetList() const { return list_; }

 private:
  ~CXFA_FormCalcArray() override;

  CFormcalc_ValueList* list_;
  bool owns_;
};

#endif  // XFA_SCRIPT_CXFA_FORMCALCVALUE_H_
