// What every AF implementation reads: the calling context, its event data,
// the module's messages and the warning box.
#ifndef JS_API_JSAPI_AF_COMMON_H_
#define JS_API_JSAPI_AF_COMMON_H_

#include "js/api/cjs_eventdata.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"

namespace jsapi_af {

enum Message : uint32_t {
  kParameterCount = 25614,
  kInvalidInput = 25615,
  kTooLong = 25617,
  kBadDate = 25618,
  kRangeBoth = 25619,
  kRangeGreater = 25620,
  kRangeLess = 25621,
};

inline CJS_EventData& Event(CJS_ContextKey* key) {
  return *JSApi_ObjectFromKey(key)->GetEventData();
}
inline CKL_WideString Text(CJS_ContextKey* key, uint32_t id) {
  return JSApi_ObjectFromKey(key)->MessageText(id);
}
inline void Warn(CJS_ContextKey* key, uint32_t id) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  JSApi_ContextAlert(context, context->MessageText(id));
}
// False with message 25614 unless the count is `minimum` (.. `maximum`).
inline bool CountIs(CJS_ContextKey* key, const CJS_ArgumentList& arguments, int32_t minimum,
                    int32_t maximum, CKL_WideString& error) {
  const int32_t count = arguments.GetSize();
  if (count >= minimum && count <= maximum) return true;
  error = Text(key, kParameterCount);
  return false;
}
// A typing selection inside the value: 0 <= start <= end <= length.
inline bool SelectionInside(CJS_EventData& event, int length) {
  const int32_t start = event.GetSelStartRef();
  const int32_t end = event.GetSelEndRef();
  return start >= 0 && start <= end && end <= length;
}

}  // namespace jsapi_af

#endif  // JS_API_JSAPI_AF_COMMON_H_
