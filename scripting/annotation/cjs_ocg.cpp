#include "scripting/annotation/cjs_ocg.h"

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine_runtime.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_ocgrouphandle.h"
#include "pdf/interactive/cpdf_ocproperties.h"

namespace cjs_ocg_detail {

// Refused reads give undefined and raise nothing; assignments raise.
template <bool (CJS_OCGImpl::*Member)(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&)>
int32_t OCGQuietGetter(void* host, Dobject* object, JSValue* result, JSValue* /*exception*/,
                       const char16_t* name) {
  CJS_PropertyValue value(CJS_TypedValue::Wrap(result, 0));
  value.BeginGet();
  return JSApi_CallProperty<CJS_OCGImpl, Member>(host, object, value, nullptr, name);
}

#define JSAPI_OCG_PROPERTY(name)                              \
  CJS_PropertySpec {                                          \
    u## #name, OCGQuietGetter<&CJS_OCGImpl::name>,            \
        JSApi_PropertySetter<CJS_OCGImpl, &CJS_OCGImpl::name> \
  }
constexpr CJS_PropertySpec kOCGProperties[] = {
    JSAPI_OCG_PROPERTY(constants),
    JSAPI_OCG_PROPERTY(name),
    JSAPI_OCG_PROPERTY(state),
};
#undef JSAPI_OCG_PROPERTY

constexpr CJS_MethodSpec kOCGMethods[] = {
    JSAPI_METHOD(CJS_OCGImpl, getIntent, 0),
    JSAPI_METHOD(CJS_OCGImpl, setAction, 0),
};

}  // namespace cjs_ocg_detail

using namespace cjs_ocg_detail;

std::span<const CJS_PropertySpec> CJS_OCGImpl::GetPropertyTable() { return kOCGProperties; }
std::span<const CJS_MethodSpec> CJS_OCGImpl::GetMethodTable() { return kOCGMethods; }

bool JSApi_NewOCGObject(CJS_ContextKey* context_key, CReader_Document* document,
                        CReader_DocView* view, CPDF_Dictionary* group, CJS_TypedValue& result) {
  Dobject* object = JSApi_NewObjectOfClass(context_key, CJS_OCGImpl::kClassName);
  auto* impl = JSApi_ImplOf<CJS_OCGImpl>(object);
  if (!impl) return false;
  impl->Bind(document, view, group);
  result.SetHolder(impl->GetHolder());
  return true;
}

void CJS_OCGActionObserver::OnOCGStateChanged(CPDF_Document*, CPDF_Dictionary*, bool) {
  // Every action runs on every notified change, whatever group changed.
  owner_->RunAction();
}

CJS_OCGImpl::~CJS_OCGImpl() {
  for (const auto& observer : observers_) PDF_RemoveOCStateObserver(observer.get());
}

void CJS_OCGImpl::Bind(CReader_Document* document, CReader_DocView* view, CPDF_Dictionary* group) {
  document_ = document;
  view_ = view;
  group_ = group;
}

void CJS_OCGImpl::DropDocumentBinding() {
  document_ = nullptr;
  view_ = nullptr;
  group_ = nullptr;
}

CPDF_Dictionary* CJS_OCGImpl::LiveGroup() const { return document_ ? group_ : nullptr; }

CReader_DocView* CJS_OCGImpl::LiveView() const {
  return document_ && view_ && document_->HasView(view_) ? view_ : nullptr;
}

void CJS_OCGImpl::RunAction() {
  if (!runtime_ || script_.IsEmpty()) return;
  JSEngineRuntime* record = JSEngine_FindRuntime(JSApi_KeyFromObject(runtime_));
  if (!record || record != runtimeRecord_ || !record->IsAlive()) return;
  // The script may end this object (its observers with it): keep what the
  // run needs on the stack and touch nothing of this object afterwards.
  CJS_ScriptRuntime* runtime = runtime_;
  const CKL_WideString script = script_;
  // The run takes its this class back off the runtime: give it again.
  runtime->SetCurrentDocument(runtime->GetCurrentDocument());
  CJS_ScriptContext* context = runtime->NewContext();
  if (!context) return;
  context->OnExternal_Exec();
  CKL_WideString info;
  context->RunScript(script, info);
  runtime->ReleaseContext(context);
}

bool CJS_OCGImpl::constants(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&) { return true; }

bool CJS_OCGImpl::name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* group = LiveGroup();
  if (!group) return false;
  CPDF_OCGroupHandle handle(group);
  if (value.IsGetting()) {
    CKL_WideString text;
    if (!handle.GetName(text)) text = CKL_WideString();
    value.PutWideStringObject(text);
    return true;
  }
  CKL_WideString text;
  value.GetWideString(text);
  handle.SetName(text);
  return true;
}

bool CJS_OCGImpl::state(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  CPDF_Dictionary* group = LiveGroup();
  CReader_DocView* view = LiveView();
  if (!group || !view) return false;
  auto* context = static_cast<CPDF_OCContext*>(view->GetOCContext());
  if (!context) return false;
  const bool current = context->CheckOCGVisible(group);
  if (value.IsGetting()) {
    value.PutInt(current ? 1 : 0);
    return true;
  }
  int32_t wanted = 0;
  value.GetInteger(wanted);
  if ((wanted != 0) == current) return true;
  // A script's own change tells no observer, so no action script runs.
  context->SetOCGState(group, wanted != 0, false);
  RepaintPagesOfGroup(view);
  return true;
}

void CJS_OCGImpl::RepaintPagesOfGroup(CReader_DocView* view) {
  CPDF_OCProperties* properties = document_->GetOCProperties();
  CPDF_Document* core = document_->GetPDFDocument();
  if (!properties || !core) return;
  for (CReader_PageView* page_view : view->GetVisiblePageViews()) {
    CReader_Page* page = page_view->GetPage();
    if (!page) continue;
    CPDF_Dictionary* page_dict = core->PageDictAt(page->GetIndex());
    if (!page_dict || !properties->IsOCGInPage(page_dict, group_)) continue;
    IReader_PageWindow* window = page_view->GetPageWindow();
    if (!window) continue;
    KL_RECT rect;
    page_view->GetPageRect(&rect);
    // The page's cached rendering still shows the old visibility.
    window->ResetPageRendering(page->GetIndex());
    window->InvalidateRect(rect, 1);
  }
}

bool CJS_OCGImpl::getIntent(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&,
                            CKL_WideString&) {
  return true;
}

bool CJS_OCGImpl::setAction(CJS_ContextKey* context_key, const CJS_ArgumentList& arguments,
                            CJS_TypedValue&, CKL_WideString&) {
  if (arguments.GetSize() != 1) return false;
  const CJS_TypedValue script = arguments.GetAt(0);
  if (script.GetType() != kJSApiTypeString) return false;
  CJS_ScriptContext* context = JSApi_ObjectFromKey(context_key);
  CJS_ScriptRuntime* runtime = context ? context->GetRuntime() : nullptr;
  if (!runtime) return false;
  auto observer = std::make_unique<CJS_OCGActionObserver>(this);
  script_ = script.ToWideString();
  runtime_ = runtime;
  runtimeRecord_ = JSEngine_FindRuntime(JSApi_KeyFromObject(runtime));
  PDF_AddOCStateObserver(observer.get());
  observers_.push_back(std::move(observer));
  return true;
}
