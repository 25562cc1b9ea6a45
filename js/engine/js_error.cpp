#include "js/engine/js_error.h"

#include "js/engine/js_messages.h"
#include "js/engine/js_names.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"

JSString* JSMessage_Text(int number) {
  if (number < 0 || number >= kJSMessageCount) return nullptr;
  return JSString::Widen(kJSMessages[number].text);
}

double JSError_Number(int32_t code) {
  if (static_cast<uint32_t>(code) > 0xFFFF) return code;
  return static_cast<int32_t>(0x800A0000u + static_cast<uint32_t>(code));
}

Dobject* JSError_Prototype(JSErrorKind kind) {
  JSThreadContext* context = JSThreadContext_Find();
  return context ? context->errorPrototypes[static_cast<int>(kind)] : nullptr;
}

JSErrorObject::JSErrorObject(Dobject* prototype, const JSErrorInfo& info)
    : Dobject(prototype), info_(info) {
  className_ = JSName(kJSN_Error);
  JSString* text = info.message ? JSString::FromZ(info.message) : JSName(kJSN_Empty);
  if (!text) text = JSName(kJSN_Empty);
  PutString(nullptr, JSName(kJSN_message), text, 0);
  PutString(nullptr, JSName(kJSN_description), text, 0);
  PutNumber(nullptr, JSName(kJSN_number), JSError_Number(info.code), 0);
}

void JSErrorObject::GetErrorInfo(JSErrorInfo* info, int32_t line) {
  if (info_.line == 0 && line != 0) info_.line = line;
  *info = info_;
}

JSValue* JSCreateErrorOfKind(JSErrorKind kind, JSErrorInfo* record, int number, va_list arguments) {
  JSErrorInfo local{};
  if (!record) record = &local;
  JSString* format = JSMessage_Text(number);
  JSOutBuffer text;
  if (!format || !text.FormatWideV(format->units, arguments) || !text.AppendUnit(0)) return nullptr;
  record->message = reinterpret_cast<const char16_t*>(text.TakeData());
  if (!record->message) return nullptr;
  if (record->code == 0 && number >= 0 && number < kJSMessageCount)
    record->code = kJSMessages[number].code;
  Dobject* error = new (nullptr) JSErrorObject(JSError_Prototype(kind), *record);
  if (!error) return nullptr;
  return JSValue_New(JSValue::Object(error));
}

JSValue* JSCreateError(JSErrorInfo* record, int number, ...) {
  va_list arguments;
  va_start(arguments, number);
  JSValue* exception = JSCreateErrorOfKind(JSErrorKind::kTypeError, record, number, arguments);
  va_end(arguments);
  return exception;
}

JSValue* JSCreateRangeError(JSErrorInfo* record, int number, ...) {
  va_list arguments;
  va_start(arguments, number);
  JSValue* exception = JSCreateErrorOfKind(JSErrorKind::kRangeError, record, number, arguments);
  va_end(arguments);
  return exception;
}

JSValue* JSCreateKindError(JSErrorKind kind, JSErrorInfo* record, int number, ...) {
  va_list arguments;
  va_start(arguments, number);
  JSValue* exception = JSCreateErrorOfKind(kind, record, number, arguments);
  va_end(arguments);
  return exception;
}
