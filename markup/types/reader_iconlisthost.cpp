#include "markup/types/reader_iconlisthost.h"

#include "annot/modules/creader_systemhandle.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"
#include "widgets/cpwl_fontresolver.h"

CReader_IconListHost::CReader_IconListHost(CReader_App* app, bool focus_list_on_press)
    : app_(app), focus_list_on_press_(focus_list_on_press) {}

CReader_IconListHost::~CReader_IconListHost() { DestroyList(); }

CPWL_CreateParam CReader_IconListHost::ListParam(KL_DWORD style, const CKL_FloatRect& rect) {
  CReader_SystemHandle* system = Reader_GetSystemHandle(app_);
  fonts_ = std::make_unique<CPWL_FontResolver>(system);
  CPWL_CreateParam param;
  param.rect = rect;
  param.style = style;
  param.background_color = CPWL_Color(PWL_COLORTYPE_RGB, 1, 1, 1);
  param.system_handle = system;
  param.font_provider = fonts_.get();
  param.attached_window = m_hWnd;
  param.provider = this;
  return param;
}

void CReader_IconListHost::CreateList(int32_t count, const CPWL_CreateParam& param) {
  list_ = std::make_unique<CPWL_IconList>(count);
  list_->Create(param);
  list_->SetNotify(target_);
}

void CReader_IconListHost::DestroyList() {
  if (list_) {
    list_->Destroy();
    list_.reset();
  }
  fonts_.reset();
}

int32_t CReader_IconListHost::ClientHeight() const {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  return client.bottom;
}

CKL_Matrix CReader_IconListHost::GetRootToDeviceMatrix(void*) {
  return CKL_Matrix(1, 0, 0, -1, 0, static_cast<KL_FLOAT>(ClientHeight()));
}

CKL_PointF CReader_IconListHost::ToWidget(LPARAM lParam) const {
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  return CKL_PointF{static_cast<KL_FLOAT>(x), static_cast<KL_FLOAT>(ClientHeight() - y)};
}

CKL_PointF CReader_IconListHost::WheelPointToWidget(LPARAM lParam) const {
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ::ScreenToClient(m_hWnd, &point);
  return ToWidget(MAKELPARAM(point.x, point.y));
}

void CReader_IconListHost::Paint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  HDC memory = client.right > 0 && client.bottom > 0 ? CreateCompatibleDC(dc) : nullptr;
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, client.right, client.bottom) : nullptr;
  if (memory && bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    if (list_) {
      CKL_WindowsDevice device(memory, false);
      const CKL_Matrix matrix = GetRootToDeviceMatrix(nullptr);
      list_->DrawAppearance(&device, &matrix);
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  EndPaint(m_hWnd, &paint);
}

LRESULT CReader_IconListHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN:
      ::SetFocus(m_hWnd);
      if (list_) {
        if (focus_list_on_press_) list_->SetFocus();
        list_->OnLButtonDown(ToWidget(lParam));
      }
      ::SetCapture(m_hWnd);
      return 0;
    case WM_LBUTTONUP:
      ::ReleaseCapture();
      if (list_) list_->OnLButtonUp(ToWidget(lParam));
      return 0;
    case WM_MOUSEMOVE:
      if (list_) list_->OnMouseMove(ToWidget(lParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      if (list_) list_->OnLButtonDblClk(ToWidget(lParam));
      return 0;
    case WM_RBUTTONDOWN:
      if (list_) list_->OnRButtonDown(ToWidget(lParam));
      return 0;
    case WM_RBUTTONUP:
      if (list_) list_->OnRButtonUp(ToWidget(lParam));
      return 0;
    case WM_MOUSEWHEEL:
      if (list_)
        list_->OnMouseWheel(static_cast<KL_INT16>(HIWORD(wParam)), WheelPointToWidget(lParam));
      return 0;
    case WM_KEYDOWN:
      if (list_) list_->OnKeyDown(static_cast<KL_WORD>(wParam));
      return 0;
    case WM_CHAR:
      if (list_) list_->OnChar(static_cast<KL_WORD>(wParam));
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      if (list_) {
        if (message == WM_SETFOCUS)
          list_->SetFocus();
        else
          list_->KillFocus();
      }
      const LRESULT result = FwWnd::WindowProc(message, wParam, lParam);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return result;
    }
    case WM_ENABLE:
      if (list_) list_->EnableWindow(wParam != 0);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return FwWnd::WindowProc(message, wParam, lParam) | kDialogCode;
    case WM_DESTROY:
      DestroyList();
      break;
    default:
      break;
  }
  return FwWnd::WindowProc(message, wParam, lParam);
}
