#include "js/engine/js_number.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/kl_number.h"
#include "js/engine/js_error.h"
#include "js/engine/js_function.h"
#include "js/engine/js_nativefunction.h"
#include "js/engine/js_string.h"
#include "js/engine/js_textroutines.h"
#include "js/engine/js_threadcontext.h"

const double g_JSNaN = std::numeric_limits<double>::quiet_NaN();
const double g_JSInfinity = std::numeric_limits<double>::infinity();

namespace js_number {

constexpr uint32_t kNumberFixed = kJSReadOnly | kJSDontEnum | kJSDontDelete;

const char16_t* ClassText(Dobject* object) {
  JSString* name = object ? object->ClassName() : nullptr;
  return name ? name->units : u"Object";
}

// The checked methods refuse any this object of another class.
JSValue* CheckClass(Dobject* this_object, JSNameId class_name, int message, const char16_t* owner,
                    const char16_t* method, JSValue* result) {
  if (this_object && this_object->HasClassName(JSName(class_name))) return nullptr;
  *result = g_JSUndefined;
  return JSCreateError(nullptr, message, owner, method, ClassText(this_object));
}

double ThisNumber(Dobject* this_object) {
  return this_object ? this_object->InternalValue().ToNumber() : g_JSNaN;
}

JSValue* TextResult(JSValue* result, const char* text, size_t length) {
  char16_t wide[kJSNumberFormatMax + 1];
  for (size_t i = 0; i < length; ++i) wide[i] = static_cast<unsigned char>(text[i]);
  JSString* made = JSString::FromText(wide, length);
  if (!made) return JSCreateRangeError(nullptr, 99);
  *result = JSValue::String(made);
  return nullptr;
}

JSValue* RangeFailure(JSValue* result, const char16_t* method, const char16_t* what) {
  *result = g_JSUndefined;
  return JSCreateRangeError(nullptr, 55, method, what);
}

// -- Number ----------------------------------------------------------------

JSValue* NumberToString(NativeFunction*, JSCallContext*, Dobject* this_object, JSValue* result,
                        JSValue* arguments, uint32_t count) {
  if (JSValue* e =
          CheckClass(this_object, kJSN_Number, 48, u"Number.prototype", u"toString()", result))
    return e;
  JSValue number = JSValue::Number(ThisNumber(this_object));
  const JSValue& radix_value = JSNative_Argument(arguments, count, 0);
  JSString* text = nullptr;
  if (!radix_value.IsUndefined()) {
    double radix = radix_value.ToNumber();
    if (radix >= 2 && radix <= 36 && radix == std::trunc(radix) && radix != 10)
      text = number.ToStringRadix(static_cast<int>(radix));
  }
  if (!text) text = number.ToString();
  if (!text) return JSCreateRangeError(nullptr, 99);
  *result = JSValue::String(text);
  return nullptr;
}

JSValue* NumberToLocaleString(NativeFunction*, JSCallContext*, Dobject* this_object,
                              JSValue* result, JSValue*, uint32_t) {
  if (JSValue* e = CheckClass(this_object, kJSN_Number, 48, u"Number.prototype",
                              u"toLocaleString()", result))
    return e;
  JSString* text = JSValue::Number(ThisNumber(this_object)).ToLocaleString();
  if (!text) return JSCreateRangeError(nullptr, 99);
  *result = JSValue::String(text);
  return nullptr;
}

JSValue* NumberValueOf(NativeFunction*, JSCallContext*, Dobject* this_object, JSValue* result,
                       JSValue*, uint32_t) {
  if (JSValue* e =
          CheckClass(this_object, kJSN_Number, 48, u"Number.prototype", u"valueOf()", result))
    return e;
  *result = JSValue::Number(ThisNumber(this_object));
  return nullptr;
}

JSValue* ToFixed(NativeFunction*, JSCallContext*, Dobject* this_object, JSValue* result,
                 JSValue* arguments, uint32_t count) {
  double f = JSNative_Argument(arguments, count, 0).ToInteger();
  if (!(f >= 0 && f <= 20))
    return RangeFailure(result, u"Number.prototype.toFixed()", u"fractionDigits");
  char text[kJSNumberFormatMax + 1];
  size_t length = JSNumber_FixedText(ThisNumber(this_object), static_cast<int>(f), text);
  return TextResult(result, text, length);
}

JSValue* ToExponential(NativeFunction*, JSCallContext*, Dobject* this_object, JSValue* result,
                       JSValue* arguments, uint32_t count) {
  double x = ThisNumber(this_object);
  char text[kJSNumberFormatMax + 1];
  if (std::isnan(x) || std::isinf(x))
    return TextResult(result, text, JSNumber_ExponentialText(x, 0, text));
  const JSValue& argument = JSNative_Argument(arguments, count, 0);
  int digits = -1;
  if (!argument.IsUndefined()) {
    double f = argument.ToInteger();
    if (!(f >= 0 && f <= 20))
      return RangeFailure(result, u"Number.prototype.toExponential()", u"fractionDigits");
    digits = static_cast<int>(f);
  }
  return TextResult(result, text, JSNumber_ExponentialText(x, digits, text));
}

JSValue* ToPrecision(NativeFunction*, JSCallContext*, Dobject* this_object, JSValue* result,
                     JSValue* arguments, uint32_t count) {
  double x = ThisNumber(this_object);
  const JSValue& argument = JSNative_Argument(arguments, count, 0);
  if (argument.IsUndefined()) {
    JSString* text = JSValue::Number(x).ToString();
    if (!text) return JSCreateRangeError(nullptr, 99);
    *result = JSValue::String(text);
    return nullptr;
  }
  char text[kJSNumberFormatMax + 1];
  if (std::isnan(x) || std::isinf(x))
    return TextResult(result, text, JSNumber_PrecisionText(x, 1, text));
  double p = argument.ToInteger();
  if (!(p >= 1 && p <= 21))
    return RangeFailure(result, u"Number.prototype.toPrecision()", u"precision");
  return TextResult(result, text, JSNumber_PrecisionText(x, static_cast<int>(p), text));
}

JSValue* CallNumber(JSFunctionObject*, JSCallContext*, Dobject*, JSValue* result,
                    JSValue* arguments, uint32_t count) {
  *result = JSValue::Number(count ? arguments[0].ToNumber() : 0.0);
  return nullptr;
}

JSValue* ConstructNumber(JSFunctionObject*, JSCallContext*, JSValue* result, JSValue* arguments,
                         uint32_t count) {
  JSThreadContext* thread = JSThreadContext_Find();
  auto* object = new (nullptr)
      Dnumber(thread ? thread->numberPrototype : nullptr, count ? arguments[0].ToNumber() : 0.0);
  if (!object) return JSCreateRangeError(nullptr, 99);
  *result = JSValue::Object(object);
  return nullptr;
}

const NativeFunctionDef kNumberMethods[] = {
    {kJSN_toString, u"toString", NumberToString, 1},
    {kJSN_toLocaleString, u"toLocaleString", NumberToLocaleString, 1},
    {kJSN_valueOf, u"valueOf", NumberValueOf, 0},
    {kJSN_toFixed, u"toFixed", ToFixed, 1},
    {kJSN_toExponential, u"toExponential", ToExponential, 1},
    {kJSN_toPrecision, u"toPrecision", ToPrecision, 1},
};

// -- Boolean ---------------------------------------------------------------

JSValue* BooleanToString(NativeFunction*, JSCallContext*, Dobject* this_object, JSValue* result,
                         JSValue*, uint32_t) {
  if (JSValue* e =
          CheckClass(this_object, kJSN_Boolean, 53, u"Boolean.prototype", u"toString()", result))
    return e;
  *result =
      JSValue::String(JSName(this_object->InternalValue().ToBoolean() ? kJSN_true : kJSN_false));
  return nullptr;
}

JSValue* BooleanValueOf(NativeFunction*, JSCallContext*, Dobject* this_object, JSValue* result,
                        JSValue*, uint32_t) {
  if (JSValue* e =
          CheckClass(this_object, kJSN_Boolean, 53, u"Boolean.prototype", u"valueOf()", result))
    return e;
  *result = JSValue::Boolean(this_object->InternalValue().ToBoolean());
  return nullptr;
}

JSValue* CallBoolean(JSFunctionObject*, JSCallContext*, Dobject*, JSValue* result,
                     JSValue* arguments, uint32_t count) {
  *result = JSValue::Boolean(count ? arguments[0].ToBoolean() : false);
  return nullptr;
}

JSValue* ConstructBoolean(JSFunctionObject*, JSCallContext*, JSValue* result, JSValue* arguments,
                          uint32_t count) {
  JSThreadContext* thread = JSThreadContext_Find();
  auto* object = new (nullptr) Dboolean(thread ? thread->booleanPrototype : nullptr,
                                        count ? arguments[0].ToBoolean() : false);
  if (!object) return JSCreateRangeError(nullptr, 99);
  *result = JSValue::Object(object);
  return nullptr;
}

const NativeFunctionDef kBooleanMethods[] = {
    {kJSN_toString, u"toString", BooleanToString, 0},
    {kJSN_valueOf, u"valueOf", BooleanValueOf, 0},
};

}  // namespace js_number

Dnumber::Dnumber(Dobject* prototype, double value) : Dobject(prototype) {
  SetClassName(JSName(kJSN_Number));
  SetInternalValue(JSValue::Number(value));
}

Dboolean::Dboolean(Dobject* prototype, bool value) : Dobject(prototype) {
  SetClassName(JSName(kJSN_Boolean));
  SetInternalValue(JSValue::Boolean(value));
}

bool SetUpNumberBuiltin(JSThreadContext* context) {
  using namespace js_number;
  auto* constructor =
      new (nullptr) JSFunctionObject(1, context->functionPrototype, CallNumber, ConstructNumber);
  if (!constructor) return false;
  constructor->SetName(u"Number");
  context->numberConstructor = constructor;
  auto* prototype = new (nullptr) Dnumber(context->objectPrototype, 0.0);
  if (!prototype) return false;
  context->numberPrototype = prototype;
  prototype->PutObject(nullptr, JSName(kJSN_constructor), constructor, kJSDontEnum);
  if (!InstallNativeMethods(prototype, kNumberMethods,
                            sizeof(kNumberMethods) / sizeof(kNumberMethods[0]), kJSDontEnum))
    return false;
  double min_value;
  uint64_t one = 1;
  std::memcpy(&min_value, &one, sizeof(min_value));
  constructor->PutNumber(nullptr, JSName(kJSN_MAX_VALUE), std::numeric_limits<double>::max(),
                         kNumberFixed);
  constructor->PutNumber(nullptr, JSName(kJSN_MIN_VALUE), min_value, kNumberFixed);
  constructor->PutNumber(nullptr, JSName(kJSN_NaN), g_JSNaN, kNumberFixed);
  constructor->PutNumber(nullptr, JSName(kJSN_NEGATIVE_INFINITY), -g_JSInfinity, kNumberFixed);
  constructor->PutNumber(nullptr, JSName(kJSN_POSITIVE_INFINITY), g_JSInfinity, kNumberFixed);
  constructor->PutObject(nullptr, JSName(kJSN_prototype), prototype, kNumberFixed);
  return true;
}

bool SetUpBooleanBuiltin(JSThreadContext* context) {
  using namespace js_number;
  auto* constructor =
      new (nullptr) JSFunctionObject(1, context->functionPrototype, CallBoolean, ConstructBoolean);
  if (!constructor) return false;
  constructor->SetName(u"Boolean");
  context->booleanConstructor = constructor;
  auto* prototype = new (nullptr) Dboolean(context->objectPrototype, false);
  if (!prototype) return false;
  context->booleanPrototype = prototype;
  prototype->PutObject(nullptr, JSName(kJSN_constructor), constructor, kJSDontEnum);
  if (!InstallNativeMethods(prototype, kBooleanMethods, 2, kJSDontEnum)) return false;
  constructor->PutObject(nullptr, JSName(kJSN_prototype), prototype, kNumberFixed);
  return true;
}

bool IsFiniteNumber(double x) { return std::isfinite(x); }
bool IsInfiniteNumber(double x) { return std::isinf(x); }
bool SignBit(double x) { return std::signbit(x); }
double Floor(double x) { return std::floor(x); }
double ExpValue(double x) { return std::exp(x); }

double PowValue(double x, double y) {
  if (std::isnan(y)) return g_JSNaN;
  if (y == 0) return 1.0;
  return std::pow(x, y);
}

double Atan2Value(double y, double x) { return std::atan2(y, x); }

uint64_t ParseUint64(const char16_t* text, const char16_t** end, int base) {
  const char16_t* p = text;
  while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) ++p;
  if (*p == u'+') ++p;
  bool hex_prefix = p[0] == u'0' && (p[1] == u'x' || p[1] == u'X');
  if (base == 0) base = hex_prefix ? 16 : p[0] == u'0' ? 8 : 10;
  if (base == 16 && hex_prefix) p += 2;
  uint64_t value = 0;
  bool overflow = false;
  for (;; ++p) {
    int digit = JSText_RadixDigit(*p);
    if (digit >= base) break;
    uint64_t next = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (value > (UINT64_MAX - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base))
      overflow = true;
    value = next;
  }
  if (end) *end = p;
  if (overflow) {
    errno = ERANGE;
    return UINT64_MAX;
  }
  return value;
}

double Uint64ToDouble(uint64_t value) { return static_cast<double>(value); }

size_t ListSeparator(const void*, char16_t* buffer) {
  buffer[0] = u',';
  buffer[1] = 0;
  return 1;
}

size_t IntToText(int64_t value, char16_t* buffer, int radix) {
  if (radix < 2 || radix > 36) radix = 10;
  if (radix == 10) {
    KL_i64tow(value, buffer);
    size_t length = 0;
    while (buffer[length]) ++length;
    return length;
  }
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char16_t reversed[66];
  size_t n = 0;
  do {
    int digit = static_cast<int>(magnitude % static_cast<uint64_t>(radix));
    reversed[n++] = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
    magnitude /= static_cast<uint64_t>(radix);
  } while (magnitude);
  size_t length = 0;
  if (value < 0) buffer[length++] = u'-';
  while (n) buffer[length++] = reversed[--n];
  buffer[length] = 0;
  return length;
}
