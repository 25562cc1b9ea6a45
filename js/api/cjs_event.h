// The "event" script object: one static instance per runtime, without
// state of its own. Every member reads and writes the event data of the
// context in which the calling script runs, so each context sees its own
// event through the same object.
#ifndef JS_API_CJS_EVENT_H_
#define JS_API_CJS_EVENT_H_

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CJS_EventImpl;

class CJS_Event : public CJS_ScriptClass<CJS_Event, CJS_EventImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
};

class CJS_EventImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"event";
  using CJS_EmbedObj::CJS_EmbedObj;

  // Booleans and rc read as the numbers 1 and 0. A refused member answers
  // false with an empty error text.
  bool change(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool changeEx(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool commitKey(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool fieldFull(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool keyDown(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool modifier(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool name(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool rc(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool richChange(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool richChangeEx(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool richValue(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool selEnd(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool selStart(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool shift(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool source(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool target(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool targetName(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool type(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool value(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool willCommit(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
};

#endif  // JS_API_CJS_EVENT_H_
