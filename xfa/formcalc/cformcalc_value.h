// The FormCalc value: an 8-byte payload and a type code in a 16-byte slot,
// so that a frame of the interpreter is an array of them.
#ifndef XFA_FORMCALC_CFORMCALC_VALUE_H_
#define XFA_FORMCALC_CFORMCALC_VALUE_H_

#include <cstdint>
#include <string>

#include "xfa/formcalc/cformcalc_string.h"

class CFormcalc_Object;

enum FM_ValueType : int32_t {
  FM_VT_UNSET = 0,
  FM_VT_NULL = 1,
  FM_VT_NUMBER = 2,
  FM_VT_BOOLEAN = 3,
  FM_VT_STRING = 4,     // owns its CFormcalc_String (null: absent text)
  FM_VT_OBJECT = 5,     // borrows the object
  FM_VT_ARRAY = 6,      // owns the list and every item
  FM_VT_REFERENCE = 7,  // borrows the target value
  FM_VT_DECIMAL = 8,    // a number shown with a fixed count of decimals (0-12)
};

// The number an unset value reads as (2^63 - 2^51, not a NaN).
constexpr double FM_UNSET_NUMBER = 9221120237041090560.0;

class CFormcalc_Value {
 public:
  CFormcalc_Value() : number_(0) {}
  ~CFormcalc_Value() { Release(); }
  CFormcalc_Value(const CFormcalc_Value&) = delete;
  CFormcalc_Value& operator=(const CFormcalc_Value&) = delete;

  FM_ValueType Type() const { return type_; }

  // Deep copy (strings and arrays copied, objects and reference targets
  // shared). Copying onto itself does nothing.
  void Assign(const CFormcalc_Value& src);
  // Deep copy that stores an object's default value instead of the object
  // and an array's first item instead of the array.
  void AssignDereferenced(const CFormcalc_Value& src);
  // The FormCalc assignment, with its reference rules. Null src: nothing.
  void Set(const CFormcalc_Value* src);
  // Takes over src's payload; src becomes unset.
  void MoveFrom(CFormcalc_Value& src);

  void SetUnset() { Release(); }
  void SetNull();
  void SetNumber(double number);
  void SetBoolean(int32_t value);
  void SetString(std::u16string_view text);
  void SetString(const CFormcalc_String& text);
  void SetObject(CFormcalc_Object* object);
  // Takes ownership of list (may be null: an array without a list).
  void SetArray(CFormcalc_ValueList* list);
  void SetReference(CFormcalc_Value* target);
  void SetDecimal(double number, int decimals);

  // Payload readers; meaningful only for the matching type.
  double Number() const { return number_; }
  int32_t Boolean() const { return boolean_; }
  CFormcalc_String* String() const { return type_ == FM_VT_STRING ? string_ : nullptr; }
  CFormcalc_Object* Object() const { return type_ == FM_VT_OBJECT ? object_ : nullptr; }
  CFormcalc_ValueList* Array() const { return type_ == FM_VT_ARRAY ? array_ : nullptr; }
  CFormcalc_Value* Target() const { return type_ == FM_VT_REFERENCE ? target_ : nullptr; }
  int Decimals() const { return decimals_; }
  // Items of an array (0 for any other value) and the item at index.
  int ArrayCount() const;
  CFormcalc_Value* ArrayItem(int index) const;
  // Appends an owned item to an array value (which gets a list if needed).
  void ArrayAppend(CFormcalc_Value* item);

  // The end of a reference chain: this value when it is no reference, null
  // when the chain ends without a target.
  const CFormcalc_Value* Dereferenced() const;
  CFormcalc_Value* Dereferenced();

  // Whether the first payload word is non-zero (a pointer type with a
  // pointer, a number with non-zero low 32 bits, a true boolean).
  bool HasPayloadWord() const;

  double ToNumber() const;
  int32_t ToBoolean() const;
  // The value as text; absent for an object without one and an empty array.
  CFormcalc_String ToStringValue() const;
  int32_t IsNull() const;
  int32_t IsNullDeep() const;
  // 0 when equal (see the value rules); never an order for unset and arrays.
  int32_t Compare(const CFormcalc_Value& other) const;

  // Releases the payload; the value becomes unset.
  void Release();

 private:
  // An object's default value (unset outside a run, null without object).
  static void DefaultValueOf(CFormcalc_Object* object, CFormcalc_Value* out);
  int32_t IsNullImp(bool deep) const;

  union {
    double number_;
    int32_t boolean_;
    CFormcalc_String* string_;
    CFormcalc_Object* object_;
    CFormcalc_ValueList* array_;
    CFormcalc_Value* target_;
  };
  FM_ValueType type_ = FM_VT_UNSET;
  int32_t decimals_ = 0;
};

static_assert(sizeof(CFormcalc_Value) == 16, "values are 16-byte frame slots");

#endif  // XFA_FORMCALC_CFORMCALC_VALUE_H_
