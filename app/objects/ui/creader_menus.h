// The program's menu items, menus and menu bar. An item is made unattached,
// inserted into at most one menu or the menu bar, and ended either by its
// container (when it was inserted as owned) or by whoever made it.
#ifndef APP_OBJECTS_UI_CREADER_MENUS_H_
#define APP_OBJECTS_UI_CREADER_MENUS_H_

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/objects/ui/ireader_menus.h"

class CKL_DIBSource;
class CReader_MenuBar;
class CPDF_MenuButton;
class CPDF_ReaderMenuBar;
class KitPopupMenu;
class KitToolbarMenuButton;

// Command ids with a meaning of their own.
inline constexpr int32_t kReaderSeparatorCommand = 0;
inline constexpr int32_t kReaderSubMenuCommand = -1;
// Registering the item gives it a free dynamic id.
inline constexpr int32_t kReaderAllocateCommand = 1;
// The first recent-file command: its entries change with the list, so the
// menu bar's command lookup never stops on them.
inline constexpr int32_t kReaderFirstRecentFileCommand = 57616;
// The text of the kit button that holds a standalone menu's entries until
// the menu is attached to an item.
inline constexpr const char16_t* kReaderTempMenuText = u"TEMPMENU";

// Moves at every change of what the menu bar's command lookup reads: an
// item's name, command or sub-menu, the items of any menu or bar, a menu's
// or item's end, a bar's kit bar. Indexes built from the menus are kept only
// while it stands still.
uint64_t Reader_MenuChangeCount();
void Reader_NoteMenuChange();

class CReader_MenuItem : public IReader_MenuItem {
 public:
  CReader_MenuItem() = default;
  CReader_MenuItem(const CReader_MenuItem&) = delete;
  CReader_MenuItem& operator=(const CReader_MenuItem&) = delete;
  // Leaves the UI manager's list (freeing its command id) and the menu or
  // bar that still lists it, hands the client data to the release procedure
  // and ends a sub-menu owned by this item.
  ~CReader_MenuItem() override;

  int Execute() override;
  int ComputeEnabled() override;
  int ComputeMarked() override;
  bool IsSeparator() override { return command_id_ == kReaderSeparatorCommand; }
  CReader_Menu* GetSubMenu() override { return sub_menu_; }
  CKL_ByteString GetName() override { return name_; }
  // The shown text once the item has a kit button with text, else the
  // title field.
  CKL_WideString GetTitle() override;
  // Also the kit button's text and the entry of an open popup showing the
  // item; marks the title changed so the frame's update pass copies it
  // into the shown menu.
  void SetTitle(const CKL_WideString& title) override;
  int32_t GetCommandId() override { return command_id_; }
  void SetTooltip(const CKL_WideString& tooltip) override { tooltip_ = tooltip; }
  CKL_WideString GetTooltip() override { return tooltip_; }
  void* GetClientData() override { return client_data_; }
  void SetClientData(void* data, Reader_ClientDataReleaseProc release) override;
  void SetAccelerator(int32_t ctrl, int32_t shift, int32_t alt, int32_t key) override;
  Reader_Accelerator GetAccelerator() override { return accelerator_; }
  void SetExecuteProc(Reader_MenuItemProc proc) override { execute_ = proc; }
  // For an item of the frame's own menu, the procedure also overrides the
  // enable state of the built-in command.
  void SetComputeEnabledProc(Reader_MenuItemProc proc) override;
  void SetComputeMarkedProc(Reader_MenuItemProc proc) override { compute_marked_ = proc; }
  // The kit button's text, with a tab and the frame's shortcut of the
  // command when it has one; empty while the item has no kit button.
  CKL_WideString GetMenuText() override;
  int32_t IsBuiltIn() override { return built_in_; }
  void SetBuiltIn(int32_t flag) override { built_in_ = flag; }
  int32_t IsOwned() override { return owned_; }
  void SetVisible(int32_t flag) override;
  int32_t IsVisible() override { return visible_; }
  // Only 16 x 16 images are taken (false otherwise): the image goes into
  // the kit's menu image lists (16 px, and 24 or 32 px in large-icon mode)
  // and the kit button, when there is one, shows it.
  virtual bool SetBitmap(CKL_DIBSource* bitmap);

  // The image index; while it is -1, the kit button's image.
  int32_t GetImageIndex() const;
  // Overwrites the item's 16 px menu image (premultiplied); false without
  // an image index or for a bitmap the list refuses.
  bool ReplaceImage(const CKL_DIBSource* bitmap);
  // Borrowed: the kit button that shows the item, or null.
  KitToolbarMenuButton* GetKitButton() const { return kit_button_; }
  void SetTitleChanged(int32_t flag) { title_changed_ = flag; }
  int32_t IsTitleChanged() const { return title_changed_; }
  bool HasComputeEnabledProc() const { return compute_enabled_ != nullptr; }
  bool HasComputeMarkedProc() const { return compute_marked_ != nullptr; }
  bool HasExecuteProc() const { return execute_ != nullptr; }
  CReader_Menu* GetOwningMenu() const { return owning_menu_; }
  CReader_MenuBar* GetMenuBar() const { return menu_bar_; }
  int32_t IsFromFrameMenu() const { return from_frame_menu_; }
  CKL_DIBSource* GetBitmap() const { return bitmap_; }

  // Setters the UI manager and the builders use.
  void SetName(const CKL_ByteString& name) {
    name_ = name;
    Reader_NoteMenuChange();
  }
  void SetTitleField(const CKL_WideString& title) { title_ = title; }
  // The item's own text, whatever its kit button shows.
  const CKL_WideString& GetTitleField() const { return title_; }
  void SetCommandId(int32_t id) {
    command_id_ = id;
    Reader_NoteMenuChange();
  }
  void SetBitmapField(CKL_DIBSource* bitmap) { bitmap_ = bitmap; }
  void SetFromFrameMenu(int32_t flag) { from_frame_menu_ = flag; }
  // Makes menu this item's sub-menu; the item becomes the menu's parent and
  // owned_by_parent decides whether the item ends the menu.
  void SetSubMenu(CReader_Menu* menu, int32_t owned_by_parent);

  // The kit's side. A kit button (and every button below it) that carries
  // an item becomes that item's kit button, and the button of an item's
  // sub-menu; a button going away is forgotten by its item.
  static void AdoptKitButtons(KitToolbarMenuButton* button);
  static void ForgetKitButton(CReader_MenuItem* item, KitToolbarMenuButton* button);

 private:
  friend class CReader_Menu;
  friend class CReader_MenuBar;

  CReader_MenuBar* menu_bar_ = nullptr;
  CReader_Menu* owning_menu_ = nullptr;
  CReader_Menu* sub_menu_ = nullptr;
  int32_t command_id_ = 0;
  CKL_ByteString name_;
  CKL_WideString title_;
  CKL_WideString tooltip_;
  Reader_MenuItemProc execute_ = nullptr;
  Reader_MenuItemProc compute_enabled_ = nullptr;
  Reader_MenuItemProc compute_marked_ = nullptr;
  CKL_DIBSource* bitmap_ = nullptr;
  void* client_data_ = nullptr;
  Reader_ClientDataReleaseProc release_ = nullptr;
  Reader_Accelerator accelerator_;
  int32_t title_changed_ = 0;
  int32_t from_frame_menu_ = 0;
  int32_t built_in_ = 1;
  int32_t owned_ = 1;
  int32_t image_index_ = -1;
  int32_t visible_ = 1;
  KitToolbarMenuButton* kit_button_ = nullptr;
};

class CReader_Menu : public IReader_Menu {
 public:
  CReader_Menu() = default;
  CReader_Menu(const CReader_Menu&) = delete;
  CReader_Menu& operator=(const CReader_Menu&) = delete;
  // Clears the parent's sub-menu pointer, deletes owned items and detaches
  // items that are neither owned nor built in.
  ~CReader_Menu() override;

  CReader_MenuItem* GetParentItem() override { return parent_; }
  // Registers the item with the UI manager (which gives it its command id)
  // and inserts it.
  bool AddItem(CReader_MenuItem* item, int32_t index, int32_t owned) override;
  int32_t IndexOfItem(CReader_MenuItem* item) override;
  int32_t IndexOfItemByName(const CKL_ByteString& name) override;
  CReader_MenuItem* GetItem(int32_t index) override;
  int32_t GetItemCount() override { return static_cast<int32_t>(items_.size()); }
  CReader_MenuItem* FindItemByName(const CKL_ByteString& name) override {
    return FindItemByName(name, false);
  }
  void RemoveItem(CReader_MenuItem* item) override;
  void SetOwnerDrawHandler(CReader_MenuDrawHandler* handler) override { draw_handler_ = handler; }
  int32_t IsOwnedByParent() override { return owned_by_parent_; }
  CReader_MenuDrawHandler* GetOwnerDrawHandler() override { return draw_handler_; }
  // Shows the menu's entries at (x, y) for window (null: no owner window)
  // and answers the chosen item; null when nothing was chosen.
  CReader_MenuItem* TrackPopup(FwWnd* window, int32_t x, int32_t y) override;
  // One item per entry of menu, in order; entries that open a sub-menu get
  // an owned sub-menu filled the same way. Names come from the entry at
  // the same place in text_source (the system code page), else from the
  // shown text. Command items are registered with the UI manager.
  void LoadFromMenu(HMENU menu, HMENU text_source) override;
  void LoadFromMenu(HMENU menu) override { LoadFromMenu(menu, nullptr); }

  // Inserts without registering (the frame's own menu). False when this
  // very item is in the menu already; an index past the end appends.
  bool InsertItem(CReader_MenuItem* item, int32_t index, int32_t owned);
  // Depth first: each sub-menu right after its item.
  CReader_MenuItem* FindItemByName(const CKL_ByteString& name, bool recursive);
  CReader_MenuItem* FindItemByCommand(int32_t id, bool recursive);
  void SetParentItem(CReader_MenuItem* item);
  bool ContainsMenu(CReader_Menu* menu);
  bool ContainsItem(CReader_MenuItem* item);
  void SetOwnedByParent(int32_t flag) { owned_by_parent_ = flag; }
  // Borrowed: the kit button whose sub-buttons are the entries (the parent
  // item's, or the menu's own holder), or null.
  KitToolbarMenuButton* GetKitMenuButton() const { return kit_button_; }
  // A kit popup the kit made owner-drawn: entries are inserted into it as
  // owner-drawn buttons of the draw handler.
  void SetOwnerDrawPopup(KitPopupMenu* popup) { owner_draw_popup_ = popup; }
  KitPopupMenu* GetOwnerDrawPopup() const { return owner_draw_popup_; }

 private:
  friend class CReader_MenuItem;
  friend class CReader_MenuBar;

  // Makes an item for each sub-button of the kit button, in order.
  void LoadFromKitButton(HMENU text_source);
  // The kit button entries go into: made ("TEMPMENU") when there is none.
  KitToolbarMenuButton* EnsureKitButton();

  KitPopupMenu* owner_draw_popup_ = nullptr;
  CReader_MenuItem* parent_ = nullptr;
  std::vector<CReader_MenuItem*> items_;
  CReader_MenuDrawHandler* draw_handler_ = nullptr;
  int32_t owned_by_parent_ = 1;
  KitToolbarMenuButton* kit_button_ = nullptr;
  // The kit button is the menu's own (the temporary holder or one made to
  // load a menu), deleted with the menu or when the menu is attached.
  bool owns_kit_button_ = false;
  // The item whose sub-menu this is, kept also while it has no kit button
  // so that the item never points at an ended menu.
  CReader_MenuItem* sub_menu_of_ = nullptr;
};

class CReader_MenuBar : public IReader_MenuBar {
 public:
  CReader_MenuBar() = default;
  CReader_MenuBar(const CReader_MenuBar&) = delete;
  CReader_MenuBar& operator=(const CReader_MenuBar&) = delete;
  // Deletes the owned top-level items.
  ~CReader_MenuBar() override;

  bool AddItem(CReader_MenuItem* item, int32_t index, int32_t owned) override;
  int32_t IndexOfItem(CReader_MenuItem* item) override;
  int32_t IndexOfItemByName(const CKL_ByteString& name) override;
  CReader_MenuItem* GetItem(int32_t index) override;
  int32_t GetItemCount() override { return static_cast<int32_t>(items_.size()); }
  // Inside sub-menus, items without a name are neither matched nor entered.
  CReader_MenuItem* FindItem(const CKL_ByteString& name, bool recursive) override;
  int32_t RemoveItem(CReader_MenuItem* item) override;

  int32_t GetCommandIdByName(const CKL_ByteString& name, bool recursive);
  bool GetNameByCommand(int32_t id, CKL_ByteString& name);
  // Null for 0 and -1; inside sub-menus separators and the recent-file
  // command are skipped with everything below them. Where two items share a
  // command, the first in depth-first order (each sub-menu right after its
  // item) answers. Served from an index rebuilt after any menu change.
  CReader_MenuItem* FindItemByCommand(int32_t id);
  // The same lookup by walking the menus, as the index is built.
  CReader_MenuItem* WalkForCommand(int32_t id);
  CReader_Menu* GetSubMenuByName(const CKL_ByteString& name, bool recursive);
  // One item per button of the kit bar (named from the same place in
  // frame_menu), each with a menu loaded from its button; the bar becomes
  // this object's kit bar.
  void BuildFromKitMenuBar(CPDF_ReaderMenuBar* kit_bar, HMENU frame_menu);
  // Borrowed: the kit menu bar that shows the items, or null.
  CPDF_ReaderMenuBar* GetKitMenuBar() const { return kit_bar_; }
  // Either side going away clears the link.
  void SetKitMenuBar(CPDF_ReaderMenuBar* kit_bar);

 private:
  friend class CReader_MenuItem;

  void BuildCommandIndex();

  CPDF_ReaderMenuBar* kit_bar_ = nullptr;
  std::vector<CReader_MenuItem*> items_;
  // The first item of each command (the idle pass asks for every button's
  // command), valid while Reader_MenuChangeCount() equals index_count_.
  std::unordered_map<int32_t, CReader_MenuItem*> command_index_;
  uint64_t index_count_ = 0;
  bool index_built_ = false;
};

#endif  // APP_OBJECTS_UI_CREADER_MENUS_H_
