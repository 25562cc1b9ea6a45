#include "js/engine/js_date.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "js/engine/js_error.h"
#include "js/engine/js_names.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/js_time.h"

namespace js_date_detail {

using namespace JSTime;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr uint32_t kFixed = kJSReadOnly | kJSDontEnum | kJSDontDelete;
constexpr int kMessageExpectsDate = 50;

enum class Op {
  kToString,
  kToDateString,
  kToTimeString,
  kValueOf,
  kGetTime,
  kGetVarDate,
  kGetYear,
  kGetFullYear,
  kGetUTCFullYear,
  kGetMonth,
  kGetUTCMonth,
  kGetDate,
  kGetUTCDate,
  kGetDay,
  kGetUTCDay,
  kGetHours,
  kGetUTCHours,
  kGetMinutes,
  kGetUTCMinutes,
  kGetSeconds,
  kGetUTCSeconds,
  kGetMilliseconds,
  kGetUTCMilliseconds,
  kGetTimezoneOffset,
  kSetTime,
  kSetMilliseconds,
  kSetUTCMilliseconds,
  kSetSeconds,
  kSetUTCSeconds,
  kSetMinutes,
  kSetUTCMinutes,
  kSetHours,
  kSetUTCHours,
  kSetDate,
  kSetUTCDate,
  kSetMonth,
  kSetUTCMonth,
  kSetFullYear,
  kSetUTCFullYear,
  kSetYear,
  kToLocaleString,
  kToLocaleDateString,
  kToLocaleTimeString,
  kToUTCString,
  kToGMTString,
  // The constructor's methods.
  kParse,
  kUTC,
};

struct Method {
  JSNameId name;
  uint32_t length;
  Op op;
};

constexpr Method kPrototypeMethods[] = {
    {kJSN_toString, 0, Op::kToString},
    {kJSN_toDateString, 0, Op::kToDateString},
    {kJSN_toTimeString, 0, Op::kToTimeString},
    {kJSN_valueOf, 0, Op::kValueOf},
    {kJSN_getTime, 0, Op::kGetTime},
    {kJSN_getVarDate, 0, Op::kGetVarDate},
    {kJSN_getYear, 0, Op::kGetYear},
    {kJSN_getFullYear, 0, Op::kGetFullYear},
    {kJSN_getUTCFullYear, 0, Op::kGetUTCFullYear},
    {kJSN_getMonth, 0, Op::kGetMonth},
    {kJSN_getUTCMonth, 0, Op::kGetUTCMonth},
    {kJSN_getDate, 0, Op::kGetDate},
    {kJSN_getUTCDate, 0, Op::kGetUTCDate},
    {kJSN_getDay, 0, Op::kGetDay},
    {kJSN_getUTCDay, 0, Op::kGetUTCDay},
    {kJSN_getHours, 0, Op::kGetHours},
    {kJSN_getUTCHours, 0, Op::kGetUTCHours},
    {kJSN_getMinutes, 0, Op::kGetMinutes},
    {kJSN_getUTCMinutes, 0, Op::kGetUTCMinutes},
    {kJSN_getSeconds, 0, Op::kGetSeconds},
    {kJSN_getUTCSeconds, 0, Op::kGetUTCSeconds},
    {kJSN_getMilliseconds, 0, Op::kGetMilliseconds},
    {kJSN_getUTCMilliseconds, 0, Op::kGetUTCMilliseconds},
    {kJSN_getTimezoneOffset, 0, Op::kGetTimezoneOffset},
    {kJSN_setTime, 1, Op::kSetTime},
    {kJSN_setMilliseconds, 1, Op::kSetMilliseconds},
    {kJSN_setUTCMilliseconds, 1, Op::kSetUTCMilliseconds},
    {kJSN_setSeconds, 2, Op::kSetSeconds},
    {kJSN_setUTCSeconds, 2, Op::kSetUTCSeconds},
    {kJSN_setMinutes, 3, Op::kSetMinutes},
    {kJSN_setUTCMinutes, 3, Op::kSetUTCMinutes},
    {kJSN_setHours, 4, Op::kSetHours},
    {kJSN_setUTCHours, 4, Op::kSetUTCHours},
    {kJSN_setDate, 1, Op::kSetDate},
    {kJSN_setUTCDate, 1, Op::kSetUTCDate},
    {kJSN_setMonth, 2, Op::kSetMonth},
    {kJSN_setUTCMonth, 2, Op::kSetUTCMonth},
    {kJSN_setFullYear, 3, Op::kSetFullYear},
    {kJSN_setUTCFullYear, 3, Op::kSetUTCFullYear},
    {kJSN_setYear, 1, Op::kSetYear},
    {kJSN_toLocaleString, 0, Op::kToLocaleString},
    {kJSN_toLocaleDateString, 0, Op::kToLocaleDateString},
    {kJSN_toLocaleTimeString, 0, Op::kToLocaleTimeString},
    {kJSN_toUTCString, 0, Op::kToUTCString},
    {kJSN_toGMTString, 0, Op::kToGMTString},
};
static_assert(sizeof(kPrototypeMethods) / sizeof(kPrototypeMethods[0]) == 45);

constexpr Method kConstructorMethods[] = {
    {kJSN_parse, 1, Op::kParse},
    {kJSN_UTC, 7, Op::kUTC},
};

// A native method of the Date tables: a function object that knows its row.
class DateMethod final : public JSFunctionObject {
 public:
  DateMethod(const Method* row, Dobject* function_prototype);
  const Method* Row() const { return row_; }

 private:
  const Method* row_;
};

double TimeOf(Dobject* date) { return date->InternalValue().number; }

bool IsDate(Dobject* object) { return object && object->HasClassName(JSName(kJSN_Date)); }

double NumberArgument(JSValue* arguments, uint32_t count, uint32_t index, double missing) {
  return index < count ? arguments[index].ToNumber() : missing;
}

// Years 0 .. 99, tested before the number is made integral, mean 1900-1999.
double FullYear(double year) {
  return !std::isnan(year) && year >= 0 && year <= 99 ? year + 1900 : year;
}

JSValue* SetText(JSValue* result, JSString* text) {
  *result = text ? JSValue::String(text) : g_JSUndefined;
  return nullptr;
}

double Getter(Op op, double t) {
  double local = LocalTime(t);
  switch (op) {
    case Op::kGetYear: {
      double year = YearFromTime(local);
      return year - 1900 < 0 ? year : year - 1900;
    }
    case Op::kGetFullYear:
      return YearFromTime(local);
    case Op::kGetUTCFullYear:
      return YearFromTime(t);
    case Op::kGetMonth:
      return MonthFromTime(local);
    case Op::kGetUTCMonth:
      return MonthFromTime(t);
    case Op::kGetDate:
      return DateFromTime(local);
    case Op::kGetUTCDate:
      return DateFromTime(t);
    case Op::kGetDay:
      return WeekDay(local);
    case Op::kGetUTCDay:
      return WeekDay(t);
    case Op::kGetHours:
      return HourFromTime(local);
    case Op::kGetUTCHours:
      return HourFromTime(t);
    case Op::kGetMinutes:
      return MinFromTime(local);
    case Op::kGetUTCMinutes:
      return MinFromTime(t);
    case Op::kGetSeconds:
      return SecFromTime(local);
    case Op::kGetUTCSeconds:
      return SecFromTime(t);
    case Op::kGetMilliseconds:
      return msFromTime(local);
    case Op::kGetUTCMilliseconds:
      return msFromTime(t);
    case Op::kGetTimezoneOffset:
      return (t - local) / 60000;
    default:
      return kNaN;
  }
}

// The setters: which fields they take from their arguments. Time setters
// write hours (0), minutes (1), seconds (2) and milliseconds (3) from
// `first` on; day setters year (0), month (1) and date (2).
struct Setter {
  Op op;
  bool utc;
  bool day_setter;
  int first;
};

constexpr Setter kSetters[] = {
    {Op::kSetMilliseconds, false, false, 3}, {Op::kSetUTCMilliseconds, true, false, 3},
    {Op::kSetSeconds, false, false, 2},      {Op::kSetUTCSeconds, true, false, 2},
    {Op::kSetMinutes, false, false, 1},      {Op::kSetUTCMinutes, true, false, 1},
    {Op::kSetHours, false, false, 0},        {Op::kSetUTCHours, true, false, 0},
    {Op::kSetDate, false, true, 2},          {Op::kSetUTCDate, true, true, 2},
    {Op::kSetMonth, false, true, 1},         {Op::kSetUTCMonth, true, true, 1},
    {Op::kSetFullYear, false, true, 0},      {Op::kSetUTCFullYear, true, true, 0},
    {Op::kSetYear, false, true, 0},
};

double SetFields(const Setter& setter, double t, JSValue* arguments, uint32_t count) {
  bool year_setter = setter.day_setter && setter.first == 0;
  if (std::isnan(t)) {
    if (!year_setter) return kNaN;
  }
  double base = std::isnan(t) ? 0 : setter.utc ? t : LocalTime(t);
  double fields[4];
  if (setter.day_setter) {
    fields[0] = YearFromTime(base);
    fields[1] = MonthFromTime(base);
    fields[2] = DateFromTime(base);
  } else {
    fields[0] = HourFromTime(base);
    fields[1] = MinFromTime(base);
    fields[2] = SecFromTime(base);
    fields[3] = msFromTime(base);
  }
  int last = setter.day_setter ? 2 : 3;
  if (setter.op == Op::kSetYear) last = 0;
  for (int i = setter.first; i <= last; ++i) {
    uint32_t index = static_cast<uint32_t>(i - setter.first);
    fields[i] = NumberArgument(arguments, count, index, i == setter.first ? kNaN : fields[i]);
  }
  if (setter.op == Op::kSetYear) fields[0] = FullYear(fields[0]);
  double made = setter.day_setter
                    ? MakeDate(MakeDay(fields[0], fields[1], fields[2]), TimeWithinDay(base))
                    : MakeDate(Day(base), MakeTime(fields[0], fields[1], fields[2], fields[3]));
  return TimeClip(setter.utc ? made : LocalToUTC(made));
}

JSValue* RunPrototypeMethod(const Method& method, Dobject* this_object, JSValue* result,
                            JSValue* arguments, uint32_t count) {
  if (!IsDate(this_object)) {
    *result = g_JSUndefined;
    JSString* class_name = this_object ? this_object->ClassName() : nullptr;
    return JSCreateError(nullptr, kMessageExpectsDate, u"Date.prototype",
                         JSName(method.name)->Data(),
                         class_name ? class_name->Data() : u"undefined");
  }
  double t = TimeOf(this_object);
  switch (method.op) {
    case Op::kToString:
      return SetText(result, TimeText(LocalTime(t), 0));
    case Op::kToDateString:
      return SetText(result, TimeText(LocalTime(t), 1));
    case Op::kToTimeString:
      return SetText(result, TimeText(LocalTime(t), 2));
    case Op::kToLocaleString:
      return SetText(result, TimeText(LocalTime(t), 3));
    case Op::kToLocaleDateString:
      return SetText(result, TimeText(LocalTime(t), 4));
    case Op::kToLocaleTimeString:
      return SetText(result, TimeText(LocalTime(t), 5));
    case Op::kToUTCString:
    case Op::kToGMTString:
      return SetText(result, DateToText(t, JSDateForm::kUTC));
    case Op::kValueOf:
    case Op::kGetTime:
      *result = JSValue::Number(t);
      return nullptr;
    case Op::kGetVarDate:
      *result = JSValue::Date(TimeToVarDate(t));
      return nullptr;
    case Op::kSetTime: {
      double made = TimeClip(NumberArgument(arguments, count, 0, kNaN));
      this_object->SetInternalValue(JSValue::Number(made));
      *result = JSValue::Number(made);
      return nullptr;
    }
    default:
      break;
  }
  for (const Setter& setter : kSetters) {
    if (setter.op != method.op) continue;
    double made = SetFields(setter, t, arguments, count);
    bool unchanged = std::isnan(t) && !(setter.day_setter && setter.first == 0);
    if (!unchanged) this_object->SetInternalValue(JSValue::Number(made));
    *result = JSValue::Number(made);
    return nullptr;
  }
  *result = JSValue::Number(std::isnan(t) ? kNaN : Getter(method.op, t));
  return nullptr;
}

JSValue* CallMethod(JSFunctionObject* function, JSCallContext*, Dobject* this_object,
                    JSValue* result, JSValue* arguments, uint32_t count) {
  const Method& method = *static_cast<DateMethod*>(function)->Row();
  if (method.op == Op::kParse) {
    JSString* text = count > 0 ? arguments[0].ToString() : nullptr;
    *result = JSValue::Number(text ? ParseDateValue(text) : kNaN);
    return nullptr;
  }
  if (method.op == Op::kUTC) {
    if (count == 0) {
      *result = JSValue::Number(CurrentTimeValue());
      return nullptr;
    }
    double fields[7];
    uint32_t used = count < 7 ? count : 7;
    for (uint32_t i = 0; i < used; ++i) fields[i] = arguments[i].ToNumber();
    *result = JSValue::Number(JSDate_TimeFromFields(fields, used, true));
    return nullptr;
  }
  return RunPrototypeMethod(method, this_object, result, arguments, count);
}

DateMethod::DateMethod(const Method* row, Dobject* function_prototype)
    : JSFunctionObject(row->length, function_prototype, CallMethod), row_(row) {
  SetName(JSName(row->name)->units);
}

// Date(...) called as a function: the text of now.
JSValue* CallDate(JSFunctionObject*, JSCallContext*, Dobject*, JSValue* result, JSValue*,
                  uint32_t) {
  return SetText(result, DateToText(CurrentTimeValue(), JSDateForm::kFull));
}

JSValue* ConstructDate(JSFunctionObject*, JSCallContext*, JSValue* result, JSValue* arguments,
                       uint32_t count) {
  double t;
  if (count == 0) {
    t = CurrentTimeValue();
  } else if (count == 1) {
    JSValue primitive = g_JSUndefined;
    if (JSValue* exception = arguments[0].ToPrimitive(&primitive, nullptr)) return exception;
    if (std::strcmp(primitive.GetClassName(), "String") == 0) {
      t = ParseDateValue(primitive.string);
    } else {
      t = TimeClip(primitive.ToNumber());
    }
  } else {
    double fields[7];
    uint32_t used = count < 7 ? count : 7;
    for (uint32_t i = 0; i < used; ++i) fields[i] = arguments[i].ToNumber();
    t = JSDate_TimeFromFields(fields, used, false);
  }
  Ddate* date = JSDate_New(t);
  *result = date ? JSValue::Object(date) : g_JSUndefined;
  return nullptr;
}

bool InstallMethods(Dobject* object, const Method* rows, size_t count,
                    Dobject* function_prototype) {
  for (size_t i = 0; i < count; ++i) {
    auto* method = new (nullptr) DateMethod(&rows[i], function_prototype);
    if (!method) return false;
    object->PutObject(nullptr, JSName(rows[i].name), method, 0);
  }
  return true;
}

}  // namespace js_date_detail

Ddate::Ddate(Dobject* prototype, double time) : Dobject(prototype) {
  SetClassName(JSName(kJSN_Date));
  SetInternalValue(JSValue::Number(time));
}

bool SetUpDateBuiltin(JSThreadContext* context, Dobject* object_prototype,
                      Dobject* function_prototype) {
  using namespace js_date_detail;
  auto* constructor =
      new (nullptr) JSFunctionObject(7, function_prototype, CallDate, ConstructDate);
  if (!constructor) return false;
  context->dateConstructor = constructor;
  auto* prototype = new (nullptr) Ddate(object_prototype, js_date_detail::kNaN);
  if (!prototype) return false;
  context->datePrototype = prototype;
  constructor->SetName(u"Date");
  constructor->PutObject(nullptr, JSName(kJSN_prototype), prototype, kFixed);
  prototype->PutObject(nullptr, JSName(kJSN_constructor), constructor, kJSDontEnum);
  return InstallMethods(constructor, kConstructorMethods, 2, function_prototype) &&
         InstallMethods(prototype, kPrototypeMethods, 45, function_prototype);
}

JSFunctionObject* JSDate_Constructor() {
  JSThreadContext* context = JSThreadContext_Find();
  return context ? context->dateConstructor : nullptr;
}

Dobject* JSDate_Prototype() {
  JSThreadContext* context = JSThreadContext_Find();
  return context ? context->datePrototype : nullptr;
}

Ddate* JSDate_New(double time) { return new (nullptr) Ddate(JSDate_Prototype(), time); }

double JSDate_TimeFromFields(const double* fields, uint32_t count, bool utc) {
  using namespace JSTime;
  auto field = [&](uint32_t i, double missing) { return i < count ? fields[i] : missing; };
  double year = js_date_detail::FullYear(field(0, js_date_detail::kNaN));
  double made = MakeDate(MakeDay(year, field(1, 0), field(2, 1)),
                         MakeTime(field(3, 0), field(4, 0), field(5, 0), field(6, 0)));
  return TimeClip(utc ? made : LocalToUTC(made));
}
