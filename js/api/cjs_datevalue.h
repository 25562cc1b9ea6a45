// An engine date (a date primitive or a Date object) seen from the script
// classes. The value stays with the collector.
#ifndef JS_API_CJS_DATEVALUE_H_
#define JS_API_CJS_DATEVALUE_H_

#include <cstdint>

#include "base/ckl_widestring.h"

struct JSValue;

class CJS_DateValue {
 public:
  CJS_DateValue() = default;
  // A new engine date of the time value (milliseconds since 1970 UTC).
  explicit CJS_DateValue(double time);
  virtual ~CJS_DateValue() = default;

  void Attach(JSValue* value) { value_ = value; }
  JSValue* GetValue() const { return value_; }
  // A value is present and its time is not NaN.
  bool IsValid() const;
  // 0 without a value.
  double GetTime() const;
  // Local-time components; 0 for an invalid date.
  int32_t GetYear() const;
  int32_t GetMonth() const;
  int32_t GetDay() const;
  int32_t GetHours() const;
  int32_t GetMinutes() const;
  int32_t GetSeconds() const;
  CKL_WideString ToWideString() const;

 private:
  JSValue* value_ = nullptr;
};

#endif  // JS_API_CJS_DATEVALUE_H_
