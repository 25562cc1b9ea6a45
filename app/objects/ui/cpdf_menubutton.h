// The program's kit menu buttons. CPDF_MenuButton shows one menu item (its
// entry in a popup or its button on the menu bar) and, for an item that
// opens a sub-menu, holds that menu's entries as its sub-buttons.
// CReader_OwnerDrawMenuButton is an entry of an owner-drawn popup whose
// size and face come from the menu's draw handler.
//
// The kit clones buttons through their run-time class whenever it shows
// them (popup entries are copies), so a copy only remembers the item; an
// item's own kit button changes only when the program inserts a sub-button
// (InsertSubItem), which hands the item, and the items below it, to the
// inserted clone.
#ifndef APP_OBJECTS_UI_CPDF_MENUBUTTON_H_
#define APP_OBJECTS_UI_CPDF_MENUBUTTON_H_

#include "platform/kit/kit_toolbar_menu_button.h"

class CReader_MenuItem;
class CReader_MenuDrawHandler;

class CPDF_MenuButton : public KitToolbarMenuButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CPDF_MenuButton() = default;
  explicit CPDF_MenuButton(CReader_MenuItem* item);
  // menu (borrowed, may be null) gives the sub-buttons.
  CPDF_MenuButton(UINT id, HMENU menu, int image, CReader_MenuItem* item, const char16_t* text,
                  BOOL user_image = FALSE);
  // The item (and its sub-menu) forget the button when it is the item's
  // own (copies never reach the item: it may be gone before them).
  ~CPDF_MenuButton() override;

  // A clone of button at index (-1 or the count: at the end); the item of
  // the clone and those of its sub-buttons take the clones as their kit
  // buttons. FALSE for an index below -1 or above the count.
  BOOL InsertSubItem(const KitToolbarMenuButton& button, int index = -1) override;
  // Kit fields, sub-buttons as clones, and the item (which keeps its own
  // button).
  void CopyFrom(const KitToolbarButton& other) override;

  CReader_MenuItem* GetItem() const { return item_; }
  void SetItem(CReader_MenuItem* item) { item_ = item; }
  // Whether this button is the item's kit button (not a copy of it).
  bool ShowsItem() const { return shows_item_; }
  void SetShowsItem(bool shows) { shows_item_ = shows; }

 private:
  CReader_MenuItem* item_ = nullptr;
  bool shows_item_ = false;
};

class CReader_OwnerDrawMenuButton : public KitToolbarMenuButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CReader_OwnerDrawMenuButton() = default;
  CReader_OwnerDrawMenuButton(CReader_MenuDrawHandler* handler, UINT id, HMENU menu, int image,
                              const char16_t* text, BOOL user_image = FALSE);

  void CopyFrom(const KitToolbarButton& other) override;
  // In a popup, the handler measures and draws the entry; elsewhere (and
  // without a handler) the kit's own face.
  SIZE OnCalculateSize(HDC dc, SIZE default_size, BOOL horizontal) override;
  void OnDraw(HDC dc, const RECT& rect, KitToolbarImages* images, BOOL horizontal,
              BOOL highlighted) override;

  CReader_MenuDrawHandler* GetHandler() const { return handler_; }

 private:
  bool InPopupEntry() const;

  CReader_MenuDrawHandler* handler_ = nullptr;
};

#endif  // APP_OBJECTS_UI_CPDF_MENUBUTTON_H_
