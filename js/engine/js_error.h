// Errors that the engine raises: a numbered message of the message table is
// formatted into an error record, an Error object is made from the record,
// and a value referring to it travels as the exception.
#ifndef JS_ENGINE_JS_ERROR_H_
#define JS_ENGINE_JS_ERROR_H_

#include <cstdarg>
#include <cstdint>

#include "js/engine/js_object.h"

enum class JSErrorKind {
  kError,
  kEvalError,
  kRangeError,
  kReferenceError,
  kSyntaxError,
  kTypeError,
  kURIError
};

// An Error object: class name "Error", a copy of the record, "message" and
// "description" = the record's text, "number" = the record's code when above
// 0xFFFF, else 0x800A0000 + code as a signed 32-bit value.
class JSErrorObject : public Dobject {
 public:
  JSErrorObject(Dobject* prototype, const JSErrorInfo& info);
  // Copies the stored record out; a stored line of 0 takes the given line
  // first, so the first place that reports the error keeps its line.
  void GetErrorInfo(JSErrorInfo* info, int32_t line) override;

 private:
  JSErrorInfo info_;
};

// The "number" property of an error with this code.
double JSError_Number(int32_t code);

// The prototype errors of a kind get. The built-in set-up provides them; an
// engine without it gives errors no prototype.
Dobject* JSError_Prototype(JSErrorKind kind);

// Formats message `number` with the arguments ("%s" arguments are wide
// texts) into record (a cleared record, optionally with a preset code; null
// for none), makes the error object and returns an exception value referring
// to it. Engine errors are TypeErrors, JSCreateRangeError's RangeErrors.
// Never fails short of an exhausted heap (then null).
JSValue* JSCreateError(JSErrorInfo* record, int number, ...);
JSValue* JSCreateRangeError(JSErrorInfo* record, int number, ...);
JSValue* JSCreateErrorOfKind(JSErrorKind kind, JSErrorInfo* record, int number, va_list arguments);
JSValue* JSCreateKindError(JSErrorKind kind, JSErrorInfo* record, int number, ...);

#endif  // JS_ENGINE_JS_ERROR_H_
