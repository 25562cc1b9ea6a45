#include "platform/framework/fw_control_bar.h"

#include <algorithm>
#include <mutex>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_messages.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_kernel.h"

const FwRuntimeClass FwControlBar::kClass = FwRuntimeClassOf<FwControlBar, FwWnd>("FwControlBar");

BOOL FwRegisterControlBarClass() {
  static std::once_flag once;
  static BOOL registered = FALSE;
  std::call_once(once, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kFwControlBarClass;
    registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  });
  return registered;
}

SIZE FwControlBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  constexpr LONG kWhole = 32767;
  if (horizontal) return SIZE{stretch ? kWhole : m_sizeDefault.cx, m_sizeDefault.cy};
  return SIZE{m_sizeDefault.cx, stretch ? kWhole : m_sizeDefault.cy};
}

FwFrameWnd* FwControlBar::GetDockingFrame() const { return FwGetParentFrame(m_hWnd); }

LRESULT FwControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<FwSizeParentParams*>(lParam);
  const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
  if (!layout || !(GetStyle() & WS_VISIBLE) || !align) return 0;
  const bool horizontal = (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
  SIZE size = CalcFixedLayout(layout->stretch, horizontal);
  RECT& r = layout->rect;
  size.cx = std::clamp<LONG>(size.cx, 0, std::max<LONG>(r.right - r.left, 0));
  size.cy = std::clamp<LONG>(size.cy, 0, std::max<LONG>(r.bottom - r.top, 0));
  RECT bar{};
  if (align & CBRS_ALIGN_TOP) {
    bar = {r.left, r.top, r.left + size.cx, r.top + size.cy};
    r.top += size.cy;
  } else if (align & CBRS_ALIGN_BOTTOM) {
    bar = {r.left, r.bottom - size.cy, r.left + size.cx, r.bottom};
    r.bottom -= size.cy;
  } else if (align & CBRS_ALIGN_LEFT) {
    bar = {r.left, r.top, r.left + size.cx, r.top + size.cy};
    r.left += size.cx;
  } else {
    bar = {r.right - size.cx, r.top, r.right, r.top + size.cy};
    r.right -= size.cx;
  }
  if (horizontal) {
    layout->size.cy += size.cy;
    layout->size.cx = std::max(layout->size.cx, size.cx);
  } else {
    layout->size.cx += size.cx;
    layout->size.cy = std::max(layout->size.cy, size.cy);
  }
  if (layout->hdwp) {
    layout->hdwp =
        DeferWindowPos(layout->hdwp, m_hWnd, nullptr, bar.left, bar.top, bar.right - bar.left,
                       bar.bottom - bar.top, SWP_NOACTIVATE | SWP_NOZORDER);
  } else if (layout->record) {
    layout->record->push_back(FwBarPlace{m_hWnd, bar, -1});
  }
  return 0;
}

BOOL FwControlBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_SIZEPARENT:
      *result = OnSizeParent(wParam, lParam);
      return TRUE;
    case WM_IDLEUPDATECMDUI:
      if (GetStyle() & WS_VISIBLE) {
        if (FwFrameWnd* frame = GetDockingFrame()) OnUpdateCmdUI(frame, static_cast<BOOL>(wParam));
      }
      *result = 0;
      return TRUE;
    default:
      return FwWnd::OnMessage(message, wParam, lParam, result);
  }
}

BOOL FwControlBar::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  if (FwWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
  // The bar's controls command the frame it belongs to.
  FwFrameWnd* frame = GetDockingFrame();
  return frame && frame->OnCmdMsg(id, code, extra, info);
}

void FwControlBar::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}
