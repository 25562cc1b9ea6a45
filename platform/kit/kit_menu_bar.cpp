#include "platform/kit/kit_menu_bar.h"

#include <algorithm>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_mdi.h"
#include "platform/framework/fw_messages.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/kit/internal/kit_menu_loop.h"
#include "platform/kit/internal/kit_menu_text.h"
#include "platform/kit/kit_dock_bar.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_menu_host.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitMenuBar::kClass = FwRuntimeClassOf<KitMenuBar, KitToolbar>("KitMenuBar");

namespace kit_menu_bar {

// The system buttons of a maximised MDI child, left to right.
constexpr UINT kSystemButtons[] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};

KitMenuHost* HostOf(HWND frame) {
  return dynamic_cast<KitMenuHost*>(FwWnd::FromHandlePermanent(frame));
}

}  // namespace kit_menu_bar

KitMenuBar::KitMenuBar() = default;

KitMenuBar::~KitMenuBar() = default;

void KitMenuBar::OnDestroy() {
  if (KitMenuHost* host = kit_menu_bar::HostOf(::GetParent(m_hWnd)))
    if (host->m_pMenuBar == this) host->m_pMenuBar = nullptr;
  // A menu loop running over the bar ends without it.
  for (KitMenuLoop* loop = KitMenuLoop::Current(); loop; loop = loop->Outer()) {
    if (loop->GetMenuBar() != this) continue;
    loop->SetMenuBar(nullptr);
    loop->Cancel();
  }
  KitToolbar::OnDestroy();
}

BOOL KitMenuBar::Create(FwWnd* parent, DWORD style, UINT id) {
  if (!parent || !parent->m_hWnd) return FALSE;
  if (!KitToolbar::CreateEx(parent, 0x2800, style, RECT{0, 0, 0, 0}, id)) return FALSE;
  if (KitMenuHost* host = kit_menu_bar::HostOf(parent->m_hWnd)) host->m_pMenuBar = this;
  return TRUE;
}

BOOL KitMenuBar::CreateFromMenu(HMENU menu, BOOL is_default) {
  if (!menu || !IsMenu(menu)) return FALSE;
  KitToolbarMenuButton holder;
  holder.CreateFromMenu(menu);
  RemoveAllButtons();
  menu_ = menu;
  if (is_default) default_menu_ = menu;
  for (int i = 0; i < holder.GetSubItemCount(); ++i) {
    const KitToolbarMenuButton& item = *holder.GetSubItem(i);
    FwObject* made = button_class_ ? button_class_->CreateObject() : nullptr;
    auto* button = FwDynamicDowncast<KitToolbarMenuButton>(made);
    if (!button) {
      delete made;
      button = new KitToolbarMenuButton;
    }
    button->CopyFrom(item);
    InsertButton(*button);
    delete button;
  }
  // The frame shows the menu through the bar, not as a window menu.
  if (m_hWnd) {
    HWND frame = ::GetParent(m_hWnd);
    if (frame && GetMenu(frame)) SetMenu(frame, nullptr);
  }
  AdjustLayout();
  if (FwFrameWnd* frame = GetDockingFrame()) frame->DelayRecalcLayout();
  return TRUE;
}

int KitMenuBar::InsertButton(const KitToolbarButton& button, int index) {
  const int at = KitToolbar::InsertButton(button, index);
  if (auto* entry = FwDynamicDowncast<KitToolbarMenuButton>(GetButton(at))) {
    entry->m_pWndParent = this;
    entry->m_bMenuMode = TRUE;
  }
  return at;
}

HMENU KitMenuBar::ExportToMenu() const {
  if (GetCount() == 0) return nullptr;
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  KitKeyboardManager* keyboard = workspace ? workspace->GetKeyboardManager() : nullptr;
  int last_command = -1;
  for (int i = 0; i < GetCount(); ++i) {
    const KitToolbarButton& button = *GetButton(i);
    const auto* entry =
        FwDynamicDowncast<KitToolbarMenuButton>(const_cast<KitToolbarButton*>(&button));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_DATA;
    info.dwItemData = button.m_dwdItemData;
    if (button.m_nStyle & KitButtonStyle::kMenuBreak) info.fType |= MF_MENUBREAK;
    if (button.IsDisabled()) info.fState |= MF_DISABLED;
    if (entry && (entry->m_nMenuType & MFT_MENUBARBREAK)) info.fType |= MF_MENUBARBREAK;
    std::u16string text = button.m_strText;
    if (button.m_nID == 0 || button.IsSeparator()) {
      info.fType |= MFT_SEPARATOR;
    } else if (button.m_nID == kKitMenuPopupId) {
      if (keyboard && entry) {
        const std::u16string shortcut = keyboard->ShortcutLabel(entry->m_nID);
        if (!shortcut.empty()) text += u"\t" + shortcut;
      }
      info.fMask |= MIIM_SUBMENU | MIIM_STRING;
      info.hSubMenu = entry ? entry->CreateMenu() : nullptr;
      if (!info.hSubMenu) info.hSubMenu = CreatePopupMenu();
      info.dwTypeData = reinterpret_cast<LPWSTR>(text.data());
    } else {
      info.fMask |= MIIM_ID | MIIM_STRING;
      info.wID = button.m_nID;
      info.dwTypeData = reinterpret_cast<LPWSTR>(text.data());
      last_command = i;
    }
    if (!InsertMenuItemW(menu, static_cast<UINT>(i), TRUE, &info)) {
      if (info.hSubMenu) DestroyMenu(info.hSubMenu);
      DestroyMenu(menu);
      return nullptr;
    }
  }
  if (last_command >= 0) SetMenuDefaultItem(menu, static_cast<UINT>(last_command), TRUE);
  return menu;
}

void KitMenuBar::ShowBar(BOOL show, BOOL delay, BOOL activate) {
  ShowControlBar(show, delay, activate);
}

LONG KitMenuBar::GetRowHeight() const { return large_row_ > 0 ? large_row_ : GetButtonSize().cy; }

void KitMenuBar::SetHotButton(int index) {
  if (index == highlighted_) return;
  if (KitToolbarButton* old = GetButton(highlighted_)) ::InvalidateRect(m_hWnd, &old->m_rect, TRUE);
  highlighted_ = index;
  if (KitToolbarButton* now = GetButton(index)) ::InvalidateRect(m_hWnd, &now->m_rect, TRUE);
}

int KitMenuBar::ButtonWithMnemonic(char16_t ch) const {
  const char16_t key = kit_menu_text::Fold(ch);
  for (int i = 0; i < GetCount(); ++i) {
    const KitToolbarButton& button = *GetButton(i);
    if (button.m_bVisible && !button.IsSeparator() &&
        kit_menu_text::Mnemonic(button.m_strText) == key)
      return i;
  }
  return -1;
}

BOOL KitMenuBar::OpenButton(int index, BOOL select_first) {
  auto* button = FwDynamicDowncast<KitToolbarMenuButton>(GetButton(index));
  if (!button || button->IsDisabled()) return FALSE;
  (void)select_first;
  button->m_pWndParent = this;
  return button->OpenPopupMenu(this);
}

BOOL KitMenuBar::OnKeyMenu(char16_t ch) {
  if (!m_hWnd || !::IsWindowVisible(m_hWnd) || KitMenuLoop::Current()) return FALSE;
  int index = -1;
  if (ch) {
    index = ButtonWithMnemonic(ch);
    if (index < 0) return FALSE;
  } else {
    for (int i = 0; i < GetCount() && index < 0; ++i)
      if (GetButton(i)->m_bVisible && !GetButton(i)->IsSeparator()) index = i;
    if (index < 0) return FALSE;
  }
  KitMenuLoop loop(GetAncestor(m_hWnd, GA_ROOT));
  loop.SetMenuBar(this);
  SetHotButton(index);
  if (ch) loop.OpenBarButton(index, true);
  loop.Run();
  return TRUE;
}

void KitMenuBar::SetMaximizedChild(HWND child) {
  if (child == mdi_child_) return;
  mdi_child_ = child;
  AdjustLayout();
  if (FwFrameWnd* frame = GetDockingFrame()) frame->DelayRecalcLayout();
}

RECT KitMenuBar::GetSystemButtonRect(UINT command) const {
  if (!mdi_child_ || !m_hWnd) return RECT{0, 0, 0, 0};
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const LONG size = kKitMenuBarSystemButton;
  const LONG top = (GetRowHeight() - size) / 2;
  LONG right = client.right - 2;
  for (int i = 2; i >= 0; --i) {
    if (kit_menu_bar::kSystemButtons[i] == command)
      return RECT{right - size, top, right, top + size};
    right -= size + 2;
  }
  return RECT{0, 0, 0, 0};
}

SIZE KitMenuBar::LayoutAt(LONG width, bool place) {
  const LONG row = GetRowHeight();
  const LONG reserved = mdi_child_ ? 3 * (kKitMenuBarSystemButton + 2) + 2 : 0;
  LONG x = (m_dwStyle & CBRS_GRIPPER) ? kKitToolbarGripperWidth : 0;
  const LONG start = x;
  LONG y = 0, widest = 0;
  int rows = 1;
  for (int i = 0; i < GetCount(); ++i) {
    KitToolbarButton& button = *GetButton(i);
    if (!button.m_bVisible) {
      if (place) button.m_rect = RECT{0, 0, 0, 0};
      continue;
    }
    if (auto* entry = FwDynamicDowncast<KitToolbarMenuButton>(&button)) entry->m_pWndParent = this;
    const SIZE size = button.IsSeparator()
                          ? SIZE{kKitToolbarSeparatorWidth, row}
                          : button.OnCalculateSize(nullptr, SIZE{GetButtonSize().cx, row}, TRUE);
    const LONG limit = width - (rows == 1 ? reserved : 0);
    if (x > start && x + size.cx > limit) {
      x = start;
      y += row + kKitMenuBarRowGap;
      ++rows;
    }
    if (place) {
      button.m_rect = m_bRightToLeft ? RECT{width - x - size.cx, y, width - x, y + row}
                                     : RECT{x, y, x + size.cx, y + row};
    }
    x += size.cx;
    widest = std::max(widest, x);
  }
  return SIZE{std::max(widest + reserved, width), y + row};
}

namespace kit_menu_bar {

LONG Width(const KitMenuBar& bar) {
  // The bar spans its dock row: the width of the frame's client area.
  HWND parent = bar.m_hWnd ? ::GetParent(bar.m_hWnd) : nullptr;
  if (bar.m_pDockBar && bar.m_pDockBar->m_hWnd) parent = ::GetParent(bar.m_pDockBar->m_hWnd);
  RECT client{};
  if (parent) ::GetClientRect(parent, &client);
  return client.right - client.left;
}

}  // namespace kit_menu_bar

SIZE KitMenuBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  (void)stretch;
  (void)horizontal;
  return LayoutAt(kit_menu_bar::Width(*this), false);
}

void KitMenuBar::AdjustLayout() {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  LayoutAt(client.right > 0 ? client.right : kit_menu_bar::Width(*this), true);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void KitMenuBar::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  KitVisualManager* look = KitVisualManager::GetInstance();
  look->OnFillBarBackground(dc, this, client);
  if (m_dwStyle & CBRS_GRIPPER)
    look->OnDrawBarGripper(dc, RECT{0, 0, kKitToolbarGripperWidth, client.bottom}, TRUE, this);
  for (int i = 0; i < GetCount(); ++i) {
    KitToolbarButton& button = *GetButton(i);
    if (!button.m_bVisible) continue;
    if (button.IsSeparator())
      look->OnDrawSeparator(dc, this, button.m_rect, TRUE);
    else
      button.OnDraw(dc, button.m_rect, nullptr, TRUE, i == highlighted_);
  }
  if (mdi_child_) {
    for (UINT command : kit_menu_bar::kSystemButtons)
      look->OnDrawMenuSystemButton(dc, hot_system_ == command, GetSystemButtonRect(command),
                                   command, pressed_system_ == command, FALSE);
  }
  EndPaint(m_hWnd, &ps);
}

void KitMenuBar::OnLButtonDown(UINT flags, POINT point) {
  if (mdi_child_) {
    for (UINT command : kit_menu_bar::kSystemButtons) {
      const RECT r = GetSystemButtonRect(command);
      if (!PtInRect(&r, point)) continue;
      pressed_system_ = command;
      ::SetCapture(m_hWnd);
      ::InvalidateRect(m_hWnd, &r, TRUE);
      return;
    }
  }
  const int hit = HitTest(point);
  auto* button = FwDynamicDowncast<KitToolbarMenuButton>(GetButton(hit));
  if (button && button->HasMenu() && !button->IsDisabled()) {
    // A menu button opens on the press; the menu loop runs inside.
    button->OnClick(this, FALSE);
    return;
  }
  KitToolbar::OnLButtonDown(flags, point);
}

void KitMenuBar::OnLButtonUp(UINT flags, POINT point) {
  if (pressed_system_) {
    const UINT command = pressed_system_;
    pressed_system_ = 0;
    if (::GetCapture() == m_hWnd) ReleaseCapture();
    const RECT r = GetSystemButtonRect(command);
    ::InvalidateRect(m_hWnd, &r, TRUE);
    if (PtInRect(&r, point) && mdi_child_ && IsWindow(mdi_child_))
      SendMessageW(mdi_child_, WM_SYSCOMMAND, command, 0);
    return;
  }
  KitToolbar::OnLButtonUp(flags, point);
}

void KitMenuBar::OnMouseMove(UINT flags, POINT point) {
  UINT hot = 0;
  for (UINT command : kit_menu_bar::kSystemButtons) {
    const RECT r = GetSystemButtonRect(command);
    if (mdi_child_ && PtInRect(&r, point)) hot = command;
  }
  if (hot != hot_system_) {
    hot_system_ = hot;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  KitToolbar::OnMouseMove(flags, point);
}

HWND KitMenuBar::FrameWindow() const {
  HWND frame = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (m_pDockBar && m_pDockBar->m_hWnd) frame = ::GetParent(m_pDockBar->m_hWnd);
  return frame;
}

void KitMenuBar::TakeFrameMenu(HWND frame) {
  // A menu the frame was given meanwhile (an MDI child's shared menu, or
  // the default one again once the last child went) is shown by the bar.
  if (HMENU shown = GetMenu(frame)) {
    if (shown != menu_)
      CreateFromMenu(shown);
    else
      SetMenu(frame, nullptr);
  }
}

BOOL KitMenuBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Idle updates reach visible bars only; a hidden bar still keeps the
  // window menu off the frame, or the frame would show it in its place.
  if (message == WM_IDLEUPDATECMDUI && !(GetStyle() & WS_VISIBLE)) {
    if (HWND frame = FrameWindow()) TakeFrameMenu(frame);
  }
  return KitToolbar::OnMessage(message, wParam, lParam, result);
}

void KitMenuBar::OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) {
  (void)disable_if_no_handler;
  HWND frame = FrameWindow();
  if (!frame) return;
  TakeFrameMenu(frame);
  if (auto* mdi = FwDynamicDowncast<FwMDIFrameWnd>(FwWnd::FromHandlePermanent(frame))) {
    BOOL maximized = FALSE;
    FwMDIChildWnd* child = mdi->MDIGetActive(&maximized);
    SetMaximizedChild(child && maximized ? child->m_hWnd : nullptr);
  }
  (void)target;
}

BOOL KitMenuHost::OnMenuBarKey(char16_t ch) { return m_pMenuBar && m_pMenuBar->OnKeyMenu(ch); }
