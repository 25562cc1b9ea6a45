// The inside of a popup menu: a vertical bar of menu buttons, one per entry
// (separators, commands, sub-menu entries), each as wide as the widest.
// Entries are measured and drawn through their buttons' OnCalculateSize
// and OnDraw. When the popup is shorter than its entries the bar shows a
// window of them, scrolled by the popup's scroll buttons.
#ifndef PLATFORM_KIT_KIT_POPUP_MENU_BAR_H_
#define PLATFORM_KIT_KIT_POPUP_MENU_BAR_H_

#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_menu_button.h"

class KitPopupMenu;

class KitPopupMenuBar : public KitToolbar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Entries from menu's items. Where prototype (may be null) has a
  // sub-button at the same position, the entry is a clone of it (so the
  // program's button class and data carry over) with the text, command and
  // state the menu holds now. Replaces any entries before.
  virtual BOOL ImportFromMenu(HMENU menu, const KitToolbarMenuButton* prototype = nullptr);
  // Entries cloned from button's sub-buttons.
  virtual BOOL ImportFromButton(const KitToolbarMenuButton& button);
  // The size all entries take (no scrolling).
  SIZE CalcMenuSize();
  // Borrowed; null for a bad index or a plain (non-menu) button.
  KitToolbarMenuButton* GetMenuItem(int index) const;

  // The highlighted entry (-1: none). Setting it repaints.
  int GetHighlighted() const { return highlighted_; }
  void SetHighlighted(int index);
  // Pixels the entries are scrolled up by.
  int GetOffset() const { return offset_; }
  void SetOffset(int offset);
  // Scrolls so that entry index is whole in view.
  void EnsureVisible(int index);

  KitPopupMenu* m_pParentMenu = nullptr;  // borrowed
  // Entries laid out right to left (the parent's RTL layout).
  BOOL m_bRightToLeft = FALSE;
  // The colour a look may fill the bar's highlighted buttons with (-1:
  // none, the look's own highlight).
  COLORREF GetHighlightColor() const { return highlight_color_; }
  void SetHighlightColor(COLORREF color) { highlight_color_ = color; }

  void AdjustLayout() override;
  void OnPaint() override;
  // The loop of the menu takes every click; the bar itself sends nothing.
  void OnLButtonDown(UINT flags, POINT point) override {}
  void OnLButtonUp(UINT flags, POINT point) override {}
  void OnMouseMove(UINT flags, POINT point) override {}

 private:
  int offset_ = 0;
  COLORREF highlight_color_ = COLORREF(-1);
};

#endif  // PLATFORM_KIT_KIT_POPUP_MENU_BAR_H_
