// What the kit's frames offer their menus: the menu bar that shows the
// frame's menu, and the hooks a program's frame overrides to hear of popup
// menus shown from it (to fill them) and closed.
#ifndef PLATFORM_KIT_KIT_MENU_HOST_H_
#define PLATFORM_KIT_KIT_MENU_HOST_H_

#include "platform/system/win_types.h"

class KitMenuBar;
class KitPopupMenu;

class KitMenuHost {
 public:
  // After a popup menu whose commands go to the frame (or a window inside
  // it) was shown, before its menu loop runs; FALSE closes it again.
  virtual BOOL OnShowPopupMenu(KitPopupMenu* popup) { return TRUE; }
  // As such a popup's window goes away.
  virtual void OnClosePopupMenu(KitPopupMenu* popup) {}
  // Alt, F10 and Alt+letter (SC_KEYMENU's character, 0 for the key alone):
  // TRUE when the menu bar took them.
  BOOL OnMenuBarKey(char16_t ch);

  // The bar that shows the frame's menu (borrowed; set by KitMenuBar::Create
  // and cleared when the bar goes), or null.
  KitMenuBar* m_pMenuBar = nullptr;

 protected:
  ~KitMenuHost() = default;
};

#endif  // PLATFORM_KIT_KIT_MENU_HOST_H_
