#include "scripting/module/creader_resizabledialog.h"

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
  initial_client_ = previous_client_ = client;
  const int grip = ::GetSystemMetrics(SM_CXVSCROLL);
  grip_ = ::CreateWindowExW(
      0, u"SCROLLBAR", u"", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
      client.right - grip, client.bottom - grip, grip, grip, m_hWnd,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kSizeGripId)), nullptr, nullptr);
  if (grip_) {
    // Kept out of the erase while shown, so it does not flicker.
    AddAnchor(kSizeGripId, kAnchorMove, kAnchorMove, kAnchorMove, kAnchorMove, 1, -1.0, -1.0, -1.0,
              -1.0);
  }
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  minimum_ = {window.right - window.left, window.bottom - window.top};
  return TRUE;
}

bool CReader_ResizableDialog::AddAnchor(UINT control_id, int left_code, int right_code,
                                        int top_code, int bottom_code) {
  return AddAnchor(control_id, left_code, right_code, top_code, bottom_code, 1, -1.0, -1.0, -1.0,
                   -1.0);
}

bool CReader_ResizableDialog::AddAnchor(UINT control_id, int left_code, int right_code,
                                        int top_code, int bottom_code, int flag_bits,
                                        double x_ratio, double width_ratio, double y_ratio,
                                        double height_ratio) {
  HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(control_id));
  if (!control) return false;
  RECT rect{};
  ::GetWindowRect(control, &rect);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
  const int flags = (left_code & 0xF) | (right_code & 0xF) << 4 | (top_code & 0xF) << 8 |
                    (bottom_code & 0xF) << 12 | (flag_bits & 3) << 16;
  Rule rule{control_id, flags, rect, {x_ratio, width_ratio, y_ratio, height_ratio}};
  for (Rule& existing : rules_) {
    if (existing.id == control_id) {
      existing = rule;
      return true;
    }
  }
  rules_.push_back(rule);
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

void CReader_ResizableDialog::LayoutChild(Rule& rule, int drag_code, const RECT& now,
                                          const RECT& previous, const RECT& initial, HDWP& batch) {
  (void)initial;
  const int f = rule.flags;
  int horizontal = 0;
  if ((drag_code & kDragLeft) && (f & 0xF)) {
    horizontal = f & 0xF;
  } else if (drag_code & kDragRight) {
    horizontal = (f >> 4) & 0xF;
  }
  int vertical = 0;
  if ((drag_code & kDragTop) && ((f >> 8) & 0xF)) {
    vertical = (f >> 8) & 0xF;
  } else if (drag_code & kDragBottom) {
    vertical = (f >> 12) & 0xF;
  }
  RECT r = rule.rect;
  Place(horizontal, r.left, r.right, previous.right - previous.left, now.right - now.left);
  Place(vertical, r.top, r.bottom, previous.bottom - previous.top, now.bottom - now.top);
  HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(rule.id));
  if (control && !::EqualRect(&r, &rule.rect)) {
    const bool repaint = (f & kRuleRepaint) != 0;
    if (repaint) ::InvalidateRect(control, nullptr, TRUE);
    if (batch) {
      batch = ::DeferWindowPos(batch, control, nullptr, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (repaint) {
      ::InvalidateRect(m_hWnd, &rule.rect, TRUE);
      ::UpdateWindow(m_hWnd);
    }
  }
  rule.rect = r;
}

void CReader_ResizableDialog::OnSize(UINT type, int cx, int cy) {
  FwDialog::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || rules_.empty()) return;
  RECT now{};
  ::GetClientRect(m_hWnd, &now);
  // Which half of the window the cursor is in tells the dragged edge.
  const DWORD pos = ::GetMessagePos();
  POINT cursor{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
  ::ScreenToClient(m_hWnd, &cursor);
  const POINT centre{(now.left + now.right) / 2, (now.top + now.bottom) / 2};
  int code = 0;
  if (now.right - now.left != previous_client_.right - previous_client_.left) {
    code |= cursor.x < centre.x ? kDragLeft : kDragRight;
  }
  if (now.bottom - now.top != previous_client_.bottom - previous_client_.top) {
    code |= cursor.y < centre.y ? kDragTop : kDragBottom;
  }
  if (code == 0) return;
  HDWP batch = ::BeginDeferWindowPos(static_cast<int>(rules_.size()));
  for (Rule& rule : rules_) LayoutChild(rule, code, now, previous_client_, initial_client_, batch);
  if (batch) ::EndDeferWindowPos(batch);
  previous_client_ = now;
  (void)cx;
  (void)cy;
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
  const bool clips = (::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & WS_CLIPCHILDREN) != 0;
  for (const Rule& rule : rules_) {
    if (clips || !(rule.flags & kRuleNoErase)) continue;
    HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(rule.id));
    if (!control || !::IsWindowVisible(control)) continue;
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    ::ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  const BOOL erased = FwDialog::OnEraseBkgnd(dc);
  ::RestoreDC(dc, saved);
  return erased;
}
