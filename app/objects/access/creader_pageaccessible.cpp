#include "app/objects/access/creader_accessible.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace pageaccess {

IReader_AnnotCapture* Router() {
  CReader_App* app = Reader_GetApp();
  return app ? static_cast<IReader_AnnotCapture*>(app->GetAnnotEventRouter()) : nullptr;
}

// The annotation's object from the router; borrowed, null when it gives none.
IUnknown* AnnotObject(IReader_AnnotCapture* router, CReader_PageView* page_view,
                      CReader_Annot* annot) {
  return router && annot ? static_cast<IUnknown*>(router->GetAccessible(page_view, annot))
                         : nullptr;
}

HWND WindowOf(CReader_PageView* page_view) {
  IReader_PageWindow* window = page_view->GetPageWindow();
  return window ? window->GetWindowHandle() : nullptr;
}

}  // namespace pageaccess

template <typename Visit>
bool CReader_PageAccessible::ForEachAnnotObject(bool backwards, Visit visit) const {
  CReader_Page* page = PageView()->GetPage();
  IReader_AnnotCapture* router = pageaccess::Router();
  if (!page || !router) return false;
  const int32_t count = page->CountAnnots();
  for (int32_t n = 0; n < count; ++n) {
    const int32_t index = backwards ? count - 1 - n : n;
    IUnknown* object = pageaccess::AnnotObject(router, PageView(), page->GetAnnot(index));
    if (object && visit(object)) return true;
  }
  return false;
}

HRESULT CReader_PageAccessible::get_accParent(IDispatch** parent) {
  if (HRESULT hr = Check(parent); hr != S_OK) return hr;
  *parent = nullptr;
  IAccessible* object = nullptr;
  AccessibleObjectFromWindow(pageaccess::WindowOf(PageView()), static_cast<DWORD>(OBJID_CLIENT),
                             IID_IAccessible, reinterpret_cast<void**>(&object));
  if (!object) return S_FALSE;
  *parent = object;
  return S_OK;
}

HRESULT CReader_PageAccessible::get_accChildCount(LONG* count) {
  if (HRESULT hr = Check(count); hr != S_OK) return hr;
  LONG found = 0;
  ForEachAnnotObject(false, [&](IUnknown*) {
    ++found;
    return false;
  });
  *count = found;
  return S_OK;
}

HRESULT CReader_PageAccessible::get_accChild(VARIANT child, IDispatch** out) {
  if (HRESULT hr = Check(out); hr != S_OK) return hr;
  *out = nullptr;
  // Clients send VT_I4 identifiers; the type is not looked at.
  const LONG id = child.lVal;
  if (id == CHILDID_SELF) {
    AddRef();
    *out = this;
    return S_OK;
  }
  if (id < 0) return E_INVALIDARG;
  LONG seen = 0;
  IUnknown* found = nullptr;
  ForEachAnnotObject(false, [&](IUnknown* object) {
    if (++seen < id) return false;
    found = object;
    return true;
  });
  if (!found) return E_INVALIDARG;
  IDispatch* dispatch = nullptr;
  if (FAILED(found->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
    return E_INVALIDARG;
  *out = dispatch;
  return S_OK;
}

HRESULT CReader_PageAccessible::get_accDescription(VARIANT, BSTR* description) {
  if (HRESULT hr = Check(description); hr != S_OK) return hr;
  *description = nullptr;
  CReader_Page* page = PageView()->GetPage();
  if (!page || !page->GetDocument()) return S_FALSE;
  CKL_WideString text;
  text.Format(u"%s %d", u"Page", PageView()->GetPageIndex() + 1);
  return AnswerText(description, text);
}

LONG CReader_PageAccessible::State() const {
  return PageView()->GetRegionData() ? 0 : STATE_SYSTEM_INVISIBLE;
}

HRESULT CReader_PageAccessible::get_accFocus(VARIANT* child) {
  if (HRESULT hr = Check(child); hr != S_OK) return hr;
  VariantInit(child);
  HWND focus = GetFocus();
  if (focus != pageaccess::WindowOf(PageView())) {
    IAccessible* object = nullptr;
    const HRESULT hr =
        AccessibleObjectFromWindow(focus, static_cast<DWORD>(OBJID_WINDOW), IID_IAccessible,
                                   reinterpret_cast<void**>(&object));
    if (object) {
      child->vt = VT_DISPATCH;
      child->pdispVal = object;
    }
    return hr;
  }
  CReader_Page* page = PageView()->GetPage();
  CReader_Annot* annot = page ? page->GetFocusAnnot() : nullptr;
  if (!annot) {
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    return S_OK;
  }
  Reader_SetAccessibleVariant(child,
                              pageaccess::AnnotObject(pageaccess::Router(), PageView(), annot));
  return S_OK;
}

HRESULT CReader_PageAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                            VARIANT) {
  if (!target_) return CO_E_OBJNOTCONNECTED;
  if (!left || !top || !width || !height) return E_INVALIDARG;
  CKL_FloatRect visible;
  PageView()->GetVisiblePageRect(&visible);
  KL_RECT rect{};
  PageView()->PageRectToDevice(visible, &rect);
  POINT origin{rect.left, rect.top};
  ::ClientToScreen(pageaccess::WindowOf(PageView()), &origin);
  *left = origin.x;
  *top = origin.y;
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
  return S_OK;
}

HRESULT CReader_PageAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (HRESULT hr = Check(end); hr != S_OK) return hr;
  VariantInit(end);
  if (direction >= NAVDIR_UP && direction <= NAVDIR_RIGHT) return S_OK;
  if (direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  if (start.lVal != CHILDID_SELF) return S_OK;
  if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
    ForEachAnnotObject(direction == NAVDIR_LASTCHILD, [&](IUnknown* object) {
      Reader_SetAccessibleVariant(end, object);
      return true;
    });
    return S_OK;
  }
  CReader_Page* page = PageView()->GetPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return S_OK;
  const int32_t index = PageView()->GetPageIndex() + (direction == NAVDIR_NEXT ? 1 : -1);
  if (index < 0 || index >= document->GetPageCount()) return S_OK;
  CReader_Page* other = document->GetPage(index);
  CReader_PageView* other_view =
      other ? other->FindPageViewByWindow(PageView()->GetPageWindow()) : nullptr;
  if (other_view)
    Reader_SetAccessibleVariant(end, static_cast<IAccessible*>(other_view->GetAccessible()));
  return S_OK;
}

HRESULT CReader_PageAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (HRESULT hr = Check(child); hr != S_OK) return hr;
  VariantInit(child);
  POINT point{x, y};
  ::ScreenToClient(pageaccess::WindowOf(PageView()), &point);
  KL_RECT page_rect{};
  PageView()->GetPageRect(&page_rect);
  const RECT rect{page_rect.left, page_rect.top, page_rect.right, page_rect.bottom};
  if (!PtInRect(&rect, point)) return S_FALSE;
  child->vt = VT_I4;
  child->lVal = CHILDID_SELF;
  CReader_Annot* annot = PageView()->GetAnnotAtPoint(point.x, point.y, nullptr);
  if (IUnknown* object = pageaccess::AnnotObject(pageaccess::Router(), PageView(), annot)) {
    VariantInit(child);
    Reader_SetAccessibleVariant(child, object);
  }
  return S_OK;
}
