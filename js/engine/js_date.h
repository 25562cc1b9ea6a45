// The Date built-in: the Date constructor with parse and UTC, the date
// objects it makes and the 45 methods of Date.prototype. A date object is
// recognised by its class name "Date" alone. Calendar work is done by the
// time-value operations (js_time.h).
#ifndef JS_ENGINE_JS_DATE_H_
#define JS_ENGINE_JS_DATE_H_

#include <cstdint>

#include "js/engine/js_function.h"

struct JSThreadContext;

// A date object: class name "Date", internal value a number holding the
// time value (NaN for an invalid date).
class Ddate : public Dobject {
 public:
  Ddate(Dobject* prototype, double time);
};

// Makes the Date constructor ("length" 7, its "prototype" read-only, not
// enumerable, not deletable) with parse and UTC, and Date.prototype (an
// invalid date whose prototype is object_prototype) with "constructor" and
// the 45 methods; the methods, parse and UTC are enumerable. Stores both in
// the context. False when the heap is exhausted.
bool SetUpDateBuiltin(JSThreadContext* context, Dobject* object_prototype,
                      Dobject* function_prototype);

// The calling thread's Date constructor and prototype; null before the
// set-up.
JSFunctionObject* JSDate_Constructor();
Dobject* JSDate_Prototype();

// A new date object of the calling thread with a time value; null when the
// heap is exhausted.
Ddate* JSDate_New(double time);

// The time value the constructor (utc false; n >= 2 arguments) or Date.UTC
// (utc true; n >= 1) makes of year, month, date, hours, minutes, seconds and
// milliseconds given as numbers, count of them present (at most 7 are
// read): a missing date is 1, other missing fields 0, a year in 0 .. 99 gains
// 1900. The constructor's value is local time converted to UTC.
double JSDate_TimeFromFields(const double* fields, uint32_t count, bool utc);

#endif  // JS_ENGINE_JS_DATE_H_
