#include "js/api/cjs_console.h"

#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/ijs_scripthost.h"

namespace cjs_console {

constexpr CJS_MethodSpec kMethods[] = {
    JSAPI_METHOD(CJS_ConsoleImpl, clear, 0),
    JSAPI_METHOD(CJS_ConsoleImpl, hide, 0),
    JSAPI_METHOD(CJS_ConsoleImpl, println, 1),
    JSAPI_METHOD(CJS_ConsoleImpl, show, 0),
};

IJS_ScriptHost* HostOf(CJS_ContextKey* key) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  return context ? context->GetHost() : nullptr;
}

}  // namespace cjs_console

std::span<const CJS_MethodSpec> CJS_Console::GetMethodTable() { return cjs_console::kMethods; }

bool CJS_ConsoleImpl::clear(CJS_ContextKey* key, const CJS_ArgumentList&, CJS_TypedValue&,
                            CKL_WideString&) {
  IJS_ScriptHost* host = cjs_console::HostOf(key);
  if (!host) return false;
  host->ClearConsole();
  return true;
}

bool CJS_ConsoleImpl::hide(CJS_ContextKey* key, const CJS_ArgumentList&, CJS_TypedValue&,
                           CKL_WideString&) {
  IJS_ScriptHost* host = cjs_console::HostOf(key);
  if (!host) return false;
  host->HideConsole();
  return true;
}

bool CJS_ConsoleImpl::println(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                              CJS_TypedValue&, CKL_WideString&) {
  IJS_ScriptHost* host = cjs_console::HostOf(key);
  if (!host || arguments.GetSize() < 1) return false;
  host->ConsolePrintln(arguments.GetAt(0).ToWideString());
  return true;
}

bool CJS_ConsoleImpl::show(CJS_ContextKey* key, const CJS_ArgumentList&, CJS_TypedValue&,
                           CKL_WideString&) {
  IJS_ScriptHost* host = cjs_console::HostOf(key);
  if (!host) return false;
  host->ShowConsole();
  return true;
}
