#include "js/api/cjs_framework.h"

#include "js/api/cjs_alertdlg.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/ijs_scripthost.h"
#include "js/api/jsmodule_resources.h"
#include "js/engine/js_engine.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

CJS_ScriptContext* JSApi_ObjectFromKey(CJS_ContextKey* key) {
  return static_cast<CJS_ScriptContext*>(key);
}

CJS_ScriptRuntime* JSApi_ObjectFromKey(JSRuntimeKey* key) {
  return static_cast<CJS_ScriptRuntime*>(key);
}

Dobject* JSApi_NewObjectOfClass(CJS_ContextKey* key, const char16_t* class_name) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  CJS_ScriptRuntime* runtime = context ? context->GetRuntime() : nullptr;
  if (!runtime) return nullptr;
  const int index = JSEngine_GetClassIndex(runtime, class_name);
  return index < 0 ? nullptr : JSEngine_NewObject(runtime, key, index);
}

CJS_ContextKey* JSApi_KeyFromObject(CJS_ScriptContext* context) { return context; }

JSRuntimeKey* JSApi_KeyFromObject(CJS_ScriptRuntime* runtime) { return runtime; }

bool JSApi_InSecureReadingMode(CJS_ContextKey* key) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  if (!context) return false;
  IJS_ScriptHost* host = context->GetHost();
  if (!host->IsSecureReadingMode()) return false;
  CReader_Document* document = context->GetCurrentDocument();
  void* runtime_key = context->GetRuntime();
  if (document && !host->GetPrivateData(document, runtime_key)) {
    JSApi_ContextAlertEntry(context, context->MessageText(kJSMsgSecureReading));
    // Any non-null value marks the warning as shown; it owns nothing.
    host->SetPrivateData(document, runtime_key, reinterpret_cast<void*>(uintptr_t{1}));
  }
  return true;
}

void JSApi_ContextAlert(CJS_ScriptContext* context, const CKL_WideString& text) {
  if (!context || !context->GetOptionA()) return;
  IJS_ScriptHost* host = context->GetHost();
  host->MessageBox(host->GetMainFrameWnd(), text, CKL_WideString(), 0x30);
}

void JSApi_ContextAlertEntry(CJS_ScriptContext* context, const CKL_WideString& text) {
  JSApi_ContextAlert(context, text);
}

CReader_PageView* JSApi_GetViewWindow(CJS_ContextKey* key) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  if (!context) return nullptr;
  CReader_Document* document = context->GetCurrentDocument();
  return document ? context->GetHost()->GetCurrentPageView(document) : nullptr;
}

CReader_PageView* JSApi_GetViewWindowEntry(CJS_ContextKey* key) { return JSApi_GetViewWindow(key); }

HWND JSApi_GetViewWindowHandle(CJS_ContextKey* key) {
  CReader_PageView* page_view = JSApi_GetViewWindow(key);
  if (!page_view) return nullptr;
  return JSApi_ObjectFromKey(key)->GetHost()->GetPageViewWindow(page_view);
}

int32_t JSApi_ShowAlertDialogEntry(CJS_ContextKey* key, CReader_PageView* page_view,
                                   const CKL_WideString& message, const CKL_WideString& title,
                                   int32_t button_set, int32_t icon) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  if (!context) return 0;
  IJS_ScriptHost* host = context->GetHost();
  // Hosts that answer the alert themselves see the message as the dialog
  // would show it.
  const CKL_WideString text = CJS_AlertDlg::NormaliseLineBreaks(message);
  const HWND focus = GetFocus();
  host->BeginScriptDialog();
  const int32_t code = host->ShowAlertDialog(page_view, text, title, button_set, icon);
  host->EndScriptDialog();
  if (focus && IsWindow(focus)) SetFocus(focus);
  return code;
}
