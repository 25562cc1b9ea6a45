#include "media/richmedia/cshockwaveflash.h"

#include <algorithm>

#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_matrix.h"
#include "media/richmedia/creader_richmediaannot.h"
#include "media/richmedia/richmedia_strings.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "platform/com/com_base.h"
#include "platform/com/oleauto_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"

namespace {

// {D27CDB6E-AE6D-11CF-96B8-444553540000}
constexpr CLSID kFlashClassId = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr int32_t kDispidFlashVars = 0xAA;
constexpr int32_t kDispidLoadMovie = 0x8E;
constexpr int32_t kDispidPlay = 0x70;

// The page view of the annotation's page whose window is window, or null.
CReader_PageView* PageViewInWindow(CReader_RichMediaAnnot* annot, HWND window) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  if (!page || !window) return nullptr;
  for (int32_t i = 0; i < page->CountPageViews(); ++i) {
    CReader_PageView* view = page->GetPageView(i);
    if (view && view->GetWindowHandle() == window) return view;
  }
  return nullptr;
}

}  // namespace

CShockwaveFlash::CShockwaveFlash(CReader_App* app, CReader_RichMediaAnnot* poster)
    : app_(app), poster_(poster) {}

CShockwaveFlash::~CShockwaveFlash() {
  if (m_hWnd) DestroyWindow();
}

BOOL CShockwaveFlash::Create(DWORD style, const RECT& rect, HWND parent, UINT id) {
  if (m_hWnd) return FALSE;
  FwWnd* parent_wnd = parent ? FwWnd::FromHandle(parent) : nullptr;
  if (CreateControl(kFlashClassId, u"ShockwaveFlash", style, rect, parent_wnd, id)) {
    has_control_ = true;
    return TRUE;
  }
  // A popup takes no id at creation; it is set afterwards, as for a child.
  const bool child = (style & WS_CHILD) != 0;
  if (!CreateEx(0, nullptr, u"ShockwaveFlash", style, rect, parent, child ? id : 0)) return FALSE;
  if (!child) SetWindowLongPtrW(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(id));
  return TRUE;
}

bool CShockwaveFlash::Invoke(int32_t dispid, uint16_t flags, VARIANT* args, uint32_t count) {
  IUnknown* unknown = has_control_ ? GetControlUnknown() : nullptr;
  IDispatch* dispatch = nullptr;
  if (!unknown ||
      FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))) ||
      !dispatch)
    return false;
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{args, flags == DISPATCH_PROPERTYPUT ? &named : nullptr, count,
                    flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
  const HRESULT result =
      dispatch->Invoke(dispid, IID_NULL, 0, flags, &params, nullptr, nullptr, nullptr);
  dispatch->Release();
  return SUCCEEDED(result);
}

void CShockwaveFlash::SetFlashVars(const CKL_WideString& vars) {
  if (has_control_) {
    VARIANT arg{};
    VariantInit(&arg);
    arg.vt = VT_BSTR;
    arg.bstrVal = SysAllocString(vars.operator const char16_t*());
    Invoke(kDispidFlashVars, DISPATCH_PROPERTYPUT, &arg, 1);
    SysFreeString(arg.bstrVal);
    return;
  }
  calls_.push_back("FlashVars");
  flash_vars_ = vars;
}

void CShockwaveFlash::LoadMovie(int32_t layer, const CKL_WideString& path) {
  if (has_control_) {
    // Arguments go in reverse order.
    VARIANT args[2]{};
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = VT_BSTR;
    args[0].bstrVal = SysAllocString(path.operator const char16_t*());
    args[1].vt = VT_I4;
    args[1].lVal = layer;
    Invoke(kDispidLoadMovie, DISPATCH_METHOD, args, 2);
    SysFreeString(args[0].bstrVal);
    return;
  }
  calls_.push_back("LoadMovie");
  movie_ = path;
}

void CShockwaveFlash::Play() {
  if (has_control_) {
    Invoke(kDispidPlay, DISPATCH_METHOD, nullptr, 0);
    return;
  }
  calls_.push_back("Play");
}

LRESULT CShockwaveFlash::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!has_control_) {
    if (message == WM_PAINT) {
      Paint();
      return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
  }
  return FwWnd::WindowProc(message, wParam, lParam);
}

void CShockwaveFlash::Paint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &client, white);
  DeleteObject(white);
  if (poster_) {
    CKL_Matrix matrix;
    bool have_matrix = false;
    // In a page view: the page view's own matrix, so the poster lies
    // exactly where the page shows the annotation.
    if (CReader_PageView* view = PageViewInWindow(poster_, ::GetParent(m_hWnd))) {
      if (view->GetPageMatrix(matrix)) {
        POINT origin{0, 0};
        MapWindowPoints(m_hWnd, view->GetWindowHandle(), &origin, 1);
        matrix.Translate(static_cast<float>(-origin.x), static_cast<float>(-origin.y));
        have_matrix = true;
      }
    }
    // In a window of its own: the annotation's rectangle scaled to fit the
    // client area, centred.
    CKL_FloatRect rect = poster_->GetRect();
    rect.Normalize();
    const float width = rect.right - rect.left;
    const float height = rect.top - rect.bottom;
    if (!have_matrix && width > 0 && height > 0 && client.right > 0 && client.bottom > 0) {
      const float scale = std::min(client.right / width, client.bottom / height);
      const float dx = (client.right - width * scale) / 2;
      const float dy = (client.bottom - height * scale) / 2;
      matrix = CKL_Matrix(scale, 0, 0, -scale, dx - rect.left * scale, dy + rect.top * scale);
      have_matrix = true;
    }
    if (have_matrix) {
      CKL_WindowsDevice device(dc, false);
      poster_->DrawAppearance(&device, matrix, kAppearanceNormal, nullptr);
    }
  }
  const CKL_WideString line = RichMedia_LoadString(app_, kRichMediaStringNoPlayer);
  if (!line.IsEmpty()) {
    // Dark text on a light band, readable over any poster.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT text = client;
    DrawTextW(dc, line.operator const char16_t*(), line.GetLength(), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old_font);
  }
  EndPaint(m_hWnd, &paint);
}
