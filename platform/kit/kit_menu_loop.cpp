#include "platform/kit/internal/kit_menu_loop.h"

#include <algorithm>

#include "platform/kit/internal/kit_menu_text.h"
#include "platform/kit/kit_menu_bar.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace kit_menu_loop {

thread_local KitMenuLoop* t_current = nullptr;
constexpr UINT_PTR kHoverTimer = 1;

bool IsSubMenuEntry(const KitToolbarButton* button) {
  const auto* entry =
      FwDynamicDowncast<KitToolbarMenuButton>(const_cast<KitToolbarButton*>(button));
  return entry && (entry->m_nID == kKitMenuPopupId || entry->GetSubItemCount() > 0);
}

bool Selectable(const KitToolbarButton* button) {
  return button && button->m_bVisible && !button->IsSeparator();
}

plat::PresentedItem Present(const KitToolbarButton& button) {
  plat::PresentedItem item;
  item.text = button.m_strText;
  item.popup = IsSubMenuEntry(&button);
  item.id = item.popup ? 0 : button.m_nID;
  if (button.IsSeparator()) item.type |= MFT_SEPARATOR;
  if (button.m_nStyle & KitButtonStyle::kMenuBreak) item.type |= MFT_MENUBREAK;
  if (const auto* entry =
          FwDynamicDowncast<KitToolbarMenuButton>(const_cast<KitToolbarButton*>(&button)))
    item.type |= entry->m_nMenuType;
  if (button.IsDisabled()) item.state |= MFS_GRAYED;
  if (button.IsChecked()) item.state |= MFS_CHECKED;
  return item;
}

}  // namespace kit_menu_loop

KitMenuLoop::KitMenuLoop(HWND owner) : owner_(owner) {
  outer_ = kit_menu_loop::t_current;
  kit_menu_loop::t_current = this;
  plat::PushMenuPresenter(this);
  // The loop's own window: hidden, of the layer's menu class, so the test
  // session's menu answers find the loop as they find the layer's menus.
  if (plat::EnsureMenuWindowClass())
    loop_window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, plat::kMenuClassName, u"",
                                   WS_POPUP, 0, 0, 0, 0, owner, nullptr, nullptr, nullptr);
}

KitMenuLoop::~KitMenuLoop() {
  if (loop_window_ && IsWindow(loop_window_)) DestroyWindow(loop_window_);
  plat::PopMenuPresenter(this);
  kit_menu_loop::t_current = outer_;
}

KitMenuLoop* KitMenuLoop::Current() { return kit_menu_loop::t_current; }

void KitMenuLoop::Run() {
  GetCursorPos(&start_);
  if (owner_ && IsWindow(owner_)) SendMessageW(owner_, WM_ENTERMENULOOP, FALSE, 0);
  if (!ended_ && loop_window_) {
    SetCapture(loop_window_);
    plat::NestedLoopParams params;
    params.window = loop_window_;
    params.owner = owner_;
    params.filter_code = MSGF_MENU;
    params.disable_owner = false;
    params.pre_dispatch = [this](MSG* msg) { return Filter(msg); };
    plat::RunNestedLoop(params);
    if (GetCapture() == loop_window_) ReleaseCapture();
  }
  ended_ = true;
  CloseLevelsAfter(0);
  if (bar_) bar_->SetHotButton(-1);
  if (owner_ && IsWindow(owner_)) SendMessageW(owner_, WM_EXITMENULOOP, FALSE, 0);
  if (return_command_) *return_command_ = chosen_ ? command_ : 0;
  if (!chosen_ || return_command_ || own_message_ || !target_ || !IsWindow(target_)) return;
  // Delivered after the loop has unwound, as a click on a command would.
  if (command_ >= 61440 && command_ <= 61935)
    PostMessageW(target_, WM_SYSCOMMAND, command_, 0);
  else
    PostMessageW(target_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command_), 0), 0);
}

void KitMenuLoop::End() {
  if (ended_) return;
  ended_ = true;
  if (loop_window_) plat::EndNestedLoop(loop_window_, 0);
}

void KitMenuLoop::AddPopup(KitPopupMenu* popup) {
  // Levels that did not open this popup close first.
  KitPopupMenu* parent = popup->GetParentPopupMenu();
  int keep = 0;
  for (int i = 0; i < Depth(); ++i)
    if (levels_[static_cast<size_t>(i)] == parent) keep = i + 1;
  CloseLevelsAfter(keep);
  levels_.push_back(popup);
  if (popup->GetReturnCommand()) return_command_ = popup->GetReturnCommand();
}

void KitMenuLoop::RemovePopup(KitPopupMenu* popup) {
  const auto found = std::find(levels_.begin(), levels_.end(), popup);
  if (found == levels_.end()) return;
  // The popups opened from it go with it.
  const int at = static_cast<int>(found - levels_.begin());
  std::vector<KitPopupMenu*> deeper(levels_.begin() + at + 1, levels_.end());
  levels_.erase(found, levels_.end());
  for (auto it = deeper.rbegin(); it != deeper.rend(); ++it)
    if ((*it)->m_hWnd) (*it)->DestroyWindow();
  if (levels_.empty() && !bar_) End();
}

void KitMenuLoop::CloseLevelsAfter(int keep) {
  while (Depth() > keep) {
    KitPopupMenu* popup = levels_.back();
    levels_.pop_back();
    if (popup->m_hWnd) popup->DestroyWindow();
  }
}

std::vector<plat::PresentedMenu> KitMenuLoop::OpenMenus() {
  std::vector<plat::PresentedMenu> out;
  if (bar_) {
    plat::PresentedMenu bar;
    bar.menu = bar_->GetHMenu();
    bar.window = bar_->m_hWnd;
    bar.menu_bar = true;
    bar.highlight = bar_->GetHotButton();
    for (int i = 0; i < bar_->GetCount(); ++i)
      bar.items.push_back(kit_menu_loop::Present(*bar_->GetButton(i)));
    out.push_back(std::move(bar));
  }
  for (KitPopupMenu* popup : levels_) {
    plat::PresentedMenu menu;
    menu.menu = popup->GetHMenu();
    menu.window = popup->m_hWnd;
    menu.highlight = popup->GetMenuBar()->GetHighlighted();
    KitPopupMenuBar* entries = popup->GetMenuBar();
    for (int i = 0; i < entries->GetCount(); ++i)
      menu.items.push_back(kit_menu_loop::Present(*entries->GetButton(i)));
    out.push_back(std::move(menu));
  }
  return out;
}

bool KitMenuLoop::OpenSubMenu(int level, int index) {
  if (ended_) return false;
  if (bar_ && level == 0) {
    const KitToolbarButton* button = bar_->GetButton(index);
    if (!button || button->IsDisabled() || !kit_menu_loop::IsSubMenuEntry(button)) return false;
    BarOpen(index, false);
    return Depth() > 0;
  }
  const int popup_level = level - BarOffset();
  if (popup_level < 0 || popup_level >= Depth()) return false;
  const KitToolbarButton* entry = Level(popup_level)->GetMenuBar()->GetButton(index);
  if (!entry || entry->IsDisabled() || !kit_menu_loop::IsSubMenuEntry(entry)) return false;
  Highlight(popup_level, index, false);
  return OpenEntry(popup_level, false);
}

bool KitMenuLoop::Choose(int level, int index) {
  if (!ended_ && bar_ && level == 0) return ChooseBarCommand(index);
  const int popup_level = level - BarOffset();
  if (ended_ || popup_level < 0 || popup_level >= Depth()) return false;
  return ChooseEntry(popup_level, index);
}

void KitMenuLoop::CancelOne() {
  if (ended_) return;
  if (Depth() > 1) {
    CloseLevelsAfter(Depth() - 1);
  } else if (Depth() == 1 && bar_) {
    // Back to the bar with its button still highlighted.
    CloseLevelsAfter(0);
  } else {
    End();
  }
}

bool KitMenuLoop::ChooseEntry(int level, int entry) {
  KitPopupMenu* popup = Level(level);
  KitToolbarButton* button = popup->GetMenuBar()->GetButton(entry);
  if (!kit_menu_loop::Selectable(button) || button->IsDisabled() ||
      kit_menu_loop::IsSubMenuEntry(button))
    return false;
  Highlight(level, entry, false);
  command_ = button->m_nID;
  chosen_ = true;
  target_ = popup->GetMessageTarget();
  own_message_ = Level(0)->IsOwnMessage();
  if (Level(0)->GetReturnCommand()) return_command_ = Level(0)->GetReturnCommand();
  End();
  return true;
}

void KitMenuLoop::Highlight(int level, int entry, bool by_mouse) {
  KitPopupMenu* popup = Level(level);
  KitPopupMenuBar* entries = popup->GetMenuBar();
  if (entries->GetHighlighted() == entry) return;
  // Deeper popups not opened from the new entry close.
  if (Depth() > level + 1 && Level(level + 1)->GetParentButton() != entries->GetButton(entry))
    CloseLevelsAfter(level + 1);
  entries->SetHighlighted(entry);
  entries->EnsureVisible(entry);
  const KitToolbarButton* button = entries->GetButton(entry);
  const HWND target = popup->GetMessageTarget();
  if (button && target && IsWindow(target)) {
    UINT flags = MF_HILITE;
    if (kit_menu_loop::IsSubMenuEntry(button)) flags |= MF_POPUP;
    if (button->IsDisabled()) flags |= MF_GRAYED;
    if (by_mouse) flags |= MF_MOUSESELECT;
    const WORD id = kit_menu_loop::IsSubMenuEntry(button) ? static_cast<WORD>(entry)
                                                          : static_cast<WORD>(button->m_nID);
    SendMessageW(target, WM_MENUSELECT, MAKEWPARAM(id, static_cast<WORD>(flags)),
                 reinterpret_cast<LPARAM>(popup->GetHMenu()));
  }
}

void KitMenuLoop::MoveHighlight(int level, int direction) {
  KitPopupMenuBar* entries = Level(level)->GetMenuBar();
  const int n = entries->GetCount();
  if (n == 0) return;
  int i = entries->GetHighlighted();
  if (i < 0) i = direction > 0 ? -1 : n;
  for (int step = 0; step < n; ++step) {
    i = ((i + direction) % n + n) % n;
    if (kit_menu_loop::Selectable(entries->GetButton(i))) {
      Highlight(level, i, false);
      return;
    }
  }
}

bool KitMenuLoop::OpenEntry(int level, bool select_first) {
  KitPopupMenuBar* entries = Level(level)->GetMenuBar();
  auto* entry =
      FwDynamicDowncast<KitToolbarMenuButton>(entries->GetButton(entries->GetHighlighted()));
  if (!entry || entry->IsDisabled() || !kit_menu_loop::IsSubMenuEntry(entry)) return false;
  if (Depth() > level + 1 && Level(level + 1)->GetParentButton() == entry) return true;
  CloseLevelsAfter(level + 1);
  const int before = Depth();
  if (!entry->OpenPopupMenu(entries) || Depth() <= before) return false;
  if (select_first) MoveHighlight(Depth() - 1, 1);
  return true;
}

void KitMenuLoop::BarOpen(int index, bool select_first) {
  CloseLevelsAfter(0);
  bar_->SetHotButton(index);
  if (ChooseBarCommand(index)) return;
  if (bar_->OpenButton(index, FALSE) && select_first && Depth() > 0) MoveHighlight(0, 1);
}

bool KitMenuLoop::ChooseBarCommand(int index) {
  // A bar button without a menu is a command of its own.
  auto* button = FwDynamicDowncast<KitToolbarMenuButton>(bar_->GetButton(index));
  if (!button || !kit_menu_loop::Selectable(button) || button->IsDisabled() || button->HasMenu() ||
      button->m_nID == 0 || button->m_nID == kKitMenuPopupId)
    return false;
  command_ = button->m_nID;
  chosen_ = true;
  target_ = button->GetMessageTarget();
  End();
  return true;
}

void KitMenuLoop::BarMove(int direction) {
  const int n = bar_->GetCount();
  if (n == 0) return;
  const bool was_open = Depth() > 0;
  int i = bar_->GetHotButton();
  for (int step = 0; step < n; ++step) {
    i = ((i + direction) % n + n) % n;
    if (kit_menu_loop::Selectable(bar_->GetButton(i))) break;
  }
  if (was_open) {
    BarOpen(i, true);
  } else {
    bar_->SetHotButton(i);
  }
}

void KitMenuLoop::HandleKey(UINT vk) {
  const int inner = Depth() - 1;
  if (inner >= 0 && Level(inner)->OnMenuKey(vk)) return;
  const bool rtl = bar_ && bar_->m_bRightToLeft;
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
      if (inner < 0) {
        if (bar_ && vk == VK_DOWN) BarOpen(bar_->GetHotButton(), true);
        return;
      }
      MoveHighlight(inner, vk == VK_DOWN ? 1 : -1);
      return;
    case VK_RIGHT:
    case VK_LEFT: {
      const bool forward = (vk == VK_RIGHT) != rtl;
      if (inner < 0) {
        if (bar_) BarMove(forward ? 1 : -1);
        return;
      }
      if (forward) {
        if (!OpenEntry(inner, true) && bar_) BarMove(1);
      } else if (inner > 0) {
        CloseLevelsAfter(inner);
      } else if (bar_) {
        BarMove(-1);
      }
      return;
    }
    case VK_RETURN:
      if (inner < 0) {
        if (bar_) BarOpen(bar_->GetHotButton(), true);
        return;
      }
      if (!OpenEntry(inner, true)) ChooseEntry(inner, Level(inner)->GetMenuBar()->GetHighlighted());
      return;
    case VK_HOME:
    case VK_END:
      if (inner < 0) return;
      Level(inner)->GetMenuBar()->SetHighlighted(-1);
      MoveHighlight(inner, vk == VK_HOME ? 1 : -1);
      return;
    case VK_ESCAPE:
      CancelOne();
      return;
    case VK_MENU:
    case VK_F10:
      End();
      return;
  }
}

void KitMenuLoop::HandleChar(char16_t ch) {
  if (ch < 0x20) return;
  const char16_t key = kit_menu_text::Fold(ch);
  const int inner = Depth() - 1;
  if (inner < 0) {
    if (!bar_) return;
    const int index = bar_->ButtonWithMnemonic(key);
    if (index >= 0) BarOpen(index, true);
    return;
  }
  KitPopupMenuBar* entries = Level(inner)->GetMenuBar();
  std::vector<int> matches;
  for (int i = 0; i < entries->GetCount(); ++i) {
    const KitToolbarButton* button = entries->GetButton(i);
    if (kit_menu_loop::Selectable(button) && kit_menu_text::Mnemonic(button->m_strText) == key)
      matches.push_back(i);
  }
  if (matches.size() == 1) {
    Highlight(inner, matches[0], false);
    if (!OpenEntry(inner, true)) ChooseEntry(inner, matches[0]);
  } else if (matches.size() > 1) {
    // Several entries share the letter: each press moves to the next.
    int next = matches[0];
    for (int m : matches)
      if (m > entries->GetHighlighted()) {
        next = m;
        break;
      }
    Highlight(inner, next, false);
  }
}

bool KitMenuLoop::HitPopup(POINT screen, int* level, int* entry) const {
  for (int i = Depth() - 1; i >= 0; --i) {
    KitPopupMenu* popup = Level(i);
    const RECT frame = popup->GetMenuRect();
    if (!PtInRect(&frame, screen)) continue;
    *level = i;
    *entry = -1;
    KitPopupMenuBar* entries = popup->GetMenuBar();
    POINT local = screen;
    ScreenToClient(entries->m_hWnd, &local);
    RECT client{};
    entries->GetClientRect(&client);
    if (PtInRect(&client, local)) *entry = entries->HitTest(local);
    if (*entry >= 0 && entries->GetButton(*entry)->IsSeparator()) *entry = -1;
    return true;
  }
  return false;
}

int KitMenuLoop::HitBar(POINT screen) const {
  if (!bar_ || !bar_->m_hWnd) return -1;
  POINT local = screen;
  ScreenToClient(bar_->m_hWnd, &local);
  RECT client{};
  bar_->GetClientRect(&client);
  return PtInRect(&client, local) ? bar_->HitTest(local) : -2;
}

void KitMenuLoop::HandleMouse(UINT message, POINT screen) {
  int level = -1, entry = -1;
  const bool in_popup = HitPopup(screen, &level, &entry);
  const int on_bar = in_popup ? -2 : HitBar(screen);
  const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
                    message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN;
  const bool up = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_NCLBUTTONUP ||
                  message == WM_NCRBUTTONUP;
  if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) {
    if (screen.x != start_.x || screen.y != start_.y) moved_ = true;
    if (on_bar >= 0 && Depth() > 0 && on_bar != bar_->GetHotButton() &&
        kit_menu_loop::IsSubMenuEntry(bar_->GetButton(on_bar))) {
      // With a menu open, the bar's menus follow the pointer.
      BarOpen(on_bar, false);
      return;
    }
    if (!in_popup || entry < 0) return;
    KitPopupMenu* popup = Level(level);
    if (popup->GetMenuBar()->GetHighlighted() == entry) return;
    Highlight(level, entry, true);
    KillTimer(loop_window_, kit_menu_loop::kHoverTimer);
    if (kit_menu_loop::IsSubMenuEntry(popup->GetMenuBar()->GetButton(entry))) {
      DWORD delay = 400;
      SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
      hover_level_ = level;
      hover_entry_ = entry;
      SetTimer(loop_window_, kit_menu_loop::kHoverTimer, delay, nullptr);
    }
    return;
  }
  if (down) {
    if (in_popup) {
      KitPopupMenu* popup = Level(level);
      POINT local = screen;
      ScreenToClient(popup->m_hWnd, &local);
      for (BOOL up_button : {TRUE, FALSE}) {
        const RECT scroll = popup->GetScrollRect(up_button);
        if (PtInRect(&scroll, local)) {
          popup->Scroll(up_button);
          return;
        }
      }
      if (entry >= 0) {
        Highlight(level, entry, true);
        OpenEntry(level, false);
      }
      return;
    }
    if (on_bar >= 0) {
      if (on_bar == bar_->GetHotButton() && Depth() > 0) {
        End();
      } else {
        BarOpen(on_bar, false);
      }
      return;
    }
    // A press anywhere else closes the menus.
    End();
    return;
  }
  if (up) {
    if (!in_popup || entry < 0) return;
    // The release of the press that opened the menu chooses nothing.
    if (!moved_ && screen.x == start_.x && screen.y == start_.y) return;
    ChooseEntry(level, entry);
  }
}

bool KitMenuLoop::Filter(MSG* msg) {
  if (ended_) return false;
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      TranslateMessage(msg);
      HandleKey(static_cast<UINT>(msg->wParam));
      return true;
    case WM_CHAR:
    case WM_SYSCHAR:
      HandleChar(static_cast<char16_t>(msg->wParam));
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
      return true;
    case WM_TIMER:
      if (msg->hwnd != loop_window_ || msg->wParam != kit_menu_loop::kHoverTimer) return false;
      KillTimer(loop_window_, kit_menu_loop::kHoverTimer);
      if (hover_level_ >= 0 && hover_level_ < Depth() &&
          Level(hover_level_)->GetMenuBar()->GetHighlighted() == hover_entry_)
        OpenEntry(hover_level_, false);
      return true;
    case WM_MOUSEWHEEL:
      if (Depth() > 0) Level(Depth() - 1)->OnMenuWheel(static_cast<short>(HIWORD(msg->wParam)));
      return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP: {
      UINT kind = msg->message;
      if (kind == WM_LBUTTONDBLCLK) kind = WM_LBUTTONDOWN;
      if (kind == WM_RBUTTONDBLCLK) kind = WM_RBUTTONDOWN;
      HandleMouse(kind, msg->pt);
      return true;
    }
    case WM_CANCELMODE:
      End();
      return true;
  }
  return false;
}
