// The "console" script object: println hands a line to the host's
// JavaScript Console; show, hide and clear go to the console itself.
#ifndef JS_API_CJS_CONSOLE_H_
#define JS_API_CJS_CONSOLE_H_

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CJS_ConsoleImpl;

class CJS_Console : public CJS_ScriptClass<CJS_Console, CJS_ConsoleImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_MethodSpec> GetMethodTable();
};

class CJS_ConsoleImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"console";
  using CJS_EmbedObj::CJS_EmbedObj;

  bool clear(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
             CKL_WideString& error);
  bool hide(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
            CKL_WideString& error);
  // Refuses without an argument.
  bool println(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
               CKL_WideString& error);
  bool show(CJS_ContextKey* key, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
            CKL_WideString& error);
};

#endif  // JS_API_CJS_CONSOLE_H_
