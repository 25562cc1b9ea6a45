// The argument of every property member: a typed value and whether the
// property is being read (the member stores its result) or set (the member
// reads the assigned value).
#ifndef JS_API_CJS_PROPERTYVALUE_H_
#define JS_API_CJS_PROPERTYVALUE_H_

#include "js/api/cjs_typedvalue.h"

class CJS_PropertyValue : public CJS_TypedValue {
 public:
  CJS_PropertyValue() = default;
  explicit CJS_PropertyValue(const CJS_TypedValue& value) : CJS_TypedValue(value) {}

  bool IsSetting() const { return setting_ != 0; }
  bool IsGetting() const { return setting_ == 0; }
  void BeginSet() { setting_ = 1; }
  void BeginGet() { setting_ = 0; }

  void PutInt(int32_t number) { SetInt(number); }
  void PutBool(bool value) { SetBool(value); }
  void PutDouble(double number) { SetDouble(number); }
  void PutHolder(CJS_ObjectHolder* holder) { SetHolder(holder); }
  void PutHostObject(Dobject* object) { SetHostObject(object); }
  void PutObject(Dobject* object) { SetObject(object); }
  void PutByteString(const CKL_ByteString& text) { SetByteString(text); }
  void PutWideString(const char16_t* text) { SetWideString(CKL_WideString(text)); }
  void PutWideStringObject(const CKL_WideString& text) { SetWideString(text); }
  void PutArray(CJS_ArrayValue& array) { SetArray(array); }
  void PutDate(const CJS_DateValue& date) { SetDate(date); }

  void GetInteger(int32_t& number) const { number = ToInteger(); }
  void GetBool(bool& value) const { value = ToBool(); }
  void GetDouble(double& number) const { number = ToDouble(); }
  void GetHolder(CJS_ObjectHolder*& holder) const { holder = ToHolder(); }
  void GetHostObject(Dobject*& object) const { object = ToHostObject(); }
  void GetPlainObject(Dobject*& object) const { object = ToPlainObject(); }
  void GetByteString(CKL_ByteString& text) const { text = ToByteString(); }
  void GetWideString(CKL_WideString& text) const { text = ToWideString(); }
  bool GetArray(CJS_ArrayValue& array) const { return ConvertToArray(array); }
  bool GetDate(CJS_DateValue& date) const { return ConvertToDate(date); }

 private:
  int32_t setting_ = 0;
};

#endif  // JS_API_CJS_PROPERTYVALUE_H_
