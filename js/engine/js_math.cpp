#include "js/engine/js_math.h"

#include <cmath>

#include "js/engine/js_nativefunction.h"
#include "js/engine/js_number.h"
#include "js/engine/js_random.h"
#include "js/engine/js_threadcontext.h"

namespace js_math {

constexpr uint32_t kMathFixed = kJSReadOnly | kJSDontEnum | kJSDontDelete;

double Arg(const JSValue* arguments, uint32_t count, uint32_t index) {
  return JSNative_Argument(arguments, count, index).ToNumber();
}

template <double (*F)(double)>
JSValue* Unary(NativeFunction*, JSCallContext*, Dobject*, JSValue* result, JSValue* arguments,
               uint32_t count) {
  *result = JSValue::Number(F(Arg(arguments, count, 0)));
  return nullptr;
}

double Abs(double x) { return std::fabs(x); }
double Acos(double x) { return std::acos(x); }
double Asin(double x) { return std::asin(x); }
double Atan(double x) { return std::atan2(x, 1.0); }
double Ceil(double x) { return std::ceil(x); }
double Cos(double x) { return std::cos(x); }
double Exp(double x) { return std::exp(x); }
double Floor(double x) { return std::floor(x); }
double Log(double x) { return std::log(x); }
double Sin(double x) { return std::sin(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Tan(double x) { return std::tan(x); }

JSValue* Atan2(NativeFunction*, JSCallContext*, Dobject*, JSValue* result, JSValue* arguments,
               uint32_t count) {
  double y = Arg(arguments, count, 0);
  double x = Arg(arguments, count, 1);
  *result = JSValue::Number(Atan2Value(y, x));
  return nullptr;
}

JSValue* Pow(NativeFunction*, JSCallContext*, Dobject*, JSValue* result, JSValue* arguments,
             uint32_t count) {
  double x = Arg(arguments, count, 0);
  double y = Arg(arguments, count, 1);
  *result = JSValue::Number(JSMath_Pow(x, y));
  return nullptr;
}

// max and min stop at the first NaN without converting the rest.
template <bool kMax>
JSValue* Extreme(NativeFunction*, JSCallContext*, Dobject*, JSValue* result, JSValue* arguments,
                 uint32_t count) {
  double best = kMax ? -HUGE_VAL : HUGE_VAL;
  for (uint32_t i = 0; i < count; ++i) {
    double x = arguments[i].ToNumber();
    if (std::isnan(x)) {
      best = x;
      break;
    }
    if (kMax ? x > best : x < best) {
      best = x;
    } else if (x == 0 && best == 0) {
      if (kMax ? !std::signbit(x) : std::signbit(x)) best = x;
    }
  }
  *result = JSValue::Number(best);
  return nullptr;
}

JSValue* Random(NativeFunction*, JSCallContext*, Dobject*, JSValue* result, JSValue*, uint32_t) {
  *result = JSValue::Number(NextRandomDouble());
  return nullptr;
}

JSValue* Round(NativeFunction*, JSCallContext*, Dobject*, JSValue* result, JSValue* arguments,
               uint32_t count) {
  *result = JSValue::Number(JSMath_Round(Arg(arguments, count, 0)));
  return nullptr;
}

const NativeFunctionDef kFunctions[] = {
    {kJSN_abs, u"abs", Unary<Abs>, 1},
    {kJSN_acos, u"acos", Unary<Acos>, 1},
    {kJSN_asin, u"asin", Unary<Asin>, 1},
    {kJSN_atan, u"atan", Unary<Atan>, 1},
    {kJSN_atan2, u"atan2", Atan2, 2},
    {kJSN_ceil, u"ceil", Unary<Ceil>, 1},
    {kJSN_cos, u"cos", Unary<Cos>, 1},
    {kJSN_exp, u"exp", Unary<Exp>, 1},
    {kJSN_floor, u"floor", Unary<Floor>, 1},
    {kJSN_log, u"log", Unary<Log>, 1},
    {kJSN_max, u"max", Extreme<true>, 2},
    {kJSN_min, u"min", Extreme<false>, 2},
    {kJSN_pow, u"pow", Pow, 2},
    {kJSN_random, u"random", Random, 0},
    {kJSN_round, u"round", Round, 1},
    {kJSN_sin, u"sin", Unary<Sin>, 1},
    {kJSN_sqrt, u"sqrt", Unary<Sqrt>, 1},
    {kJSN_tan, u"tan", Unary<Tan>, 1},
};

struct Constant {
  JSNameId name;
  double value;
};

const Constant kConstants[] = {
    {kJSN_E, 2.718281828459045},        {kJSN_LN10, 2.302585092994046},
    {kJSN_LN2, 0.6931471805599453},     {kJSN_LOG2E, 1.4426950408889634},
    {kJSN_LOG10E, 0.4342944819032518},  {kJSN_PI, 3.141592653589793},
    {kJSN_SQRT1_2, 0.7071067811865476}, {kJSN_SQRT2, 1.4142135623730951},
};

}  // namespace js_math

double JSMath_Round(double x) {
  if (std::isnan(x) || std::isinf(x) || x == std::trunc(x)) return x;
  return std::copysign(std::floor(x + 0.5), x);
}

double JSMath_Pow(double x, double y) {
  if (std::isinf(y) && std::fabs(x) == 1.0) return std::nan("");
  return PowValue(x, y);
}

bool SetUpMathBuiltin(JSThreadContext* context) {
  using namespace js_math;
  auto* math = new (nullptr) Dobject(context->objectPrototype);
  if (!math) return false;
  math->SetClassName(JSName(kJSN_Math));
  for (const Constant& constant : kConstants)
    math->PutNumber(nullptr, JSName(constant.name), constant.value, kMathFixed);
  if (!InstallNativeMethods(math, kFunctions, sizeof(kFunctions) / sizeof(kFunctions[0]),
                            kMathFixed))
    return false;
  context->math = math;
  return true;
}
