// The values that script members exchange with the engine: one engine value
// with its type code. The records own no engine memory: the values live on
// the collected heap, and a typed value is valid for the native call that
// received or made it.
#ifndef JS_API_CJS_TYPEDVALUE_H_
#define JS_API_CJS_TYPEDVALUE_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class Dobject;
struct JSValue;
class CJS_ArrayValue;
class CJS_DateValue;
class CJS_ObjectHolder;
class CJS_PropertyValue;

// Type codes of engine values.
enum JSApi_ValueType : int32_t {
  kJSApiTypeNone = 0,
  kJSApiTypeString = 1,
  kJSApiTypeNumber = 2,
  kJSApiTypeBoolean = 3,
  kJSApiTypeDate = 4,
  kJSApiTypeObject = 5,
  kJSApiTypeHostObject = 6,
  kJSApiTypeNull = 7,
  kJSApiTypeUndefined = 8,
};

// The type code of an engine value (0 for null or an unknown type name).
// Never fails.
int32_t JSApi_GetValueType(JSValue* value);
// The same, for the form script binding.
int32_t JSApi_GetValueTypeEntry(JSValue* value);

class CJS_TypedValue {
 public:
  CJS_TypedValue() = default;

  // Binds to an existing engine value (typically a callback's result slot):
  // the setters then write straight into it.
  static CJS_TypedValue Wrap(JSValue* value, int32_t code);
  void Attach(JSValue* value, int32_t code);

  static CJS_TypedValue FromInt(int32_t number);
  static CJS_TypedValue FromBool(bool value);
  static CJS_TypedValue FromFloat(float number);
  static CJS_TypedValue FromDouble(double number);
  static CJS_TypedValue FromHostObject(Dobject* object);
  static CJS_TypedValue FromObject(Dobject* object);
  static CJS_TypedValue FromHolder(CJS_ObjectHolder* holder);
  static CJS_TypedValue FromWideString(const CKL_WideString& text);
  static CJS_TypedValue FromByteString(const CKL_ByteString& text);
  static CJS_TypedValue FromArray(CJS_ArrayValue& array);
  void AssignFromProperty(const CJS_PropertyValue& property);

  JSValue* GetValue() const { return value_; }
  int32_t GetType() const { return type_; }

  // Reads; an empty value gives 0, false, "" or null.
  int32_t ToInteger() const;
  bool ToBool() const;
  double ToDouble() const;
  double ToNumber() const { return ToDouble(); }
  CKL_WideString ToWideString() const;
  CKL_WideString ToString() const { return ToWideString(); }
  // The text in the system code page.
  CKL_ByteString ToByteString() const;
  Dobject* ToHostObject() const;
  CJS_ObjectHolder* ToHolder() const;
  Dobject* ToPlainObject() const;
  Dobject* ToArrayObject() const;

  bool IsArrayObject() const;
  bool IsDateObject() const;

  // False unless the value is an Array.
  bool ConvertToArray(CJS_ArrayValue& array) const;
  // A date primitive becomes a new engine date, a Date object is attached;
  // false for anything else.
  bool ConvertToDate(CJS_DateValue& date) const;

  // Setters overwrite the existing engine value in place, or make one. They
  // do nothing when the engine heap is exhausted.
  void SetInt(int32_t number);
  void SetDouble(double number);
  void SetFloat(float number);
  void SetBool(bool value);
  void SetWideString(const CKL_WideString& text);
  void SetByteString(const CKL_ByteString& text);
  void SetObject(Dobject* object);
  void SetHostObject(Dobject* object);
  // A null holder changes nothing.
  void SetHolder(CJS_ObjectHolder* holder);
  void SetNull();
  void SetArray(CJS_ArrayValue& array);
  void SetDate(const CJS_DateValue& date);

  // Copies the other's value into an engine value of this record's own, so
  // later writes to either side do not reach the other.
  void Assign(const CJS_TypedValue& other);

 protected:
  bool IsObjectOfClass(const char16_t* class_name) const;

  JSValue* value_ = nullptr;
  int32_t type_ = kJSApiTypeNone;
};

// The typed value a property setter or a method receives: a String object
// arrives as its string (code 1); a value of unknown type is empty.
CJS_TypedValue JSApi_TypedValueFromEngine(JSValue* value);

#endif  // JS_API_CJS_TYPEDVALUE_H_
