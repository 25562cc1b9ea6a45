// The Error constructor and the six native error constructors with their
// prototypes, the errors the engine makes from records, and the host-facing
// error helpers.
#ifndef JS_ENGINE_JS_ERRORBUILTINS_H_
#define JS_ENGINE_JS_ERRORBUILTINS_H_

#include "js/engine/js_error.h"

struct JSThreadContext;
class JSFunctionObject;

// Makes Error and Error.prototype, then EvalError, RangeError,
// ReferenceError, SyntaxError, TypeError and URIError with their prototypes,
// and stores them in the context. The constructors get function_prototype,
// the prototypes object_prototype (Error.prototype for the native kinds).
// False when the heap is exhausted.
bool SetUpErrorBuiltins(JSThreadContext* context, Dobject* object_prototype,
                        Dobject* function_prototype);

// The kind's constructor and prototype of the calling thread, or null before
// the set-up.
JSFunctionObject* JSError_Constructor(JSErrorKind kind);

// An instance of a kind with the text as message and description and number
// -2146827286 (the URI functions use it). Null when the heap is exhausted.
Dobject* MakeNativeError(JSErrorKind kind, const char16_t* text);
// An instance of a kind made from an error record (copied).
Dobject* MakeNativeErrorFromInfo(JSErrorKind kind, const JSErrorInfo& info);

// Fills exception with a new Error whose message is "<where>: <message>",
// code 77 (number -2146828211). A null exception is an internal assertion.
void JSEngine_ThrowError(JSValue* exception, const char16_t* where, const char16_t* message);

// The host's record of an exception that escaped a run: the exception's
// GetErrorInfo with the line of the statement that raised it; message,
// source line and line are copied out.
void JSEngine_ExceptionToRecord(const JSValue& exception, int32_t line, JSErrorInfo* record);

// A fatal condition of the compiler or the assertion instruction: writes a
// line feed, message 0 and message `number` formatted with the arguments and
// a line feed to the diagnostic output, and returns a SyntaxError exception
// whose record carries the formatted message, so that the compilation or run
// fails with an error record instead of ending the process.
JSValue* FatalError(int number, ...);

#endif  // JS_ENGINE_JS_ERRORBUILTINS_H_
