#include "app/objects/access/creader_accessible.h"

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace docaccess {

CReader_Document* DocumentOf(IReader_PageWindow* window) {
  CReader_DocView* view = window->GetDocView();
  return view ? view->GetDocument() : nullptr;
}

int32_t PageCountOf(IReader_PageWindow* window) {
  CReader_Document* document = DocumentOf(window);
  return document ? document->GetPageCount() : 0;
}

}  // namespace docaccess

HRESULT CReader_DocumentAccessible::get_accParent(IDispatch** parent) {
  if (HRESULT hr = Check(parent); hr != S_OK) return hr;
  *parent = nullptr;
  IAccessible* object = nullptr;
  AccessibleObjectFromWindow(Window()->GetWindowHandle(), static_cast<DWORD>(OBJID_WINDOW),
                             IID_IAccessible, reinterpret_cast<void**>(&object));
  if (!object) return S_FALSE;
  *parent = object;
  return S_OK;
}

HRESULT CReader_DocumentAccessible::get_accChildCount(LONG* count) {
  if (HRESULT hr = Check(count); hr != S_OK) return hr;
  // The mode flag is read at every request: the preference may change it
  // while a client holds the object.
  if (Window()->GetAccessibilityMode()) {
    CReader_DocView* view = Window()->GetDocView();
    // A count starts a walk: the list is taken afresh.
    shown_serial_ = 0;
    *count = view ? static_cast<LONG>(ShownPageViews(view).size()) : 0;
  } else {
    *count = docaccess::PageCountOf(Window());
  }
  return S_OK;
}

HRESULT CReader_DocumentAccessible::get_accChild(VARIANT child, IDispatch** out) {
  if (HRESULT hr = Check(out); hr != S_OK) return hr;
  *out = nullptr;
  if (child.vt != VT_I4 || child.lVal < 0 || child.lVal > docaccess::PageCountOf(Window()))
    return E_INVALIDARG;
  if (child.lVal == CHILDID_SELF) {
    AddRef();
    *out = this;
    return S_OK;
  }
  CReader_PageView* page_view = nullptr;
  if (Window()->GetAccessibilityMode()) {
    CReader_DocView* view = Window()->GetDocView();
    page_view = view ? ShownPageView(view, child.lVal - 1) : nullptr;
  } else {
    page_view = Window()->GetRegionPageView(child.lVal - 1);
  }
  auto* object = page_view ? static_cast<IAccessible*>(page_view->GetAccessible()) : nullptr;
  if (!object) return E_INVALIDARG;
  object->AddRef();
  *out = object;
  return S_OK;
}

const std::vector<CReader_PageView*>& CReader_DocumentAccessible::ShownPageViews(
    CReader_DocView* view) {
  const bool reverse = Window()->IsReverseOrder() != 0;
  if (shown_serial_ != view->GetPageSetSerial() || shown_reverse_ != reverse) {
    shown_ = view->GetVisiblePageViews();
    shown_serial_ = view->GetPageSetSerial();
    shown_reverse_ = reverse;
  }
  return shown_;
}

CReader_PageView* CReader_DocumentAccessible::ShownPageView(CReader_DocView* view, int32_t index) {
  const std::vector<CReader_PageView*>* shown = &ShownPageViews(view);
  if (index < 0) return nullptr;
  // A kept page view that left the layout makes the list stale.
  if (index < static_cast<int32_t>(shown->size()) && !(*shown)[index]->GetRegionData()) {
    shown_serial_ = 0;
    shown = &ShownPageViews(view);
  }
  return index < static_cast<int32_t>(shown->size()) ? (*shown)[index] : nullptr;
}

HRESULT CReader_DocumentAccessible::get_accDescription(VARIANT, BSTR* description) {
  if (HRESULT hr = Check(description); hr != S_OK) return hr;
  *description = nullptr;
  CReader_Document* document = docaccess::DocumentOf(Window());
  if (!document) return S_FALSE;
  CKL_WideString path;
  document->GetFilePath(path, 1);
  CKL_WideString text;
  text.Format(u"%s,%d Pages", static_cast<const char16_t*>(path), document->GetPageCount());
  return AnswerText(description, text);
}

HRESULT CReader_DocumentAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                                VARIANT) {
  if (!target_) return CO_E_OBJNOTCONNECTED;
  if (!left || !top || !width || !height) return E_INVALIDARG;
  const KL_RECT client = Window()->GetClientRect();
  POINT origin{client.left, client.top};
  ::ClientToScreen(Window()->GetWindowHandle(), &origin);
  *left = origin.x;
  *top = origin.y;
  *width = client.right - client.left;
  *height = client.bottom - client.top;
  return S_OK;
}

HRESULT CReader_DocumentAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (HRESULT hr = Check(child); hr != S_OK) return hr;
  VariantInit(child);
  POINT point{x, y};
  ::ScreenToClient(Window()->GetWindowHandle(), &point);
  const KL_RECT client = Window()->GetClientRect();
  const RECT rect{client.left, client.top, client.right, client.bottom};
  if (!PtInRect(&rect, point)) return S_FALSE;
  child->vt = VT_I4;
  child->lVal = CHILDID_SELF;
  CReader_DocView* view = Window()->GetDocView();
  CReader_PageView* page_view = view ? view->GetPageViewAtPoint(point.x, point.y) : nullptr;
  if (page_view) {
    auto* object = static_cast<IAccessible*>(page_view->GetAccessible());
    if (object) {
      VariantInit(child);
      Reader_SetAccessibleVariant(child, object);
    }
  }
  return S_OK;
}
