#include "app/chrome/bars/cautohidetoolmenu.h"

#include <algorithm>

#include "app/chrome/chrome_host.h"
#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/toolbars/ctoolbartabwnd.h"
#include "app/chrome/toolbars/ireader_toolbarmodel.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_messages.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_toolbar_edit_box_button.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CAutoHideToolMenu, KitPopupMenu);
READER_RUNTIME_CLASS(CAutoHideToolBar, KitPopupMenuBar);

namespace cautohidetoolmenu {

HWND FrameWindow() {
  FwWnd* frame = Reader_ChromeGetFrameWindow();
  return frame ? frame->m_hWnd : nullptr;
}

RECT WorkAreaAt(POINT point) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// The one open tool popup whose presses the thread's hook watches.
CAutoHideToolMenu* g_watching = nullptr;
HHOOK g_watch_hook = nullptr;

bool IsPress(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

LRESULT WatchPressHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  // Closing unhooks: the chain goes on from the handle held now.
  const HHOOK self = g_watch_hook;
  // Only a message taken off the queue: a peek sees it again later.
  if (code == HC_ACTION && wParam == PM_REMOVE && msg && IsPress(msg->message) && g_watching &&
      g_watching->OnPressElsewhere(*msg))
    msg->message = WM_NULL;
  return CallNextHookEx(self, code, wParam, lParam);
}

}  // namespace cautohidetoolmenu

namespace cahtm = cautohidetoolmenu;

// ---- CAutoHideToolBar --------------------------------------------------

SIZE CAutoHideToolBar::CalcFixedLayout(BOOL, BOOL) {
  LONG height = GetButtonSize().cy;
  for (int i = 0; i < GetCount(); ++i)
    if (KitToolbarButton* button = GetButton(i); button && !button->IsSeparator())
      height = std::max(height, ButtonCellSize(*button, TRUE).cy);
  RECT client{};
  if (HWND frame = cahtm::FrameWindow()) ::GetClientRect(frame, &client);
  return SIZE{client.right - client.left, height};
}

void CAutoHideToolBar::AdjustLayout() { KitToolbar::AdjustLayout(); }
void CAutoHideToolBar::OnPaint() { KitToolbar::OnPaint(); }
void CAutoHideToolBar::OnLButtonDown(UINT flags, POINT point) {
  KitToolbar::OnLButtonDown(flags, point);
}
void CAutoHideToolBar::OnMouseMove(UINT flags, POINT point) {
  KitToolbar::OnMouseMove(flags, point);
}

void CAutoHideToolBar::OnLButtonUp(UINT flags, POINT point) {
  const int hit = HitTest(point);
  // The application hears of the click before the command runs.
  if (hit >= 0 && hit == pressed_)
    if (KitToolbarButton* button = GetButton(hit); button && !button->IsSeparator())
      if (IReader_ToolbarModel* model = Reader_GetToolbarModel())
        model->OnToolbarButtonClick(button->m_nID);
  KitToolbar::OnLButtonUp(flags, point);
}

void CAutoHideToolBar::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (vk == VK_RETURN || vk == VK_LEFT || vk == VK_RIGHT) KitToolbar::OnKeyDown(vk, repeat, flags);
}

void CAutoHideToolBar::SendButtonCommand(KitToolbarButton& button) {
  if (button.IsDisabled() || button.IsSeparator() || button.m_nID == 0) return;
  if (HWND frame = cahtm::FrameWindow())
    ::SendMessageW(frame, WM_SETMESSAGESTRING, FW_IDS_IDLEMESSAGE, 0);
  const HWND target = target_ ? target_ : cahtm::FrameWindow();
  if (target) {
    if (button.m_nID >= 61440 && button.m_nID <= 61935)
      ::PostMessageW(target, WM_SYSCOMMAND, button.m_nID, 0);
    else
      ::PostMessageW(target, WM_COMMAND, MAKEWPARAM(button.m_nID, BN_CLICKED),
                     reinterpret_cast<LPARAM>(m_hWnd));
  }
  // A command ends the popup.
  if (m_pParentMenu && m_pParentMenu->m_hWnd) ::PostMessageW(m_pParentMenu->m_hWnd, WM_CLOSE, 0, 0);
}

// ---- CAutoHideToolMenu -------------------------------------------------

CAutoHideToolMenu::CAutoHideToolMenu() = default;

CAutoHideToolMenu::~CAutoHideToolMenu() {
  WatchPresses(false);
  GiveBack();
}

BOOL CAutoHideToolMenu::Create(FwWnd* owner, HWND toolbar_window, KitTabWnd* tab_wnd) {
  if (!toolbar_window || !::IsWindow(toolbar_window)) return FALSE;
  source_ = toolbar_window;
  tab_wnd_ = tab_wnd;
  RECT anchor{};
  ::GetWindowRect(::GetParent(toolbar_window), &anchor);
  anchor.right -= 2;
  if (!KitPopupMenu::Create(owner, anchor.left - 2, anchor.bottom - 2, nullptr)) return FALSE;
  if (!m_hWnd) return TRUE;  // the kit's creation ended with the window gone
  SetActiveMenu(this);
  ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, ::GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
  ::SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
  RecalcLayout();
  WatchPresses(true);
  return TRUE;
}

void CAutoHideToolMenu::WatchPresses(bool on) {
  if (on && !press_hook_) {
    loop_depth_ = plat::NestedLoopDepth();
    press_hook_ =
        SetWindowsHookExW(WH_GETMESSAGE, &cahtm::WatchPressHook, nullptr, GetCurrentThreadId());
    if (press_hook_) {
      cahtm::g_watching = this;
      cahtm::g_watch_hook = press_hook_;
    }
  } else if (!on && press_hook_) {
    UnhookWindowsHookEx(press_hook_);
    press_hook_ = nullptr;
    if (cahtm::g_watching == this) {
      cahtm::g_watching = nullptr;
      cahtm::g_watch_hook = nullptr;
    }
  }
}

BOOL CAutoHideToolMenu::OnPressElsewhere(const MSG& press) {
  if (!m_hWnd || closing_ || plat::NestedLoopDepth() != loop_depth_) return FALSE;
  if (press.hwnd == m_hWnd || ::IsChild(m_hWnd, press.hwnd)) return FALSE;
  // The tabs' own presses show another tab's toolbar instead, or expand
  // the bar on a double click.
  const bool client_press = press.message > WM_NCMBUTTONDBLCLK;
  if (client_press && tab_wnd_ && tab_wnd_->m_hWnd && press.hwnd == tab_wnd_->m_hWnd) {
    const POINT at{static_cast<short>(LOWORD(press.lParam)),
                   static_cast<short>(HIWORD(press.lParam))};
    if (tab_wnd_->GetTabFromPoint(at) >= 0) return FALSE;
  }
  ::SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
  return TRUE;
}

int CAutoHideToolMenu::OnCreate(CREATESTRUCTW* cs) {
  if (KitPopupMenu::OnCreate(cs) == -1) return -1;
  if (!bar_.CreateEx(this, 0, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, RECT{0, 0, 0, 0}, 2))
    return -1;
  bar_.m_pParentMenu = this;
  bar_.SetCommandTarget(owner_ && owner_->m_hWnd ? owner_->m_hWnd : nullptr);
  if (auto* source = dynamic_cast<KitToolbar*>(FwWnd::FromHandlePermanent(source_))) {
    source->LendButtonsTo(bar_);
    MoveEditBoxes(true);
  }
  return 0;
}

void CAutoHideToolMenu::MoveEditBoxes(bool into_popup) {
  if (into_popup == (edits_moved_ != FALSE)) return;
  FwWnd* source = FwWnd::FromHandlePermanent(source_);
  bool any = false;
  for (int i = 0; i < bar_.GetCount(); ++i) {
    auto* edit = FwDynamicDowncast<KitToolbarEditBoxButton>(bar_.GetButton(i));
    if (!edit) continue;
    any = true;
    // An edit box with the focus leaves it before its window moves.
    if (!into_popup && edit->GetHwnd() && ::GetFocus() == edit->GetHwnd() && source)
      ::SetFocus(source->m_hWnd);
    edit->OnChangeParentWnd(into_popup ? static_cast<FwWnd*>(&bar_) : source);
  }
  edits_moved_ = into_popup && any;
}

void CAutoHideToolMenu::GiveBack() {
  MoveEditBoxes(false);
  if (KitToolbar* lender = bar_.GetButtonLender()) lender->TakeBackButtons(bar_);
}

void CAutoHideToolMenu::RecalcLayout() {
  if (!m_hWnd) return;
  const SIZE size = bar_.m_hWnd ? bar_.CalcFixedLayout(FALSE, TRUE) : SIZE{0, 0};
  shadow_ = std::max(0, KitVisualManager::GetInstance()->GetMenuShadowDepth());
  LONG w = size.cx + 2 * kKitMenuBorder;
  LONG h = size.cy + 2 * kKitMenuBorder;
  const RECT work = cahtm::WorkAreaAt(at_);
  const bool rtl = (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
  LONG left = rtl ? at_.x - w : at_.x;
  LONG top = at_.y;
  w = std::min<LONG>(w, work.right - work.left);
  h = std::min<LONG>(h, work.bottom - work.top);
  left = std::clamp<LONG>(left, work.left, work.right - w);
  top = std::clamp<LONG>(top, work.top, work.bottom - h);
  menu_rect_ = RECT{left, top, left + w, top + h};
  // The shadow falls below the popup.
  ::SetWindowPos(m_hWnd, nullptr, left, top, w, h + shadow_, SWP_NOZORDER | SWP_NOACTIVATE);
  if (bar_.m_hWnd) {
    ::SetWindowPos(bar_.m_hWnd, nullptr, kKitMenuBorder, kKitMenuBorder, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    bar_.AdjustLayout();
  }
  if (m_wndMenuBar.m_hWnd) ::ShowWindow(m_wndMenuBar.m_hWnd, SW_HIDE);
}

BOOL CAutoHideToolMenu::OnMenuKey(UINT vk) {
  OnKeyDown(vk, 1, 0);
  return TRUE;
}

void CAutoHideToolMenu::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  switch (vk) {
    case VK_RETURN:
      bar_.OnKeyDown(VK_RETURN, repeat, flags);
      return;
    case VK_LEFT:
      bar_.OnKeyDown(VK_LEFT, repeat, flags);
      return;
    case VK_RIGHT:
      bar_.OnKeyDown(VK_RIGHT, repeat, flags);
      return;
    case VK_ESCAPE:
    case VK_UP: {
      KitTabWnd* tabs = tab_wnd_;
      const int active = tabs ? tabs->GetActiveTab() : -1;
      SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
      if (auto* named = dynamic_cast<CToolbarTabWnd*>(tabs)) named->SetHotTab(active);
      return;
    }
    default:
      return;
  }
}

void CAutoHideToolMenu::OnClose() {
  if (closing_) return;
  MoveEditBoxes(false);
  if (auto* named = dynamic_cast<CToolbarTabWnd*>(tab_wnd_)) {
    named->SetActiveTab(-1);
    named->SetHotTab(-1);
  }
  if (tab_wnd_ && tab_wnd_->m_hWnd) ::InvalidateRect(tab_wnd_->m_hWnd, nullptr, FALSE);
  if (GetActiveMenu() == this) SetActiveMenu(nullptr);
  WatchPresses(false);
  closing_ = TRUE;
  SetTimer(kAutoHideToolMenuTimer, kAutoHideToolMenuFadeMs, nullptr);
}

void CAutoHideToolMenu::OnTimer(UINT_PTR id) {
  KitPopupMenu::OnTimer(id);
  if (id != kAutoHideToolMenuTimer || !closing_) return;
  if (alpha_ < 101) {
    KillTimer(kAutoHideToolMenuTimer);
    DestroyWindow();
    return;
  }
  ::SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(alpha_), LWA_ALPHA);
  alpha_ -= 100;
}

void CAutoHideToolMenu::OnDestroy() {
  WatchPresses(false);
  GiveBack();
  KitPopupMenu::OnDestroy();
}
