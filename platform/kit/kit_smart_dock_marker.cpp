#include "platform/kit/kit_smart_dock_marker.h"

#include "platform/framework/fw_control_bar.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitSmartDockMarker::kClass =
    FwRuntimeClassOf<KitSmartDockMarker, FwWnd>("KitSmartDockMarker");

KitSmartDockMarker::Side KitSmartDockMarker::SideOf(int marker) {
  switch (marker) {
    case kLeft:
    case kCentreLeft:
      return kSideLeft;
    case kRight:
    case kCentreRight:
      return kSideRight;
    case kTop:
    case kCentreTop:
      return kSideTop;
    case kBottom:
    case kCentreBottom:
      return kSideBottom;
    default:
      return kSideNone;
  }
}

DWORD KitSmartDockMarker::AlignmentOf(int marker) {
  switch (SideOf(marker)) {
    case kSideLeft:
      return CBRS_ALIGN_LEFT;
    case kSideRight:
      return CBRS_ALIGN_RIGHT;
    case kSideTop:
      return CBRS_ALIGN_TOP;
    case kSideBottom:
      return CBRS_ALIGN_BOTTOM;
    default:
      return 0;
  }
}

BOOL KitSmartDockMarker::CreateMarker() {
  // Layered so the look may make them see-through; never activated.
  if (!CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                FwDefaultWindowClass(), nullptr, WS_POPUP, RECT{0, 0, kSize, kSize}, nullptr, 0))
    return FALSE;
  SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
  return TRUE;
}

void KitSmartDockMarker::SetHighlighted(BOOL on) {
  if (!highlighted_ == !on) return;
  highlighted_ = on ? TRUE : FALSE;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void KitSmartDockMarker::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  KitVisualManager::GetInstance()->OnDrawSmartDockingMarker(dc, id_, client, highlighted_);
  EndPaint(m_hWnd, &ps);
}

KitSmartDockMarkers::~KitSmartDockMarkers() {
  for (KitSmartDockMarker*& marker : markers_) {
    if (marker && marker->m_hWnd) marker->DestroyWindow();
    delete marker;
    marker = nullptr;
  }
}

void KitSmartDockMarkers::Show(const RECT& site, const RECT& target) {
  using M = KitSmartDockMarker;
  const int s = M::kSize;
  const LONG mx = (site.left + site.right) / 2, my = (site.top + site.bottom) / 2;
  const bool centre = target.right > target.left && target.bottom > target.top;
  const LONG cx = (target.left + target.right) / 2, cy = (target.top + target.bottom) / 2;
  const POINT at[M::kCount] = {{site.left + 4, my - s / 2},  {site.right - 4 - s, my - s / 2},
                               {mx - s / 2, site.top + 4},   {mx - s / 2, site.bottom - 4 - s},
                               {cx - s / 2 - s, cy - s / 2}, {cx + s / 2, cy - s / 2},
                               {cx - s / 2, cy - s / 2 - s}, {cx - s / 2, cy + s / 2},
                               {cx - s / 2, cy - s / 2}};
  for (int i = 0; i < M::kCount; ++i) {
    if (!markers_[i]) {
      markers_[i] = new M(i);
      if (!markers_[i]->CreateMarker()) {
        delete markers_[i];
        markers_[i] = nullptr;
        continue;
      }
    }
    const bool visible = !M::IsCentral(i) || centre;
    markers_[i]->SetWindowPos(HWND_TOPMOST, at[i].x, at[i].y, s, s,
                              SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  shown_ = TRUE;
  centre_shown_ = centre;
}

void KitSmartDockMarkers::Hide() {
  for (KitSmartDockMarker* marker : markers_)
    if (marker && marker->m_hWnd) marker->ShowWindow(SW_HIDE);
  Highlight(-1);
  shown_ = FALSE;
  centre_shown_ = FALSE;
}

int KitSmartDockMarkers::MarkerAt(POINT screen) const {
  if (!shown_) return -1;
  // The central group lies over the site; look at it first.
  for (int i = KitSmartDockMarker::kCount - 1; i >= 0; --i) {
    KitSmartDockMarker* marker = markers_[i];
    if (!marker || !marker->m_hWnd || !marker->IsWindowVisible()) continue;
    RECT r{};
    marker->GetWindowRect(&r);
    if (PtInRect(&r, screen)) return i;
  }
  return -1;
}

void KitSmartDockMarkers::Highlight(int marker) {
  highlighted_ = marker;
  for (int i = 0; i < KitSmartDockMarker::kCount; ++i)
    if (markers_[i]) markers_[i]->SetHighlighted(i == marker);
}

KitSmartDockMarker* KitSmartDockMarkers::Get(int marker) const {
  return marker >= 0 && marker < KitSmartDockMarker::kCount ? markers_[marker] : nullptr;
}
