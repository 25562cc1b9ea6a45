// The kit's menu bar: a control bar of menu buttons made from a Win32 menu
// (one button per top-level item, of the run-time class the frame sets),
// docked like any bar. A frame with a menu bar shows its menus through it
// instead of a window menu.
//
// Layout: buttons in a line; when the bar is too narrow they wrap into
// rows kKitMenuBarRowGap apart, each row as high as the row height (the
// toolbar's button height, or SetLargeRowHeight's). A maximised MDI child
// adds its system buttons (minimise, restore, close: 61472, 61728, 61536)
// at the bar's right end; they send WM_SYSCOMMAND to the child.
//
// Keyboard: Alt or F10 highlights the first button (the frame hands
// SC_KEYMENU to the bar); Left and Right move, Down and Enter open, a
// mnemonic opens its button, Esc leaves.
#ifndef PLATFORM_KIT_KIT_MENU_BAR_H_
#define PLATFORM_KIT_KIT_MENU_BAR_H_

#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_menu_button.h"

inline constexpr LONG kKitMenuBarRowGap = 5;
// The window style Create uses (a visible child, clipped siblings, top
// alignment, flat bar).
inline constexpr DWORD kKitMenuBarStyle = 0x50002800;
inline constexpr LONG kKitMenuBarSystemButton = 16;

class KitMenuBar : public KitToolbar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitMenuBar();
  ~KitMenuBar() override;

  // The bar's own window class (double clicks, the arrow cursor, the
  // button face) and window; id defaults to the framework's menu-bar id.
  virtual BOOL Create(FwWnd* parent, DWORD style = kKitMenuBarStyle, UINT id = 0xE806);
  // One button per item of menu (borrowed: the frame keeps it), of the
  // button class (KitToolbarMenuButton when none was set). FALSE for a
  // null menu.
  virtual BOOL CreateFromMenu(HMENU menu, BOOL is_default = FALSE);
  HMENU GetHMenu() const { return menu_; }
  HMENU GetDefaultMenu() const { return default_menu_; }
  // The class the buttons are made of; must derive from
  // KitToolbarMenuButton.
  void SetMenuButtonRTC(const FwRuntimeClass* rtc) { button_class_ = rtc; }

  // A popup menu of the buttons (see kit_menu_bar.cpp for the flags).
  // Returns an owned menu (DestroyMenu), or null when the bar has no
  // buttons.
  virtual HMENU ExportToMenu() const;
  // Shows or hides the bar and lays the frame out again.
  virtual void ShowBar(BOOL show, BOOL delay, BOOL activate);

  // Alt / F10 / Alt+letter from the frame (SC_KEYMENU's character, 0 for
  // the key alone). TRUE when the bar took it.
  virtual BOOL OnKeyMenu(char16_t ch);
  // The maximised MDI child whose system buttons the bar shows (null:
  // none).
  void SetMaximizedChild(HWND child);
  HWND GetMaximizedChild() const { return mdi_child_; }
  // The system buttons' rectangles (client coordinates); empty when none.
  RECT GetSystemButtonRect(UINT command) const;

  // Row height of the large menu bar (0: the toolbar's button height).
  void SetLargeRowHeight(LONG height) { large_row_ = height; }
  LONG GetRowHeight() const;
  // Buttons laid out right to left.
  void SetRightToLeft(BOOL rtl) { m_bRightToLeft = rtl; }
  BOOL m_bRightToLeft = FALSE;

  // The hot button (the one whose menu is open or that the keyboard
  // highlights), or -1.
  int GetHotButton() const { return highlighted_; }
  void SetHotButton(int index);
  // Opens the menu of button index; the frame gets WM_INITMENUPOPUP first.
  BOOL OpenButton(int index, BOOL select_first);
  // The index of the button whose mnemonic is ch, or -1.
  int ButtonWithMnemonic(char16_t ch) const;

  int InsertButton(const KitToolbarButton& button, int index = -1) override;
  void AdjustLayout() override;
  SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnPaint() override;
  // The frame forgets the bar as its window goes.
  void OnDestroy() override;
  void OnLButtonDown(UINT flags, POINT point) override;
  // A second click soon after the first opens the menu again.
  void OnLButtonDblClk(UINT flags, POINT point) override { OnLButtonDown(flags, point); }
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  // At idle: takes over a menu set on the frame meanwhile, and follows the
  // MDI child's maximised state.
  void OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  // The size the bar takes at width (wrapping rows).
  SIZE LayoutAt(LONG width, bool place);

 private:
  // The frame the bar docks in (its dock bar's parent), or null.
  HWND FrameWindow() const;
  void TakeFrameMenu(HWND frame);
  HMENU menu_ = nullptr;
  HMENU default_menu_ = nullptr;
  const FwRuntimeClass* button_class_ = nullptr;
  HWND mdi_child_ = nullptr;
  LONG large_row_ = 0;
  UINT pressed_system_ = 0;
  UINT hot_system_ = 0;
};

#endif  // PLATFORM_KIT_KIT_MENU_BAR_H_
