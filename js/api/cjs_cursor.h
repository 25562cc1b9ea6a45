// The "cursor" script object: the three cursor behaviours that a full-screen
// object's cursor property takes, as read-only numbers.
#ifndef JS_API_CJS_CURSOR_H_
#define JS_API_CJS_CURSOR_H_

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CJS_CursorImpl;

class CJS_Cursor : public CJS_ScriptClass<CJS_Cursor, CJS_CursorImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
};

class CJS_CursorImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"cursor";
  using CJS_EmbedObj::CJS_EmbedObj;

  // Each reads its number; a set refuses.
  bool delay(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return ReadOnly(value, 2);
  }
  bool hidden(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return ReadOnly(value, 1);
  }
  bool visible(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    return ReadOnly(value, 0);
  }

 private:
  static bool ReadOnly(CJS_PropertyValue& value, int32_t number) {
    if (value.IsSetting()) return false;
    value.PutInt(number);
    return true;
  }
};

#endif  // JS_API_CJS_CURSOR_H_
