// The shared functions of the script classes: the conversions between a
// runtime or context and its key, the secure reading mode test, the context
// alert and the view window of a context.
#ifndef JS_API_CJS_FRAMEWORK_H_
#define JS_API_CJS_FRAMEWORK_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

class CJS_ContextKey;
class CJS_ScriptContext;
class CJS_ScriptRuntime;
class CReader_PageView;
class Dobject;
class JSRuntimeKey;

// The object behind a key and back; null stays null.
CJS_ScriptContext* JSApi_ObjectFromKey(CJS_ContextKey* key);
CJS_ScriptRuntime* JSApi_ObjectFromKey(JSRuntimeKey* key);
CJS_ContextKey* JSApi_KeyFromObject(CJS_ScriptContext* context);
JSRuntimeKey* JSApi_KeyFromObject(CJS_ScriptRuntime* runtime);

// A new object of the named script class in the run of `key`; null without
// a context or runtime, or when the runtime has no such class.
Dobject* JSApi_NewObjectOfClass(CJS_ContextKey* key, const char16_t* class_name);

// True while the host's secure reading mode is on: a privileged member then
// does nothing and reports success. The first such call per document and
// runtime warns the user (message 25636) through the context alert.
bool JSApi_InSecureReadingMode(CJS_ContextKey* key);

// Shows the text in a message box over the main frame (warning icon, OK
// button, the main frame's title); nothing while the context's alert option
// is off or without a context.
void JSApi_ContextAlert(CJS_ScriptContext* context, const CKL_WideString& text);
void JSApi_ContextAlertEntry(CJS_ScriptContext* context, const CKL_WideString& text);

// The current page view of the active view of the context's current
// document; null when any of them is missing. Borrowed from the host.
CReader_PageView* JSApi_GetViewWindow(CJS_ContextKey* key);
CReader_PageView* JSApi_GetViewWindowEntry(CJS_ContextKey* key);
// The window of that page view, or null.
HWND JSApi_GetViewWindowHandle(CJS_ContextKey* key);

// The alert dialog of the context's host, with the message's line breaks
// made "\r\n", the host's script-dialog count raised while it is up and the
// keyboard focus given back afterwards; 0 without a context.
int32_t JSApi_ShowAlertDialogEntry(CJS_ContextKey* key, CReader_PageView* page_view,
                                   const CKL_WideString& message, const CKL_WideString& title,
                                   int32_t button_set, int32_t icon);

#endif  // JS_API_CJS_FRAMEWORK_H_
