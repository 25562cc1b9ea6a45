#include "platform/framework/fw_cmd_ui.h"

#include "platform/framework/fw_cmd_target.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"

void FwCmdUI::Enable(BOOL on) {
  m_bEnableChanged = TRUE;
  if (m_hMenu) {
    // With a sub-menu the item opening it is the one at the index.
    EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    return;
  }
  if (m_pOther && m_pOther->m_hWnd) {
    // A control losing its enabled state must not keep the focus.
    if (!on && GetFocus() == m_pOther->m_hWnd) {
      if (HWND parent = ::GetParent(m_pOther->m_hWnd)) {
        SendMessageW(parent, WM_NEXTDLGCTL, 0, FALSE);
      }
    }
    ::EnableWindow(m_pOther->m_hWnd, on);
  }
}

void FwCmdUI::SetCheck(int check) {
  if (m_hMenu) {
    if (m_hSubMenu) return;  // a popup item carries no check
    CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    return;
  }
  if (m_pOther && m_pOther->m_hWnd) {
    SendMessageW(m_pOther->m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0);
  }
}

void FwCmdUI::SetRadio(BOOL on) {
  if (m_hMenu) {
    if (m_hSubMenu) return;
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIIM_FTYPE | MIIM_STATE;
    if (!GetMenuItemInfoW(m_hMenu, m_nIndex, TRUE, &mi)) return;
    mi.fMask = MIIM_FTYPE | MIIM_STATE;
    mi.fType = on ? (mi.fType | MFT_RADIOCHECK) : (mi.fType & ~MFT_RADIOCHECK);
    mi.fState = on ? (mi.fState | MFS_CHECKED) : (mi.fState & ~MFS_CHECKED);
    SetMenuItemInfoW(m_hMenu, m_nIndex, TRUE, &mi);
    return;
  }
  SetCheck(on ? 1 : 0);
}

void FwCmdUI::SetText(const char16_t* text) {
  if (m_hMenu) {
    if (m_hSubMenu) return;
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIIM_STRING;
    mi.dwTypeData = const_cast<LPWSTR>(text ? text : u"");
    SetMenuItemInfoW(m_hMenu, m_nIndex, TRUE, &mi);
    return;
  }
  if (m_pOther && m_pOther->m_hWnd) SetWindowTextW(m_pOther->m_hWnd, text ? text : u"");
}

BOOL FwCmdUI::DoUpdate(FwCmdTarget* target, BOOL disable_if_no_handler) {
  if (!target || m_nID == 0) return FALSE;
  m_bEnableChanged = FALSE;
  const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  if (!handled && !m_bEnableChanged) {
    FwHandlerInfo info;
    if (target->OnCmdMsg(m_nID, CN_COMMAND, this, &info)) {
      Enable(TRUE);
    } else if (disable_if_no_handler) {
      Enable(FALSE);
    }
  }
  return handled;
}

namespace {

// Takes the state an update handler gives a command, touching nothing.
class EnabledProbe final : public FwCmdUI {
 public:
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    enabled = on;
  }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(const char16_t*) override {}

  BOOL enabled = TRUE;
};

}  // namespace

BOOL FwIsCommandEnabled(FwCmdTarget* target, UINT id) {
  if (!target || id == 0) return FALSE;
  EnabledProbe probe;
  probe.m_nID = id;
  target->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
  return probe.enabled;
}

namespace {

// Whether anything handles the command: an update handler or a command
// handler somewhere along the target's routing.
bool AnyHandler(FwCmdTarget* target, UINT id) {
  FwHandlerInfo info;
  return target->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, nullptr, &info) ||
         target->OnCmdMsg(id, CN_COMMAND, nullptr, &info);
}

bool SubMenuHasHandler(FwCmdTarget* target, HMENU sub, int depth) {
  const int count = GetMenuItemCount(sub);
  for (int i = 0; i < count; ++i) {
    const UINT id = GetMenuItemID(sub, i);
    if (id == static_cast<UINT>(-1)) {
      HMENU nested = GetSubMenu(sub, i);
      if (nested && depth < 16 && SubMenuHasHandler(target, nested, depth + 1)) return true;
    } else if (id != 0 && AnyHandler(target, id)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void FwUpdateMenuCmdUI(FwCmdTarget* target, HMENU popup, BOOL auto_enable) {
  if (!target || !popup) return;
  FwCmdUI state;
  state.m_hMenu = popup;
  const int initial = GetMenuItemCount(popup);
  if (initial <= 0) return;
  state.m_nIndexMax = static_cast<UINT>(initial);
  state.m_nIndex = 0;
  for (; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    const UINT id = GetMenuItemID(popup, static_cast<int>(state.m_nIndex));
    state.m_hSubMenu = nullptr;
    if (id == static_cast<UINT>(-1)) {
      HMENU sub = GetSubMenu(popup, static_cast<int>(state.m_nIndex));
      if (!sub) continue;
      const UINT first = GetMenuItemID(sub, 0);
      if (first == 0 || first == static_cast<UINT>(-1)) continue;
      state.m_hSubMenu = sub;
      state.m_nID = first;
      state.m_bEnableChanged = FALSE;
      state.m_bContinueRouting = FALSE;
      if (target->OnCmdMsg(first, CN_UPDATE_COMMAND_UI, &state, nullptr) &&
          state.m_bEnableChanged) {
        continue;
      }
      if (SubMenuHasHandler(target, sub, 0)) {
        state.Enable(TRUE);
      } else if (auto_enable) {
        state.Enable(FALSE);
      }
      continue;
    }
    if (id == 0) continue;  // a separator, or an item no command stands for
    state.m_nID = id;
    const UINT limit_before = state.m_nIndexMax;
    state.DoUpdate(target, auto_enable);
    // An update handler may rebuild the menu (a recent-file list): the items
    // it inserted at the index are updated in turn; when it removed the item
    // itself, what followed moved into its place and is updated next.
    const int count = GetMenuItemCount(popup);
    if (count < 0) return;
    if (state.m_nIndexMax == limit_before) state.m_nIndexMax = static_cast<UINT>(count);
    if (state.m_nIndexMax > static_cast<UINT>(count)) state.m_nIndexMax = static_cast<UINT>(count);
    if (static_cast<UINT>(count) < limit_before &&
        (state.m_nIndex >= static_cast<UINT>(count) ||
         GetMenuItemID(popup, static_cast<int>(state.m_nIndex)) != id)) {
      --state.m_nIndex;  // unsigned: wraps to the same index after the increment
    }
  }
}
