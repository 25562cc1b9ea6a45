#include "js/api/cjs_app.h"

#include <algorithm>

#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_color.h"
#include "js/api/cjs_document.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_mediaprovider.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/cjs_timer.h"
#include "js/api/ijs_scripthost.h"
#include "js/api/jsmodule_resources.h"
#include "js/engine/js_engine.h"
#include "platform/system/win_time.h"

namespace cjs_app {

constexpr CJS_PropertySpec kProperties[] = {
    JSAPI_PROPERTY(CJS_AppImpl, activeDocs),
    JSAPI_PROPERTY(CJS_AppImpl, calculate),
    JSAPI_PROPERTY(CJS_AppImpl, formsVersion),
    JSAPI_PROPERTY(CJS_AppImpl, fs),
    JSAPI_PROPERTY(CJS_AppImpl, fullscreen),
    JSAPI_PROPERTY(CJS_AppImpl, language),
    JSAPI_PROPERTY(CJS_AppImpl, media),
    JSAPI_PROPERTY(CJS_AppImpl, platform),
    JSAPI_PROPERTY(CJS_AppImpl, plugIns),
    JSAPI_PROPERTY(CJS_AppImpl, printerNames),
    JSAPI_PROPERTY(CJS_AppImpl, runtimeHighlight),
    JSAPI_PROPERTY(CJS_AppImpl, runtimeHighlightColor),
    JSAPI_PROPERTY(CJS_AppImpl, viewerType),
    JSAPI_PROPERTY(CJS_AppImpl, viewerVariation),
    JSAPI_PROPERTY(CJS_AppImpl, viewerVersion),
};

constexpr CJS_MethodSpec kMethods[] = {
    JSAPI_METHOD(CJS_AppImpl, alert, 6),        JSAPI_METHOD(CJS_AppImpl, beep, 1),
    JSAPI_METHOD(CJS_AppImpl, browseForDoc, 0), JSAPI_METHOD(CJS_AppImpl, clearInterval, 1),
    JSAPI_METHOD(CJS_AppImpl, clearTimeOut, 1), JSAPI_METHOD(CJS_AppImpl, execDialog, 3),
    JSAPI_METHOD(CJS_AppImpl, execMenuItem, 1), JSAPI_METHOD(CJS_AppImpl, findComponent, 1),
    JSAPI_METHOD(CJS_AppImpl, goBack, 0),       JSAPI_METHOD(CJS_AppImpl, goForward, 0),
    JSAPI_METHOD(CJS_AppImpl, launchURL, 0),    JSAPI_METHOD(CJS_AppImpl, mailMsg, 0),
    JSAPI_METHOD(CJS_AppImpl, newFDF, 0),       JSAPI_METHOD(CJS_AppImpl, newDoc, 0),
    JSAPI_METHOD(CJS_AppImpl, openDoc, 0),      JSAPI_METHOD(CJS_AppImpl, openFDF, 5),
    JSAPI_METHOD(CJS_AppImpl, popUpMenuEx, 0),  JSAPI_METHOD(CJS_AppImpl, popUpMenu, 0),
    JSAPI_METHOD(CJS_AppImpl, response, 0),     JSAPI_METHOD(CJS_AppImpl, setInterval, 2),
    JSAPI_METHOD(CJS_AppImpl, setTimeOut, 2),
};

struct Scope {
  CJS_ScriptContext* context;
  IJS_ScriptHost* host;
  CJS_ScriptRuntime* runtime;
};

bool ScopeOf(CJS_ContextKey* key, Scope& scope) {
  scope.context = JSApi_ObjectFromKey(key);
  if (!scope.context) return false;
  scope.host = scope.context->GetHost();
  scope.runtime = scope.context->GetRuntime();
  return scope.runtime != nullptr;
}

// A read-only property: reading gives what `put` stores, writing fails.
template <class Put>
bool ReadOnly(CJS_PropertyValue& value, Put put) {
  if (value.IsSetting()) return false;
  put();
  return true;
}

uint8_t Channel(KL_FLOAT component) {
  const int scaled = static_cast<int>(component * 255);
  return static_cast<uint8_t>(std::clamp(scaled, 0, 255));
}

}  // namespace cjs_app

using cjs_app::Scope;
using cjs_app::ScopeOf;

std::span<const CJS_PropertySpec> CJS_App::GetPropertyTable() { return cjs_app::kProperties; }
std::span<const CJS_MethodSpec> CJS_App::GetMethodTable() { return cjs_app::kMethods; }

CJS_AppImpl::~CJS_AppImpl() {
  for (CJS_Timer* timer : timers_) {
    if (timer->busy) timer->ownerGone = true;
    CJS_Timer::Release(timer);
  }
  timers_.clear();
}

// ---- properties -------------------------------------------------------------

bool CJS_AppImpl::activeDocs(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return false;
  if (JSApi_InSecureReadingMode(key)) {
    value.SetNull();
    return true;
  }
  Scope scope;
  if (!ScopeOf(key, scope)) return false;
  CReader_Document* current = scope.context->GetCurrentDocument();
  const int document_class = JSEngine_GetClassIndex(scope.runtime, u"Document");
  CJS_ArrayValue array;
  const int32_t count = scope.host->GetDocumentCount();
  for (int32_t i = 0; i < count; ++i) {
    CReader_Document* document = scope.host->GetDocument(i);
    if (!document) continue;
    if (document == current) {
      Dobject* this_object = JSEngine_GetThisObject(scope.runtime);
      if (this_object && document_class >= 0 &&
          JSEngine_GetObjectClassIndex(this_object) == document_class)
        array.SetElement(static_cast<uint32_t>(i), CJS_TypedValue::FromHostObject(this_object));
      continue;
    }
    Dobject* object = JSApi_NewObjectOfClass(key, u"Document");
    auto* impl = JSApi_ImplOf<CJS_DocumentImpl>(object);
    if (!impl) continue;
    impl->SetDocument(document);
    array.SetElement(static_cast<uint32_t>(i), CJS_TypedValue::FromHostObject(object));
  }
  if (array.GetLength() == 0)
    value.SetNull();
  else
    value.PutArray(array);
  return true;
}

bool CJS_AppImpl::calculate(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsGetting()) {
    value.PutBool(calculate_);
    return true;
  }
  Scope scope;
  if (!ScopeOf(key, scope)) return false;
  calculate_ = value.ToBool();
  const int32_t count = scope.host->GetDocumentCount();
  for (int32_t i = 0; i < count; ++i) {
    if (CReader_Document* document = scope.host->GetDocument(i))
      scope.host->SetCalculateEnabled(document, calculate_);
  }
  return true;
}

bool CJS_AppImpl::formsVersion(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return cjs_app::ReadOnly(value, [&] { value.PutInt(7); });
}

bool CJS_AppImpl::fs(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return true;
  Scope scope;
  if (!ScopeOf(key, scope)) return false;
  Dobject* object = JSApi_NewObjectOfClass(key, CJS_FullScreenImpl::kClassName);
  auto* impl = JSApi_ImplOf<CJS_FullScreenImpl>(object);
  if (!impl) return false;
  impl->SetApp(scope.host);
  value.PutHostObject(object);
  return true;
}

bool CJS_AppImpl::fullscreen(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  Scope scope;
  if (!ScopeOf(key, scope)) return false;
  if (value.IsGetting()) {
    value.PutBool(scope.host->IsFullScreen());
    return true;
  }
  // Leaving full-screen mode is the user's decision, not a script's.
  if (!value.ToBool() || scope.host->IsFullScreen()) return true;
  if (!scope.host->GetActiveDocument()) return false;
  scope.host->SetFullScreen(true);
  return true;
}

bool CJS_AppImpl::language(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return cjs_app::ReadOnly(value, [&] { value.PutWideString(u"ENU"); });
}

bool CJS_AppImpl::media(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  Scope scope;
  if (!ScopeOf(key, scope)) return false;
  CReader_Document* document = scope.host->GetActiveDocument();
  if (!document) return false;
  Dobject* object = JSApi_NewObjectOfClass(key, CJS_AppMediaImpl::kClassName);
  auto* impl = JSApi_ImplOf<CJS_AppMediaImpl>(object);
  if (!impl || !impl->Attach(scope.host, document)) return false;
  value.PutHostObject(object);
  return true;
}

bool CJS_AppImpl::platform(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return cjs_app::ReadOnly(value, [&] { value.PutWideString(u"WIN"); });
}

bool CJS_AppImpl::plugIns(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return true;
  CJS_ArrayValue array;
  if (!array.GetArray()) return false;
  value.PutArray(array);
  return true;
}

bool CJS_AppImpl::printerNames(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return false;
  Scope scope;
  if (!ScopeOf(key, scope)) return false;
  CReader_Document* document = scope.host->GetActiveDocument();
  std::vector<CKL_WideString> names;
  if (!document || !scope.host->GetPrinterNames(document, names)) return false;
  CJS_ArrayValue array;
  if (!array.GetArray()) return false;
  for (size_t i = 0; i < names.size(); ++i)
    array.SetElement(static_cast<uint32_t>(i), CJS_TypedValue::FromWideString(names[i]));
  value.PutArray(array);
  return true;
}

bool CJS_AppImpl::runtimeHighlight(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  Scope scope;
  if (!ScopeOf(key, scope)) return false;
  if (value.IsSetting()) return scope.host->SetRuntimeHighlight(value.ToBool());
  bool on = false;
  if (!scope.host->GetRuntimeHighlight(on)) return false;
  value.PutBool(on);
  return true;
}

bool CJS_AppImpl::runtimeHighlightColor(CJS_ContextKey* key, CJS_PropertyValue& value,
                                        CKL_WideString&) {
  Scope scope;
  if (!ScopeOf(key, scope)) return false;
  if (value.IsSetting()) {
    CJS_ArrayValue array;
    if (!value.GetArray(array)) return false;
    CPWL_Color color;
    CJS_Color::ConvertArrayToColor(array, color);
    color.ConvertColorType(PWL_COLORTYPE_RGB);
    // Components outside 0..1 are clamped rather than spilling into the
    // neighbouring channel.
    const uint32_t rgb = cjs_app::Channel(color.c1) | cjs_app::Channel(color.c2) << 8 |
                         cjs_app::Channel(color.c3) << 16;
    return scope.host->SetRuntimeHighlightColor(rgb);
  }
  uint32_t rgb = 0;
  if (!scope.host->GetRuntimeHighlightColor(rgb)) return false;
  const CPWL_Color color(PWL_COLORTYPE_RGB, static_cast<KL_FLOAT>(rgb & 0xFF) / 255.0f,
                         static_cast<KL_FLOAT>((rgb >> 8) & 0xFF) / 255.0f,
                         static_cast<KL_FLOAT>((rgb >> 16) & 0xFF) / 255.0f);
  CJS_ArrayValue array;
  CJS_Color::ConvertColorToArray(color, array);
  value.PutArray(array);
  return true;
}

bool CJS_AppImpl::viewerType(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return cjs_app::ReadOnly(value, [&] { value.PutWideString(u"Reader"); });
}

bool CJS_AppImpl::viewerVariation(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return cjs_app::ReadOnly(value, [&] { value.PutWideString(u"Full"); });
}

bool CJS_AppImpl::viewerVersion(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return cjs_app::ReadOnly(value, [&] { value.PutInt(10); });
}

// The methods that ask the user and reach the desktop are in
// cjs_app_interact.cpp.

// ---- timers ------------------------------------------------------------------

bool CJS_AppImpl::setInterval(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                              CJS_TypedValue& result, CKL_WideString& error) {
  return StartTimer(key, arguments, result, error, kJSTimerInterval);
}

bool CJS_AppImpl::setTimeOut(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                             CJS_TypedValue& result, CKL_WideString& error) {
  return StartTimer(key, arguments, result, error, kJSTimerTimeOut);
}

bool CJS_AppImpl::clearInterval(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                CJS_TypedValue&, CKL_WideString& error) {
  return ClearTimer(key, arguments, error);
}

bool CJS_AppImpl::clearTimeOut(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                               CJS_TypedValue&, CKL_WideString& error) {
  return ClearTimer(key, arguments, error);
}

bool CJS_AppImpl::StartTimer(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                             CJS_TypedValue& result, CKL_WideString& error, int32_t kind) {
  Scope scope;
  if (!ScopeOf(key, scope)) return false;
  const int32_t count = arguments.GetSize();
  if (count < 1 || count > 2) {
    error = scope.context->MessageText(kJSMsgParamCount);
    return false;
  }
  const CKL_WideString script = arguments.GetAt(0).ToWideString();
  if (script.IsEmpty()) return true;
  const int32_t number = count == 2 ? arguments.GetAt(1).ToInteger() : 1000;
  const bool time_out = kind == kJSTimerTimeOut;
  auto* timer = new CJS_Timer(this, kind, time_out ? static_cast<uint32_t>(number) : 0,
                              scope.runtime, script);
  timers_.push_back(timer);
  // The period goes to the system as it is; its rules apply to 0, negative
  // and huge ones.
  timer->Start(time_out ? 1000 : static_cast<uint32_t>(number));
  Dobject* object = JSApi_NewObjectOfClass(key, CJS_TimerObjImpl::kClassName);
  if (auto* impl = JSApi_ImplOf<CJS_TimerObjImpl>(object)) impl->AttachTimer(timer);
  if (object) result.SetHostObject(object);
  return true;
}

bool CJS_AppImpl::ClearTimer(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                             CKL_WideString& error) {
  Scope scope;
  if (!ScopeOf(key, scope)) return false;
  if (arguments.GetSize() != 1) {
    error = scope.context->MessageText(kJSMsgParamCount);
    return false;
  }
  const CJS_TypedValue argument = arguments.GetAt(0);
  if (argument.GetType() != kJSApiTypeHostObject) return true;
  Dobject* object = argument.ToHostObject();
  const int timer_class = JSEngine_GetClassIndex(scope.runtime, CJS_TimerObjImpl::kClassName);
  if (!object || timer_class < 0 || JSEngine_GetObjectClassIndex(object) != timer_class)
    return true;
  auto* impl = JSApi_ImplOf<CJS_TimerObjImpl>(object);
  CJS_Timer* timer = impl ? impl->GetTimer() : nullptr;
  if (!timer) return true;
  timer->Stop();
  // The list that owns it: a TimerObj can reach another runtime's app.
  auto* owner = dynamic_cast<CJS_AppImpl*>(timer->owner);
  if (owner) {
    auto found = std::find(owner->timers_.begin(), owner->timers_.end(), timer);
    if (found != owner->timers_.end()) owner->timers_.erase(found);
  }
  impl->AttachTimer(nullptr);
  CJS_Timer::Release(timer);
  return true;
}

void CJS_AppImpl::OnTimer(CJS_Timer* timer) {
  // The script may clear the timer or end this object: afterwards only the
  // timer record, which outlives its own tick, is touched.
  switch (timer->kind) {
    case kJSTimerInterval:
      RunTimerScript(timer->runtime, timer->script, timer);
      break;
    case kJSTimerTimeOut:
      if (timer->timeOut == 0) return;
      if (GetTickCount() - timer->startTick < timer->timeOut) return;
      RunTimerScript(timer->runtime, timer->script, timer);
      timer->Stop();
      break;
    default:
      break;
  }
}

void CJS_AppImpl::RunTimerScript(CJS_ScriptRuntime* runtime, const CKL_WideString& script,
                                 CJS_Timer* timer) {
  if (!runtime || runtime->IsBusy()) return;
  // Every run takes its this class back off the runtime: given again here,
  // the timer's script keeps the document as this, tick after tick.
  runtime->SetCurrentDocument(runtime->GetCurrentDocument());
  CJS_ScriptContext* context = runtime->NewContext();
  if (!context) return;
  context->OnExternal_Exec();
  CKL_WideString info;
  const CKL_WideString text = script;  // the record may be released by the run
  context->RunScript(text, info);
  if (!timer || !timer->ownerGone) runtime->ReleaseContext(context);
}

// ---- app_media --------------------------------------------------

int CJS_AppMedia::DefineClass(JSRuntimeKey* key, int object_type) {
  return JSApi_DefineClass(key, CJS_AppMediaImpl::kClassName, object_type,
                           JSApi_ConstructObject<CJS_AppMedia, CJS_AppMediaImpl>,
                           JSApi_DestructObject, {}, CJS_AppMediaImpl::GetPropertyTable(),
                           CJS_AppMediaImpl::GetMethodTable());
}

CJS_ClassDefinition CJS_AppMedia::Definition() {
  return {DefineClass, [] { return std::span<const CJS_ConstantSpec>(); },
          CJS_AppMediaImpl::GetPropertyTable, CJS_AppMediaImpl::GetMethodTable, nullptr};
}

CJS_AppMediaImpl::~CJS_AppMediaImpl() {
  if (provider_) provider_->Release();
}

bool CJS_AppMediaImpl::Attach(IJS_ScriptHost* host, CReader_Document* document) {
  document_ = document;
  host_ = host;
  if (provider_) provider_->Release();
  provider_ = JSApi_CreateMediaProvider(host);
  return provider_ != nullptr;
}
