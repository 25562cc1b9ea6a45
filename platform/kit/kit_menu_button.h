// A kit button that drops a menu at its bottom-left corner when clicked
// and can stay pressed while the menu is open. The chosen command goes to
// the parent as WM_COMMAND and is kept in m_nMenuResult.
#ifndef PLATFORM_KIT_KIT_MENU_BUTTON_H_
#define PLATFORM_KIT_KIT_MENU_BUTTON_H_

#include "platform/kit/kit_button.h"

class KitMenuButton : public KitButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The menu shown (borrowed; the caller keeps and destroys it).
  HMENU m_hMenu = nullptr;
  // Drawn pressed while the menu is open.
  BOOL m_bStayPressed = TRUE;
  // The command chosen last time (0: dismissed).
  UINT m_nMenuResult = 0;
  BOOL IsMenuOpen() const { return menu_open_; }

  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  // Shows the menu under the button; the command, or 0.
  virtual UINT ShowMenu();
  void OnDrawBorder(HDC dc, RECT& client, UINT state) override;

 private:
  BOOL menu_open_ = FALSE;
};

#endif  // PLATFORM_KIT_KIT_MENU_BUTTON_H_
