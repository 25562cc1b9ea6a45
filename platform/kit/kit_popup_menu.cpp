#include "platform/kit/kit_popup_menu.h"

#include <algorithm>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/internal/kit_menu_loop.h"
#include "platform/kit/kit_menu_bar.h"
#include "platform/kit/kit_menu_host.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitPopupMenu::kClass = FwRuntimeClassOf<KitPopupMenu, FwWnd>("KitPopupMenu");

namespace kit_popup_menu {

thread_local KitPopupMenu* t_active = nullptr;

// The frame operations a popup reports to, when the target is a kit frame.
KitMenuHost* HostOf(HWND target) {
  for (HWND w = target; w; w = ::GetParent(w)) {
    if (auto* host = dynamic_cast<KitMenuHost*>(FwWnd::FromHandlePermanent(w))) return host;
  }
  return nullptr;
}

RECT WorkAreaAt(POINT point) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace kit_popup_menu

KitPopupMenu::KitPopupMenu() = default;

KitPopupMenu::~KitPopupMenu() {
  if (kit_popup_menu::t_active == this) kit_popup_menu::t_active = nullptr;
  if (m_pParentBtn && m_pParentBtn->m_pPopupMenu == this) {
    m_pParentBtn->m_pPopupMenu = nullptr;
    m_pParentBtn->m_bDropped = FALSE;
  }
  if (owns_menu_ && menu_) DestroyMenu(menu_);
  if (under_shadow_) DeleteObject(under_shadow_);
}

KitPopupMenu* KitPopupMenu::GetActiveMenu() { return kit_popup_menu::t_active; }
void KitPopupMenu::SetActiveMenu(KitPopupMenu* menu) { kit_popup_menu::t_active = menu; }

KitPopupMenu* KitPopupMenu::GetParentPopupMenu() const {
  if (!m_pParentBtn) return nullptr;
  auto* bar = FwDynamicDowncast<KitPopupMenuBar>(m_pParentBtn->m_pWndParent);
  return bar ? bar->m_pParentMenu : nullptr;
}

HWND KitPopupMenu::GetMessageTarget() const {
  if (target_) return target_;
  if (KitPopupMenu* parent = GetParentPopupMenu()) return parent->GetMessageTarget();
  return owner_ && owner_->m_hWnd ? owner_->m_hWnd : nullptr;
}

BOOL KitPopupMenu::Create(FwWnd* owner, int x, int y, HMENU menu, BOOL locked, BOOL own_message) {
  (void)locked;
  owner_ = owner;
  menu_ = menu && IsMenu(menu) ? menu : nullptr;
  own_message_ = own_message;
  at_ = POINT{x, y};
  // A popup opened from an entry of the running loop (or from its menu
  // bar) joins it; any other popup runs a loop of its own.
  KitMenuLoop* loop = KitMenuLoop::Current();
  if (loop && !GetParentPopupMenu() &&
      !(m_pParentBtn && loop->GetMenuBar() &&
        m_pParentBtn->m_pWndParent == static_cast<FwWnd*>(loop->GetMenuBar())))
    loop = nullptr;
  const HWND target = GetMessageTarget();
  // The target fills or updates the menu before the entries are made.
  if (menu_ && target && IsWindow(target)) {
    int index = 0;
    if (m_pParentBtn && m_pParentBtn->m_pWndParent) {
      if (auto* bar = FwDynamicDowncast<KitToolbar>(m_pParentBtn->m_pWndParent))
        for (int i = 0; i < bar->GetCount(); ++i)
          if (bar->GetButton(i) == m_pParentBtn) index = i;
    }
    SendMessageW(target, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu_),
                 MAKELPARAM(static_cast<WORD>(index), 0));
    if (!IsMenu(menu_)) return FALSE;
  }
  if (m_wndMenuBar.GetCount() == 0) {
    if (menu_) {
      m_wndMenuBar.ImportFromMenu(menu_, m_pParentBtn);
    } else if (m_pParentBtn) {
      m_wndMenuBar.ImportFromButton(*m_pParentBtn);
    }
  }
  m_wndMenuBar.m_pParentMenu = this;
  HWND owner_window = owner && owner->m_hWnd ? GetAncestor(owner->m_hWnd, GA_ROOT) : nullptr;
  DWORD ex_style = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  // Right to left when the popup or bar it opens from is.
  if (KitPopupMenu* parent = GetParentPopupMenu())
    ex_style |= static_cast<DWORD>(GetWindowLongW(parent->m_hWnd, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL;
  if (auto* bar =
          m_pParentBtn ? FwDynamicDowncast<KitMenuBar>(m_pParentBtn->m_pWndParent) : nullptr)
    if (bar->m_bRightToLeft) ex_style |= WS_EX_LAYOUTRTL;
  if (!CreateEx(ex_style, nullptr, u"", WS_POPUP | WS_CLIPCHILDREN, RECT{x, y, x + 1, y + 1},
                owner_window, 0))
    return FALSE;
  m_wndMenuBar.m_bRightToLeft = (ex_style & WS_EX_LAYOUTRTL) != 0;
  if (!m_wndMenuBar.CreateEx(this, 0, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, RECT{0, 0, 0, 0},
                             1)) {
    DestroyWindow();
    return TRUE;  // the object went with its window
  }
  RecalcLayout();
  // What the shadow falls on, before the popup covers it.
  if (shadow_ > 0) {
    RECT window{};
    GetWindowRect(&window);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    under_shadow_ =
        CreateCompatibleBitmap(screen, window.right - window.left, window.bottom - window.top);
    HGDIOBJ old = SelectObject(mem, under_shadow_);
    BitBlt(mem, 0, 0, window.right - window.left, window.bottom - window.top, screen, window.left,
           window.top, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
  }
  if (!GetParentPopupMenu()) SetActiveMenu(this);
  ShowWindow(SW_SHOWNA);
  UpdateWindow();
  // The frame may fill the popup now, or refuse it.
  if (KitMenuHost* host = kit_popup_menu::HostOf(target)) {
    if (!host->OnShowPopupMenu(this)) {
      DestroyWindow();
      return TRUE;  // the object went with its window
    }
  }
  if (!RunsMenuLoop()) return TRUE;
  if (loop) {
    loop->AddPopup(this);
    return TRUE;
  }
  KitMenuLoop own_loop(owner_window ? owner_window : target);
  if (m_pParentBtn) own_loop.SetMenuBar(FwDynamicDowncast<KitMenuBar>(m_pParentBtn->m_pWndParent));
  own_loop.AddPopup(this);
  // The loop closes the popups (this one too) before it returns.
  own_loop.Run();
  return TRUE;
}

void KitPopupMenu::CloseMenu(BOOL set_focus_to_bar) {
  (void)set_focus_to_bar;
  KitMenuLoop* loop = KitMenuLoop::Current();
  if (loop && loop->Depth() > 0 && loop->Level(0) == this && !loop->GetMenuBar()) {
    loop->Cancel();
    return;
  }
  if (m_hWnd) DestroyWindow();
}

void KitPopupMenu::RecalcLayout() {
  if (!m_hWnd) return;
  const SIZE content = m_wndMenuBar.CalcMenuSize();
  shadow_ = std::max(0, KitVisualManager::GetInstance()->GetMenuShadowDepth());
  const RECT work = kit_popup_menu::WorkAreaAt(at_);
  const LONG work_w = work.right - work.left, work_h = work.bottom - work.top;
  LONG w = std::min(content.cx + 2 * kKitMenuBorder, work_w);
  LONG h = content.cy + 2 * kKitMenuBorder;
  scrolls_ = h > work_h;
  if (scrolls_) h = work_h;
  LONG left = at_.x, top = at_.y;
  switch (direction_) {
    case kKitMenuDirectionRight:
      if (left + w > work.right) left = has_exclude_ ? exclude_.left - w : work.right - w;
      break;
    case kKitMenuDirectionLeft:
      left = at_.x - w;
      if (left < work.left) left = has_exclude_ ? exclude_.right : work.left;
      break;
    default:
      if (right_align_) left = at_.x - w;
      if (top + h > work.bottom && has_exclude_ && exclude_.top - h >= work.top)
        top = exclude_.top - h;
      break;
  }
  left = std::clamp(left, work.left, work.right - w);
  top = std::clamp(top, work.top, work.bottom - h);
  menu_rect_ = RECT{left, top, left + w, top + h};
  SetWindowPos(nullptr, left, top, w + shadow_, h + shadow_, SWP_NOZORDER | SWP_NOACTIVATE);
  const LONG scroll = scrolls_ ? kKitMenuScrollHeight : 0;
  m_wndMenuBar.SetWindowPos(nullptr, kKitMenuBorder, kKitMenuBorder + scroll,
                            w - 2 * kKitMenuBorder, h - 2 * kKitMenuBorder - 2 * scroll,
                            SWP_NOZORDER | SWP_NOACTIVATE);
  m_wndMenuBar.AdjustLayout();
}

RECT KitPopupMenu::GetScrollRect(BOOL up) const {
  if (!scrolls_) return RECT{0, 0, 0, 0};
  const LONG w = menu_rect_.right - menu_rect_.left, h = menu_rect_.bottom - menu_rect_.top;
  return up ? RECT{kKitMenuBorder, kKitMenuBorder, w - kKitMenuBorder,
                   kKitMenuBorder + kKitMenuScrollHeight}
            : RECT{kKitMenuBorder, h - kKitMenuBorder - kKitMenuScrollHeight, w - kKitMenuBorder,
                   h - kKitMenuBorder};
}

void KitPopupMenu::Scroll(BOOL up) {
  if (!scrolls_) return;
  const int step = std::max<LONG>(KitToolbar::GetMenuButtonSize().cy, 20);
  RECT client{};
  m_wndMenuBar.GetClientRect(&client);
  const int most = std::max<int>(0, m_wndMenuBar.CalcMenuSize().cy - client.bottom);
  m_wndMenuBar.SetOffset(std::clamp(m_wndMenuBar.GetOffset() + (up ? -step : step), 0, most));
  InvalidateRect(nullptr, FALSE);
}

BOOL KitPopupMenu::OnMenuWheel(int delta) {
  if (!scrolls_ || delta == 0) return FALSE;
  Scroll(delta > 0);
  return TRUE;
}

void KitPopupMenu::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  KitVisualManager* look = KitVisualManager::GetInstance();
  const LONG w = menu_rect_.right - menu_rect_.left, h = menu_rect_.bottom - menu_rect_.top;
  if (shadow_ > 0) {
    if (under_shadow_) {
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, under_shadow_);
      BitBlt(dc, w, 0, shadow_, h + shadow_, mem, w, 0, SRCCOPY);
      BitBlt(dc, 0, h, w, shadow_, mem, 0, h, SRCCOPY);
      SelectObject(mem, old);
      DeleteDC(mem);
    }
    look->OnDrawMenuShadow(dc, RECT{0, 0, w, h}, shadow_);
  }
  const RECT frame{0, 0, w, h};
  RECT inside{1, 1, w - 1, h - 1};
  FillRect(dc, &inside, GetSysColorBrush(COLOR_MENU));
  look->OnDrawMenuBorder(dc, this, frame);
  if (scrolls_) {
    RECT client{};
    m_wndMenuBar.GetClientRect(&client);
    const int most = m_wndMenuBar.CalcMenuSize().cy - client.bottom;
    look->OnDrawMenuScrollButton(dc, GetScrollRect(TRUE), TRUE, FALSE, FALSE,
                                 m_wndMenuBar.GetOffset() <= 0);
    look->OnDrawMenuScrollButton(dc, GetScrollRect(FALSE), FALSE, FALSE, FALSE,
                                 m_wndMenuBar.GetOffset() >= most);
  }
  EndPaint(m_hWnd, &ps);
}

void KitPopupMenu::OnDestroy() {
  if (KitMenuLoop* loop = KitMenuLoop::Current()) loop->RemovePopup(this);
  if (KitMenuHost* host = kit_popup_menu::HostOf(GetMessageTarget())) host->OnClosePopupMenu(this);
  // The test session and other observers hear of each outermost menu.
  if (!GetParentPopupMenu() && menu_ && RunsMenuLoop()) plat::ReportMenuShown(menu_);
  if (kit_popup_menu::t_active == this) kit_popup_menu::t_active = nullptr;
  FwWnd::OnDestroy();
}

void KitPopupMenu::PostNcDestroy() { delete this; }
