// The program's tab window: the kit's tab window under the program's own
// class, for module tab windows and tabbed toolbars. It never scrolls its
// row by itself, hides a tab where the kit would close its window, lays out
// no row buttons, and offers a right-click menu of all its tabs.
#ifndef APP_CHROME_CTABWND_H_
#define APP_CHROME_CTABWND_H_

#include <cstdint>

#include "platform/kit/kit_tab_wnd.h"

// The first command id of the tab menu: tab i answers kTabMenuFirstId - i.
inline constexpr UINT kTabMenuFirstId = 50100;

class CTabWnd : public KitTabWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Does nothing and answers TRUE: the row keeps its scroll position.
  BOOL EnsureTabVisible(int tab) override;
  // Hides the window's tab (another tab becomes active) instead of closing
  // the window. When only two tabs were visible the active-tab close button
  // goes away, so the last tab cannot be hidden, and the capture of the
  // press on it is released.
  void HideTabWindow(FwWnd* wnd) override;
  // The menu of every tab at a screen point, hidden tabs included; the
  // chosen tab is shown and activated. Nothing without the kit's
  // context-menu manager.
  virtual void ShowTabsMenu(POINT screen);

  int32_t IsMenuEnabled() const { return menu_enabled_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnRButtonUp(UINT flags, POINT point) override;

 private:
  int32_t menu_enabled_ = 1;
};

#endif  // APP_CHROME_CTABWND_H_
