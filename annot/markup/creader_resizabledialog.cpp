#include "annot/markup/creader_resizabledialog.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/win.h"

CReader_ResizableDialog::CReader_ResizableDialog(UINT template_id, FwWnd* parent)
    : FwDialog(template_id, parent) {}

CReader_ResizableDialog::~CReader_ResizableDialog() = default;

BOOL CReader_ResizableDialog::OnInitDialog() {
  FwDialog::OnInitDialog();
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  first_client_ = {client.right - client.left, client.bottom - client.top};
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  minimum_ = {window.right - window.left, window.bottom - window.top};
  const int grip = ::GetSystemMetrics(SM_CXVSCROLL);
  grip_ = ::CreateWindowExW(
      0, u"SCROLLBAR", u"", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
      client.right - grip, client.bottom - grip, grip, grip, m_hWnd,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kSizeGripId)), nullptr, nullptr);
  if (grip_) AddAnchor(kSizeGripId, kAnchorMove, kAnchorMove, kAnchorMove, kAnchorMove);
  return TRUE;
}

bool CReader_ResizableDialog::AddAnchor(UINT control_id, int left_code, int right_code,
                                        int top_code, int bottom_code) {
  HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(control_id));
  if (!control) return false;
  RECT rect{};
  ::GetWindowRect(control, &rect);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
  anchors_.push_back({control, rect, {left_code, right_code, top_code, bottom_code}});
  return true;
}

void CReader_ResizableDialog::Place(int code, LONG& near_edge, LONG& far_edge, int old_extent,
                                    int new_extent) {
  const int delta = new_extent - old_extent;
  switch (code) {
    case kAnchorStretch:
      far_edge += delta;
      break;
    case kAnchorMove:
      near_edge += delta;
      far_edge += delta;
      break;
    case kAnchorCentre:
      near_edge += delta / 2;
      far_edge += delta / 2;
      break;
    case kAnchorScale:
      if (old_extent > 0) {
        near_edge = near_edge * new_extent / old_extent;
        far_edge = far_edge * new_extent / old_extent;
      }
      break;
    default:
      break;
  }
}

void CReader_ResizableDialog::OnSize(UINT type, int cx, int cy) {
  FwDialog::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || anchors_.empty() || first_client_.cx <= 0) return;
  // Which edge is dragged decides which code of a pair applies.
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(m_hWnd, &cursor);
  const bool left_dragged = cursor.x < cx / 2;
  const bool top_dragged = cursor.y < cy / 2;
  HDWP batch = ::BeginDeferWindowPos(static_cast<int>(anchors_.size()));
  for (const Anchor& anchor : anchors_) {
    RECT r = anchor.rect;
    Place(anchor.codes[left_dragged ? 0 : 1], r.left, r.right, first_client_.cx, cx);
    Place(anchor.codes[top_dragged ? 2 : 3], r.top, r.bottom, first_client_.cy, cy);
    if (batch)
      batch = ::DeferWindowPos(batch, anchor.control, nullptr, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (batch) ::EndDeferWindowPos(batch);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CReader_ResizableDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  FwDialog::OnGetMinMaxInfo(info);
  if (info && minimum_.cx > 0) info->ptMinTrackSize = {minimum_.cx, minimum_.cy};
}

void CReader_ResizableDialog::OnWindowPosChanging(WINDOWPOS* pos) {
  FwDialog::OnWindowPosChanging(pos);
  // A size asked for in code is held to the minimum as a drag is; a
  // minimised window keeps the size the system gives it.
  if (!pos || (pos->flags & SWP_NOSIZE) || minimum_.cx <= 0 || ::IsIconic(m_hWnd)) return;
  if (pos->cx < minimum_.cx) pos->cx = minimum_.cx;
  if (pos->cy < minimum_.cy) pos->cy = minimum_.cy;
}

BOOL CReader_ResizableDialog::OnEraseBkgnd(HDC dc) {
  const int saved = ::SaveDC(dc);
  for (const Anchor& anchor : anchors_) {
    if (!::IsWindowVisible(anchor.control)) continue;
    RECT r{};
    ::GetWindowRect(anchor.control, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    ::ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  const BOOL erased = FwDialog::OnEraseBkgnd(dc);
  ::RestoreDC(dc, saved);
  return erased;
}
