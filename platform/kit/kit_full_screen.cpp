#include "platform/kit/kit_full_screen.h"

#include <algorithm>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_dock_bar.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

// The full-screen toolbar's button: as wide as its text, which it draws.
class KitFullScreenButton : public KitToolbarButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  SIZE OnCalculateSize(HDC dc, SIZE default_size, BOOL horizontal) override {
    SIZE text{0, 0};
    if (!m_strText.empty())
      GetTextExtentPoint32W(dc, m_strText.c_str(), static_cast<int>(m_strText.size()), &text);
    (void)horizontal;
    return SIZE{std::max<LONG>(default_size.cx, text.cx + 12), default_size.cy};
  }
  void OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images, BOOL horizontal,
              BOOL highlighted) override {
    KitToolbarButton::OnDraw(dc, rect, images, horizontal, highlighted);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, KitVisualManager::GetInstance()->GetToolbarButtonTextColor(
                         this, KitVisualManager::ButtonsIsRegular));
    RECT r = rect;
    DrawTextW(dc, m_strText.c_str(), static_cast<int>(m_strText.size()), &r,
              DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  }
};

const FwRuntimeClass KitFullScreenButton::kClass =
    FwRuntimeClassOf<KitFullScreenButton, KitToolbarButton>("KitFullScreenButton");

// The toolbar itself: painted as the full-screen toolbar of the look.
class KitFullScreenToolbar : public KitToolbar {
 public:
  void OnPaint() override {
    // The buttons over the look's face.
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    KitVisualManager::GetInstance()->OnFillFullScreenToolbar(dc, this, client);
    for (int i = 0; i < GetCount(); ++i) {
      KitToolbarButton* button = GetButton(i);
      if (button && button->m_bVisible)
        button->OnDraw(dc, button->m_rect, GetImages(), TRUE, FALSE);
    }
    EndPaint(m_hWnd, &ps);
  }
};

KitFullScreenManager::KitFullScreenManager(FwFrameWnd* frame) : frame_(frame) {}

KitFullScreenManager::~KitFullScreenManager() = default;

void KitFullScreenManager::MakeToolbar() {
  if (toolbar_ || command_ == 0 || !frame_->m_hWnd) return;
  auto* bar = new KitFullScreenToolbar;
  bar->m_bAutoDelete = TRUE;
  // No alignment bits: the toolbar floats over the frame and takes no
  // room in its layout.
  if (!bar->CreateEx(frame_, 0, WS_CHILD, RECT{0, 0, 0, 0}, kKitFullScreenToolbarId)) {
    delete bar;
    return;
  }
  bar->SetBarStyle(0);
  KitFullScreenButton button;
  button.m_nID = command_;
  bar->InsertButton(button);
  toolbar_ = bar;
}

void KitFullScreenManager::PlaceToolbar() {
  if (!toolbar_ || !toolbar_->m_hWnd || !frame_->m_hWnd) return;
  toolbar_->AdjustLayout();
  const SIZE size = toolbar_->CalcFixedLayout(FALSE, TRUE);
  RECT client{};
  ::GetClientRect(frame_->m_hWnd, &client);
  ::SetWindowPos(toolbar_->m_hWnd, HWND_TOP, client.right - size.cx - kKitFullScreenToolbarInset,
                 kKitFullScreenToolbarInset, size.cx, size.cy, SWP_NOACTIVATE);
}

BOOL KitFullScreenManager::ShowFullScreen() {
  const HWND frame = frame_->m_hWnd;
  if (full_screen_ || !frame) return FALSE;
  placement_ = WINDOWPLACEMENT{};
  placement_.length = sizeof(placement_);
  ::GetWindowPlacement(frame, &placement_);
  ::GetWindowRect(frame, &window_rect_);
  style_ = GetWindowLongPtrW(frame, GWL_STYLE);
  menu_ = ::GetMenu(frame);

  // The bars, each with its visibility, then hidden.
  bars_.clear();
  for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    auto* bar = dynamic_cast<KitControlBar*>(FwWnd::FromHandle(child));
    if (!bar || (toolbar_ && bar == toolbar_)) continue;
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
    if (std::find(kept_.begin(), kept_.end(), id) != kept_.end()) continue;
    bars_.push_back({child, ::IsWindowVisible(child)});
    ::ShowWindow(child, SW_HIDE);
  }

  const HMONITOR monitor = MonitorFromWindow(frame, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) {
    ::GetWindowRect(GetDesktopWindow(), &info.rcMonitor);
  }
  if (menu_) ::SetMenu(frame, nullptr);
  if (::IsZoomed(frame) || ::IsIconic(frame)) ::ShowWindow(frame, SW_SHOWNORMAL);
  SetWindowLongPtrW(frame, GWL_STYLE, style_ & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME));
  const RECT& m = info.rcMonitor;
  ::SetWindowPos(frame, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                 SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  full_screen_ = TRUE;
  frame_->RecalcLayout();

  if (show_toolbar_) {
    MakeToolbar();
    if (toolbar_) {
      PlaceToolbar();
      ::ShowWindow(toolbar_->m_hWnd, SW_SHOWNA);
    }
  }
  return TRUE;
}

BOOL KitFullScreenManager::RestoreState() {
  const HWND frame = frame_->m_hWnd;
  if (!full_screen_ || !frame) return FALSE;
  full_screen_ = FALSE;
  if (toolbar_ && toolbar_->m_hWnd) ::ShowWindow(toolbar_->m_hWnd, SW_HIDE);
  SetWindowLongPtrW(frame, GWL_STYLE, style_ & ~static_cast<LONG_PTR>(WS_MAXIMIZE | WS_MINIMIZE));
  if (menu_ && ::GetMenu(frame) == nullptr) ::SetMenu(frame, menu_);
  menu_ = nullptr;
  // The normal rectangle first, then the state it was in.
  ::SetWindowPos(frame, nullptr, window_rect_.left, window_rect_.top,
                 window_rect_.right - window_rect_.left, window_rect_.bottom - window_rect_.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  ::SetWindowPlacement(frame, &placement_);
  for (const SavedBar& saved : bars_)
    if (::IsWindow(saved.bar)) ::ShowWindow(saved.bar, saved.visible ? SW_SHOWNA : SW_HIDE);
  bars_.clear();
  frame_->RecalcLayout();
  return TRUE;
}

BOOL KitFullScreenManager::OnGetMinMaxInfo(MINMAXINFO* info) const {
  if (!full_screen_ || !info || !frame_->m_hWnd) return FALSE;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(frame_->m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
    return FALSE;
  const LONG w = monitor.rcMonitor.right - monitor.rcMonitor.left;
  const LONG h = monitor.rcMonitor.bottom - monitor.rcMonitor.top;
  info->ptMaxSize.x = std::max(info->ptMaxSize.x, w);
  info->ptMaxSize.y = std::max(info->ptMaxSize.y, h);
  info->ptMaxTrackSize.x = std::max(info->ptMaxTrackSize.x, w);
  info->ptMaxTrackSize.y = std::max(info->ptMaxTrackSize.y, h);
  return TRUE;
}
