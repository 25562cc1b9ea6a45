// A toolbar button that opens a menu: the buttons of a menu bar, the
// entries of popup menus and drop-down buttons on toolbars. Its menu is a
// list of sub-buttons (cloned through their run-time class, so a program's
// subclass is what the list holds); entries that open a sub-menu have the
// command id kKitMenuPopupId.
//
// A button with a split arrow sends its command when clicked on its face
// and opens its menu when clicked on the arrow.
#ifndef PLATFORM_KIT_KIT_TOOLBAR_MENU_BUTTON_H_
#define PLATFORM_KIT_KIT_TOOLBAR_MENU_BUTTON_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/kit_toolbar_button.h"

class KitPopupMenu;

// The command id of an entry that opens a sub-menu (and of the temporary
// "TEMPMENU" holder a program keeps sub-buttons in).
inline constexpr UINT kKitMenuPopupId = UINT(-1);
// Widths of a menu button's split arrow and of the arrow column of popup
// entries.
inline constexpr LONG kKitMenuArrowWidth = 12;
inline constexpr LONG kKitMenuArrowColumn = 16;
// Popup entries: the space after the image column, the gap before the
// shortcut text, and the height of a separator.
inline constexpr LONG kKitMenuTextGap = 8;
inline constexpr LONG kKitMenuShortcutGap = 24;
inline constexpr LONG kKitMenuSeparatorHeight = 7;
// Text padding on each side of a menu-bar button.
inline constexpr LONG kKitMenuBarPadding = 7;
// The width of the image column of popup entries (the popup's strip).
LONG KitMenuImageColumn();

class KitToolbarMenuButton : public KitToolbarButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitToolbarMenuButton();
  // menu (borrowed; may be null) gives the sub-buttons.
  KitToolbarMenuButton(UINT id, HMENU menu, int image, const char16_t* text = nullptr,
                       BOOL user_image = FALSE);
  ~KitToolbarMenuButton() override;

  // Replaces the sub-buttons by entries made from menu's items (a
  // separator, a command, or a sub-menu entry holding its own sub-buttons);
  // menu is remembered (borrowed) as the button's menu.
  virtual void CreateFromMenu(HMENU menu);
  // A popup menu built from the sub-buttons (sub-menus nested, disabled and
  // checked states, menu breaks). Returns an owned menu; release with
  // DestroyMenu. Null when there are no sub-buttons.
  virtual HMENU CreateMenu() const;

  // Opens the button's menu next to it (see kit_popup_menu.h for the
  // placement). FALSE when a popup is already open, when the button has no
  // menu at all, or when the popup could not be shown.
  virtual BOOL OpenPopupMenu(FwWnd* window = nullptr);
  // The popup object that shows this button's menu (made through this
  // virtual so that programs can make their own). Returns an owned object;
  // it deletes itself when its window is destroyed.
  virtual KitPopupMenu* CreatePopupMenuObject();
  // A click on the button (delayed: the pointer rested on an entry of a
  // popup). TRUE when the click opened or closed the menu, FALSE when it
  // counts as the button's command.
  BOOL OnClick(FwWnd* window, BOOL delayed) override;
  // The button counts as dropped down (drawn pressed, a second click
  // ignored by buttons that say so): while its popup is open.
  virtual BOOL IsDroppedDown() const { return m_pPopupMenu != nullptr; }

  // Sub-buttons. Insert clones button (index -1 or the count: at the end);
  // FALSE for an index out of range.
  virtual BOOL InsertSubItem(const KitToolbarMenuButton& button, int index = -1);
  virtual BOOL RemoveSubItemAt(int index);
  virtual BOOL RemoveSubItem(KitToolbarMenuButton* button);
  virtual void CopySubItemsFrom(const KitToolbarMenuButton& other);
  void RemoveAllSubItems() { sub_items_.clear(); }
  // Borrowed; null for a bad index.
  virtual KitToolbarMenuButton* GetSubItem(int index) const;
  int GetSubItemCount() const { return static_cast<int>(sub_items_.size()); }
  bool HasMenu() const { return !sub_items_.empty() || m_hMenu != nullptr; }

  void CopyFrom(const KitToolbarButton& other) override;
  // In a popup: the whole entry's width and height; on a bar: the text or
  // image with padding, plus the split arrow.
  SIZE OnCalculateSize(HDC dc, SIZE default_size, BOOL horizontal) override;
  void OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images, BOOL horizontal,
              BOOL highlighted) override;

  // The button is an entry of a right-to-left popup (drawn mirrored).
  BOOL IsRightToLeft() const;
  // The window the menu's commands go to: m_hwndMessageTarget, else the
  // popup the button sits in's target, else the frame of its bar.
  HWND GetMessageTarget() const;
  // The bar the button sits in (borrowed; set by the bars), or null.
  FwWnd* m_pWndParent = nullptr;
  // The popup showing the button's menu while it is open (borrowed).
  KitPopupMenu* m_pPopupMenu = nullptr;
  // The menu the sub-buttons came from (borrowed), or null.
  HMENU m_hMenu = nullptr;
  HWND m_hwndMessageTarget = nullptr;
  // A split arrow beside the face (sized kKitMenuArrowWidth).
  BOOL m_bDrawDownArrow = FALSE;
  // The whole arrow part is a drop-down area of its own: clicks there are
  // the program's, not the menu's.
  BOOL m_bSeparateDropDown = FALSE;
  // The menu opens to the right of the button instead of below it.
  BOOL m_bVertical = FALSE;
  // A menu-bar button: the whole face opens the menu.
  BOOL m_bMenuMode = FALSE;
  // Drawn dropped (pressed) while the menu is open.
  BOOL m_bDropped = FALSE;
  BOOL m_bUserImage = FALSE;
  // The sub-buttons are CreateFromMenu's copy of m_hMenu (no sub-button
  // was inserted or removed since): the popup then shows m_hMenu as it
  // stands, so items a program added to the menu meanwhile appear.
  BOOL m_bFromMenu = FALSE;
  // The item's MFT_* type (owner-drawn, radio check) when it came from a
  // menu.
  UINT m_nMenuType = 0;
  // The split arrow's rectangle of the last layout (the bar's client
  // coordinates).
  RECT m_rectArrow{0, 0, 0, 0};
  // The last click opened (or was meant to open) the menu rather than
  // sending the command.
  BOOL m_bClickedOnMenu = FALSE;

 protected:
  bool InPopup() const;
  // Whether a highlighted, pressed or open split button draws the line
  // between its face and its arrow (the kit always does).
  virtual BOOL ShowsSplitLine() const { return TRUE; }
  // Entries of a popup: the owner-drawn ones go through WM_MEASUREITEM /
  // WM_DRAWITEM to the message target.
  virtual SIZE MeasureEntry(HDC dc, SIZE default_size);
  virtual void DrawEntry(HDC dc, const RECT& rect, KitToolbarImages* images, BOOL highlighted);

 private:
  std::vector<std::unique_ptr<KitToolbarMenuButton>> sub_items_;
  // The menu bar lays its buttons out at every frame layout; a label's
  // width is measured again only when the label or the menu font changed.
  std::u16string measured_label_;
  int measured_font_ = -1;  // kit_toolbar_menu_button::MenuFontKey()
  LONG measured_width_ = -1;
};

#endif  // PLATFORM_KIT_KIT_TOOLBAR_MENU_BUTTON_H_
