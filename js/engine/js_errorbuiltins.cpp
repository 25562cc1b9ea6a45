#include "js/engine/js_errorbuiltins.h"

#include <cmath>

#include "js/engine/js_function.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_names.h"
#include "js/engine/js_numconv.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/js_trace.h"

namespace js_errorbuiltins {

constexpr uint32_t kFixed = kJSReadOnly | kJSDontEnum | kJSDontDelete;
// The number native error prototypes and instances made by scripts carry:
// 0x800A03EA, the number of code 1002.
constexpr int32_t kNativeCode = 1002;

const JSNameId kKindNames[kJSErrorKindCount] = {
    kJSN_Error,       kJSN_EvalError, kJSN_RangeError, kJSN_ReferenceError,
    kJSN_SyntaxError, kJSN_TypeError, kJSN_URIError};

JSErrorKind KindOf(JSFunctionObject* constructor) {
  JSThreadContext* context = JSThreadContext_Find();
  for (int i = 0; context && i < kJSErrorKindCount; ++i)
    if (context->errorConstructors[i] == constructor) return static_cast<JSErrorKind>(i);
  return JSErrorKind::kError;
}

JSString* PrototypeText(JSErrorKind kind) {
  JSOutBuffer text;
  JSString* name = JSName(kKindNames[static_cast<int>(kind)]);
  if (!text.FormatWide(u"%s.prototype.message", name->Data())) return nullptr;
  return JSString::FromText(reinterpret_cast<const char16_t*>(text.Data()), text.Size() / 2);
}

// new Error(m, o): see the rules of the Error constructor.
Dobject* MakeBaseError(JSValue* arguments, uint32_t count) {
  JSValue message = JSValue::String(JSName(kJSN_Empty));
  JSValue other = g_JSUndefined;
  if (count == 1) {
    if (arguments[0].IsNumber())
      other = arguments[0];
    else
      message = arguments[0];
  } else if (count >= 2) {
    message = arguments[0];
    other = arguments[1];
  }
  Dobject* error = new (nullptr) Dobject(JSError_Prototype(JSErrorKind::kError));
  if (!error) return nullptr;
  error->SetClassName(JSName(kJSN_Error));
  JSString* text = message.ToString();
  if (!text) text = JSName(kJSN_Empty);
  error->PutString(nullptr, JSName(kJSN_message), text, 0);
  error->PutString(nullptr, JSName(kJSN_description), text, 0);
  if (message.IsNumber())
    error->PutNumber(nullptr, JSName(kJSN_number), JSToInteger(message.number), 0);
  if (other.IsString()) {
    error->PutString(nullptr, JSName(kJSN_description), other.string, 0);
    error->PutString(nullptr, JSName(kJSN_message), other.string, 0);
  } else if (other.IsNumber()) {
    error->PutNumber(nullptr, JSName(kJSN_number), JSToInteger(other.number), 0);
  }
  return error;
}

JSValue* Construct(JSFunctionObject* constructor, JSCallContext*, JSValue* result,
                   JSValue* arguments, uint32_t count) {
  JSErrorKind kind = KindOf(constructor);
  Dobject* error;
  if (kind == JSErrorKind::kError) {
    error = MakeBaseError(arguments, count);
  } else {
    JSString* text = count == 0 || arguments[0].IsUndefined()
                         ? JSName(kKindNames[static_cast<int>(kind)])
                         : arguments[0].ToString();
    error = MakeNativeError(kind, text ? text->units : u"");
  }
  if (error) *result = JSValue::Object(error);
  return nullptr;
}

// Calling an error constructor constructs.
JSValue* Call(JSFunctionObject* constructor, JSCallContext* context, Dobject*, JSValue* result,
              JSValue* arguments, uint32_t count) {
  return Construct(constructor, context, result, arguments, count);
}

// Error.prototype.toString: the text of this object's "message".
JSValue* ToStringMethod(JSFunctionObject*, JSCallContext* context, Dobject* this_object,
                        JSValue* result, JSValue*, uint32_t) {
  JSValue* message = this_object ? this_object->Get(context, JSName(kJSN_message)) : nullptr;
  JSString* text = message ? message->ToString() : JSName(kJSN_undefined);
  *result = JSValue::String(text ? text : JSName(kJSN_undefined));
  return nullptr;
}

}  // namespace js_errorbuiltins

JSFunctionObject* JSError_Constructor(JSErrorKind kind) {
  JSThreadContext* context = JSThreadContext_Find();
  return context ? context->errorConstructors[static_cast<int>(kind)] : nullptr;
}

Dobject* MakeNativeError(JSErrorKind kind, const char16_t* text) {
  JSErrorInfo info{};
  JSString* copy = JSString::FromZ(text);
  info.message = copy ? copy->units : u"";
  info.code = js_errorbuiltins::kNativeCode;
  return MakeNativeErrorFromInfo(kind, info);
}

Dobject* MakeNativeErrorFromInfo(JSErrorKind kind, const JSErrorInfo& info) {
  return new (nullptr) JSErrorObject(JSError_Prototype(kind), info);
}

bool SetUpErrorBuiltins(JSThreadContext* context, Dobject* object_prototype,
                        Dobject* function_prototype) {
  using namespace js_errorbuiltins;
  Dobject* error_prototype = nullptr;
  for (int i = 0; i < kJSErrorKindCount; ++i) {
    auto kind = static_cast<JSErrorKind>(i);
    auto* constructor = new (nullptr) JSFunctionObject(1, function_prototype, Call, Construct);
    Dobject* prototype = new (nullptr) Dobject(i == 0 ? object_prototype : error_prototype);
    if (!constructor || !prototype) return false;
    prototype->SetClassName(JSName(kJSN_Error));
    // Stored before anything else is made, so the collector sees them.
    context->errorConstructors[i] = constructor;
    context->errorPrototypes[i] = prototype;
    prototype->PutObject(nullptr, JSName(kJSN_constructor), constructor, kJSDontEnum);
    if (i == 0) {
      error_prototype = prototype;
      auto* to_string = new (nullptr) JSFunctionObject(0, function_prototype, ToStringMethod);
      if (!to_string) return false;
      to_string->SetName(u"toString");
      prototype->PutObject(nullptr, JSName(kJSN_toString), to_string, 0);
      prototype->PutString(nullptr, JSName(kJSN_name), JSName(kJSN_Error), 0);
      prototype->PutString(nullptr, JSName(kJSN_message), JSName(kJSN_Empty), 0);
      prototype->PutString(nullptr, JSName(kJSN_description), JSName(kJSN_Empty), 0);
      prototype->PutNumber(nullptr, JSName(kJSN_number), 0, 0);
    } else {
      JSString* text = PrototypeText(kind);
      if (!text) return false;
      prototype->PutString(nullptr, JSName(kJSN_name), JSName(kKindNames[i]), 0);
      prototype->PutString(nullptr, JSName(kJSN_message), text, 0);
      prototype->PutString(nullptr, JSName(kJSN_description), text, 0);
      prototype->PutNumber(nullptr, JSName(kJSN_number), JSError_Number(kNativeCode), 0);
    }
    constructor->PutObject(nullptr, JSName(kJSN_prototype), prototype, kFixed);
  }
  return true;
}

void JSEngine_ThrowError(JSValue* exception, const char16_t* where, const char16_t* message) {
  if (!exception) JSAssert("", 1003);
  JSErrorInfo record{};
  record.code = 77;
  JSValue* made = JSCreateKindError(JSErrorKind::kError, &record, 77, where, message);
  if (made) *exception = *made;
}

void JSEngine_ExceptionToRecord(const JSValue& exception, int32_t line, JSErrorInfo* record) {
  JSErrorInfo info{};
  exception.GetErrorInfo(&info, line);
  record->message = info.message;
  record->sourceLine = info.sourceLine;
  record->line = info.line;
}

JSValue* FatalError(int number, ...) {
  va_list arguments;
  va_start(arguments, number);
  JSErrorInfo record{};
  JSValue* exception = JSCreateErrorOfKind(JSErrorKind::kSyntaxError, &record, number, arguments);
  va_end(arguments);
  if (JSTrace_GetMode() != kJSTraceOff && record.message)
    EngineTraceWide(u"\n%s%s\n", JSMessage_Text(0)->Data(), record.message);
  return exception;
}
