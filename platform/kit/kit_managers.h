// The workspace's managers: keyboard (shortcut labels), mouse (views the
// program names for its mouse settings), context menus and tooltips.
#ifndef PLATFORM_KIT_KIT_MANAGERS_H_
#define PLATFORM_KIT_KIT_MANAGERS_H_

#include <map>
#include <string>

#include "platform/win/win_accel.h"
#include "platform/win/win_menu.h"

class KitKeyboardManager {
 public:
  virtual ~KitKeyboardManager() = default;
  // "Ctrl+Shift+S": the modifiers in the order Ctrl, Shift, Alt, then the
  // key's name from the kit's key-name table (a character key shows as
  // itself, upper case). Empty for a null key.
  static std::u16string FormatShortcut(const ACCEL& accel);
  // The name of a virtual key alone ("F5", "Del", "Page Up", "A"); empty
  // for keys without a name.
  static std::u16string KeyName(WORD vk);
  // The label of command's shortcut through the program's callbacks, or
  // empty. Off: menus and tooltips show no shortcuts.
  std::u16string ShortcutLabel(UINT command) const;
  void ShowShortcutsInMenus(bool show) { shortcuts_in_menus_ = show; }
  bool ShowsShortcutsInMenus() const { return shortcuts_in_menus_; }

 private:
  bool shortcuts_in_menus_ = true;
};

class KitMouseManager {
 public:
  virtual ~KitMouseManager() = default;
  // A view the program names, with its icon, for its mouse settings.
  virtual BOOL AddView(int view_id, const std::u16string& name, UINT icon_id = 0);
  int GetViewIdByName(const std::u16string& name) const;

 private:
  std::map<std::u16string, int> views_;
};

class KitContextMenuManager {
 public:
  virtual ~KitContextMenuManager() = default;
  // Both show menu as a kit popup menu (kit_popup_menu.h) whose commands
  // are owner's; it is filled after owner had WM_INITMENUPOPUP.
  // Shows menu at (x, y) for owner; the chosen command reaches owner as
  // WM_COMMAND (WM_SYSCOMMAND for 61440-61935). own_message: the caller
  // handles the command itself, so nothing is sent. right_align: the menu's
  // right edge at x. FALSE for a null menu or owner.
  virtual BOOL ShowPopupMenu(HMENU menu, int x, int y, HWND owner, BOOL own_message = FALSE,
                             BOOL right_align = FALSE);
  // The chosen command, or 0 when the menu was dismissed.
  virtual UINT TrackPopupMenu(HMENU menu, int x, int y, HWND owner, BOOL right_align = FALSE);
};

// Parameters of one tooltip kind. Colours of -1 come from the visual
// manager.
struct KitTooltipParams {
  BOOL balloon = FALSE;
  BOOL draw_icon = TRUE;
  BOOL draw_description = TRUE;
  int max_description_width = 200;
  BOOL rounded_corners = FALSE;
  BOOL bold_label = TRUE;
  COLORREF fill = COLORREF(-1);
  COLORREF fill_gradient = COLORREF(-1);
  int gradient_angle = -1;
  COLORREF text = COLORREF(-1);
  COLORREF border = COLORREF(-1);
};

// Tooltip kinds (bits of a mask).
inline constexpr UINT kKitTooltipDefault = 0x0001, kKitTooltipToolbar = 0x0002,
                      kKitTooltipTab = 0x0004, kKitTooltipMdiTab = 0x0008,
                      kKitTooltipDockBar = 0x0010, kKitTooltipCaptionBar = 0x0020,
                      kKitTooltipStatusBar = 0x0040, kKitTooltipAll = 0xFFFF;

class KitTooltipManager {
 public:
  virtual ~KitTooltipManager() = default;
  // Sets the parameters of every kind in mask.
  virtual void SetTooltipParams(UINT mask, const KitTooltipParams& params);
  // The parameters of one kind (the defaults when never set).
  const KitTooltipParams& GetTooltipParams(UINT kind) const;
  // Whether kind was in a mask given to SetTooltipParams (its tips are
  // then the kit's own).
  BOOL Covers(UINT kind) const { return params_.count(kind) != 0; }

 private:
  std::map<UINT, KitTooltipParams> params_;
  KitTooltipParams defaults_;
};

#endif  // PLATFORM_KIT_KIT_MANAGERS_H_
