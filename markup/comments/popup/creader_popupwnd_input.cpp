// The popup window's messages: painting, sizing, the three kinds of drag,
// the close box, the context menu, keys, the wheel, hover and focus.
#include <algorithm>

#include "app/objects/access/ireader_inputpanel.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/comments/popup/creader_popupconnectorwnd.h"
#include "markup/comments/popup/creader_popupwnd.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"
#include "widgets/cpwl_note.h"

namespace popupwnd_input_detail {

bool IsDragKind(int32_t code) {
  return code == PWL_NOTEHIT_TITLE || code == PWL_NOTEHIT_LEFTGRIP || code == PWL_NOTEHIT_RIGHTGRIP;
}

POINT ScreenPoint(HWND hwnd, POINT client) {
  ::ClientToScreen(hwnd, &client);
  return client;
}

}  // namespace popupwnd_input_detail

namespace pwi = popupwnd_input_detail;

LRESULT CReader_PopupWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_hWnd && input_panel_ && input_panel_->WndProc(message, wParam, lParam) == 1) return 0;
  return FwWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CReader_PopupWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_MOUSEHOVER:
      ShowConnector(1);
      *result = 0;
      return TRUE;
    case WM_MOUSELEAVE:
      tracking_ = 0;
      ShowConnector(0);
      *result = 0;
      return TRUE;
    default:
      return FwWnd::OnMessage(message, wParam, lParam, result);
  }
}

BOOL CReader_PopupWnd::OnEraseBkgnd(HDC) { return TRUE; }

void CReader_PopupWnd::Paint(HDC dc, int32_t width, int32_t height) {
  if (dragging_) {
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  if (!note_ || !note_->IsValid()) return;
  CKL_WindowsDevice device(dc, false);
  const CKL_Matrix matrix = GetRootToDeviceMatrix(nullptr);
  note_->DrawAppearance(&device, &matrix);
}

void CReader_PopupWnd::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int32_t width = client.right;
  const int32_t height = client.bottom;
  HDC memory = active_ && width > 0 && height > 0 ? CreateCompatibleDC(dc) : nullptr;
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, width, height) : nullptr;
  if (memory && bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The composed pixels under the window, read through the parent's DC,
    // so the note draws over what the page shows there without flicker.
    HWND parent = ::GetParent(m_hWnd);
    POINT origin{0, 0};
    ::MapWindowPoints(m_hWnd, parent, &origin, 1);
    if (HDC under = ::GetDC(parent)) {
      BitBlt(memory, 0, 0, width, height, under, origin.x, origin.y, SRCCOPY);
      ::ReleaseDC(parent, under);
    }
    Paint(memory, width, height);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  } else {
    Paint(dc, width, height);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  EndPaint(m_hWnd, &paint);
}

void CReader_PopupWnd::OnSize(UINT, int cx, int cy) {
  if (cx == width_ && cy == height_) return;
  width_ = cx;
  height_ = cy;
  if (!note_ || !note_->IsValid()) return;
  note_->SetRefreshEnabled(false);
  note_->Move(CKL_FloatRect(0, static_cast<KL_FLOAT>(cx), 0, static_cast<KL_FLOAT>(cy)), true,
              false);
  note_->SetRefreshEnabled(true);
}

RECT CReader_PopupWnd::DragRect(POINT screen) const {
  const LONG dx = screen.x - press_point_.x;
  const LONG dy = screen.y - press_point_.y;
  RECT rect = press_rect_;
  switch (hit_code_) {
    case PWL_NOTEHIT_TITLE:
      OffsetRect(&rect, dx, dy);
      break;
    case PWL_NOTEHIT_LEFTGRIP:
      rect.left += dx;
      rect.bottom += dy;
      break;
    case PWL_NOTEHIT_RIGHTGRIP:
      rect.right += dx;
      rect.bottom += dy;
      break;
    default:
      break;
  }
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  return rect;
}

void CReader_PopupWnd::OnLButtonDown(UINT, POINT point) {
  ::SetFocus(m_hWnd);
  if (!focused_) Activate();
  if (!note_ || !note_->IsValid()) return;
  const CKL_PointF widget = ToWidget(point);
  hit_code_ = note_->NoteHitTest(widget);
  press_point_ = pwi::ScreenPoint(m_hWnd, point);
  ::GetWindowRect(m_hWnd, &press_rect_);
  if (hit_code_ != PWL_NOTEHIT_OPTIONS) {
    ::SetCapture(m_hWnd);
    dragging_ = 1;
  }
  note_->OnLButtonDown(widget);
  first_move_ = 0;
}

void CReader_PopupWnd::OnMouseMove(UINT, POINT point) {
  if (dragging_ && pwi::IsDragKind(hit_code_)) {
    const RECT dragged = DragRect(pwi::ScreenPoint(m_hWnd, point));
    KL_RECT rect{dragged.left, dragged.top, dragged.right, dragged.bottom};
    ConstrainRect(rect, true);
    ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
    MoveTo(rect, true, false, false, false, false);
    if (!first_move_) {
      // The first move leaves the frame of the note behind on the parent's
      // side; the strips along the right and bottom edges are drawn again.
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      RECT right{client.right - 1, client.top, client.right, client.bottom};
      RECT bottom{client.left, client.bottom - 1, client.right, client.bottom};
      InflateRect(&right, 1, 1);
      InflateRect(&bottom, 1, 1);
      ::InvalidateRect(m_hWnd, &right, FALSE);
      ::InvalidateRect(m_hWnd, &bottom, FALSE);
      ShowConnector(0);
      first_move_ = 1;
    }
    return;
  }
  if (!tracking_) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_HOVER | TME_LEAVE;
    track.hwndTrack = m_hWnd;
    track.dwHoverTime = 1;
    if (::TrackMouseEvent(&track)) tracking_ = 1;
  }
  if (note_ && note_->IsValid()) note_->OnMouseMove(ToWidget(point));
}

void CReader_PopupWnd::EndDrag(POINT screen) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  dragging_ = 0;
  if (pwi::IsDragKind(hit_code_) && (screen.x != press_point_.x || screen.y != press_point_.y)) {
    RECT rect = DragRect(screen);
    ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
    MoveTo(KL_RECT{rect.left, rect.top, rect.right, rect.bottom}, true, true, false, false, true);
    ShowConnector(1);
  }
}

void CReader_PopupWnd::OnLButtonUp(UINT, POINT point) {
  const int32_t code = hit_code_;
  EndDrag(pwi::ScreenPoint(m_hWnd, point));
  const CKL_PointF widget = ToWidget(point);
  if (code == PWL_NOTEHIT_CLOSE && note_ && note_->NoteHitTest(widget) == PWL_NOTEHIT_CLOSE)
    Show(0);
  hit_code_ = 0;
  if (note_ && note_->IsValid()) note_->OnLButtonUp(widget);
}

void CReader_PopupWnd::FinishDrag() {
  if (!m_hWnd || !dragging_) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(m_hWnd, &cursor);
  OnLButtonUp(0, cursor);
}

void CReader_PopupWnd::OnLButtonDblClk(UINT, POINT point) {
  if (note_ && note_->IsValid()) note_->OnLButtonDblClk(ToWidget(point));
}

void CReader_PopupWnd::OnRButtonDown(UINT, POINT point) {
  ::SetFocus(m_hWnd);
  if (!focused_) Activate();
  if (note_ && note_->IsValid()) note_->OnRButtonDown(ToWidget(point));
}

void CReader_PopupWnd::OnRButtonUp(UINT, POINT point) {
  const bool taken = note_ && note_->IsValid() && note_->OnRButtonUp(ToWidget(point));
  if (taken || dragging_ || !notify_enabled_ || !notify_) return;
  const POINT screen = pwi::ScreenPoint(m_hWnd, point);
  notify_->OnPopupMenu(screen.x, screen.y);
}

void CReader_PopupWnd::OnKeyDown(UINT vk, UINT, UINT) {
  if (!dragging_ && note_ && note_->IsValid()) note_->OnKeyDown(static_cast<KL_WORD>(vk));
}

void CReader_PopupWnd::OnChar(UINT ch, UINT, UINT) {
  if (!dragging_ && note_ && note_->IsValid()) note_->OnChar(static_cast<KL_WORD>(ch));
}

BOOL CReader_PopupWnd::OnMouseWheel(UINT flags, short delta, POINT screen) {
  if (::GetFocus() != m_hWnd) {
    ShowConnector(1);
    return static_cast<BOOL>(Default());
  }
  if (dragging_) return TRUE;
  ShowConnector(0);
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  if (!PtInRect(&window, screen)) return static_cast<BOOL>(Default());
  POINT client = screen;
  ::ScreenToClient(m_hWnd, &client);
  if (note_ && note_->IsValid() && note_->OnMouseWheel(delta, ToWidget(client))) return TRUE;
  HWND page_window = page_view_ ? page_view_->GetWindowHandle() : nullptr;
  if (page_window) {
    POINT target = screen;
    ::ScreenToClient(page_window, &target);
    ::SendMessageW(page_window, WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<WORD>(delta)),
                   MAKELPARAM(target.x, target.y));
  }
  return TRUE;
}

void CReader_PopupWnd::OnSetFocus(FwWnd*) {
  if (app_) app_->RegisterSelectionHandler(this);
  if (!focused_) Activate();
}

void CReader_PopupWnd::OnKillFocus(FwWnd*) {
  if (focused_) Deactivate(1);
  if (app_) app_->UnregisterSelectionHandler(this);
}

void CReader_PopupWnd::OnDestroy() {
  // When the page window goes first its input panel is already gone: the
  // parent hears WM_DESTROY before its children.
  input_panel_ = nullptr;
  if (notify_) notify_->OnDestroyed();
  if (note_ && note_->IsValid()) {
    note_->EnableNotify(false);
    note_->KillFocus();
    note_->Destroy();
  }
  if (connector_) {
    if (connector_->m_hWnd && ::IsWindow(connector_->m_hWnd)) connector_->DestroyWindow();
    connector_.reset();
  }
  if (app_) app_->UnregisterSelectionHandler(this);
  created_ = 0;
  FwWnd::OnDestroy();
}
