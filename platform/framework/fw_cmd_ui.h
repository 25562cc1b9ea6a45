// The state of one command's user-interface item (a menu item, a toolbar
// button, a status pane) while its update request is routed.
#ifndef PLATFORM_FRAMEWORK_FW_CMD_UI_H_
#define PLATFORM_FRAMEWORK_FW_CMD_UI_H_

#include "platform/system/win_types.h"

class FwCmdTarget;
class FwWnd;

class FwCmdUI {
 public:
  virtual ~FwCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  UINT m_nIndexMax = 0;
  // The menu form: the popup holding the item and, for an item that opens a
  // sub-menu, that sub-menu (its first item's command stands for it).
  HMENU m_hMenu = nullptr;
  HMENU m_hSubMenu = nullptr;
  // The other forms: the bar, control or pane window.
  FwWnd* m_pOther = nullptr;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  virtual void Enable(BOOL on = TRUE);
  // 0 unchecked, 1 checked, 2 indeterminate.
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(const char16_t* text);
  // Called by an update handler that wants the next target asked too.
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Routes the update request to target. Without an update handler, an
  // item whose command has a handler is enabled, and one with neither is
  // disabled when disable_if_no_handler is set. TRUE when an update handler
  // ran.
  BOOL DoUpdate(FwCmdTarget* target, BOOL disable_if_no_handler);
};

// Whether target's update handler for the command leaves it enabled (TRUE
// without an update handler). The key handlers ask before they send a
// shortcut's command, as a greyed menu item cannot be chosen either.
BOOL FwIsCommandEnabled(FwCmdTarget* target, UINT id);

// Updates every item of a popup about to be shown through target's
// routing (frames call it from WM_INITMENUPOPUP). Separators and id 0 are
// skipped; an item opening a sub-menu follows its first item's command and
// is enabled when any of its items can be. auto_enable disables items that
// nothing handles.
void FwUpdateMenuCmdUI(FwCmdTarget* target, HMENU popup, BOOL auto_enable);

#endif  // PLATFORM_FRAMEWORK_FW_CMD_UI_H_
