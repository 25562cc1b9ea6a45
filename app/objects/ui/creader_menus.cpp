#include "app/objects/ui/creader_menus.h"

#include <algorithm>
#include <memory>

#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/cpdf_menubutton.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_uimanager.h"
#include "app/objects/ui/reader_commandids.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/win/win_accel.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace {

uint64_t g_menu_changes = 0;

// A change of the menus: counted on entry and again on exit, so that an
// index built by code the change calls out to (a release procedure, the
// UI manager) is not kept past the change's later steps.
struct MenuChange {
  MenuChange() { Reader_NoteMenuChange(); }
  ~MenuChange() { Reader_NoteMenuChange(); }
  MenuChange(const MenuChange&) = delete;
  MenuChange& operator=(const MenuChange&) = delete;
};

CReader_UIManager* CurrentUIManager() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetUIManager() : nullptr;
}

int32_t IndexIn(const std::vector<CReader_MenuItem*>& items, CReader_MenuItem* item) {
  auto it = std::find(items.begin(), items.end(), item);
  return it == items.end() ? -1 : static_cast<int32_t>(it - items.begin());
}

void InsertAt(std::vector<CReader_MenuItem*>& items, CReader_MenuItem* item, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(items.size()))
    items.push_back(item);
  else
    items.insert(items.begin() + index, item);
}

}  // namespace

uint64_t Reader_MenuChangeCount() { return g_menu_changes; }

void Reader_NoteMenuChange() { ++g_menu_changes; }

// The kit side of the menus.
namespace reader_menus_kit {

IReader_FrameHost* CurrentFrameHost() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetFrameHost() : nullptr;
}

// Large-icon (tabbed toolbar) mode takes 32 px menu images, else 24 px.
bool LargeIconMode() {
  IReader_FrameHost* host = CurrentFrameHost();
  return host && host->IsTabbedToolbar();
}

// The bitmap as a premultiplied 32-bit section added to list; its index or
// -1.
int AddToImages(KitToolbarImages& list, const CKL_DIBSource* bitmap) {
  HBITMAP section = Reader_CreatePremultipliedSection(bitmap);
  if (!section) return -1;
  const int index = list.AddImage(section);
  DeleteObject(section);
  return index;
}

// The menu picture at the size of the bars' list.
std::unique_ptr<CKL_Bitmap> ScaleForBar(const CKL_DIBSource* bitmap, bool large) {
  return large ? Reader_ScaleBitmapTo32(bitmap) : Reader_ScaleBitmapTo24(bitmap);
}

// The 16 px menu image of bitmap (its index, or -1) and its large copy,
// at the same index of the large list. The large copy is scaled when a bar
// first draws it: most menu pictures are never shown on a bar.
int AddMenuImages(const CKL_DIBSource* bitmap) {
  // The menu image too is made when a menu first draws it.
  std::shared_ptr<const CKL_DIBSource> copy = Reader_KeepPicture(bitmap);
  const int index = copy ? KitToolbarImages::Menu().AddDeferred(
                               [copy]() { return Reader_CreatePremultipliedSection(copy.get()); })
                         : AddToImages(KitToolbarImages::Menu(), bitmap);
  if (index < 0) return -1;
  const bool large = LargeIconMode();
  KitToolbarImages& large_list =
      large ? KitToolbarImages::Toolbar32() : KitToolbarImages::Toolbar24();
  if (!copy) {
    if (std::unique_ptr<CKL_Bitmap> scaled = ScaleForBar(bitmap, large))
      AddToImages(large_list, scaled.get());
    return index;
  }
  large_list.AddDeferred([copy, large]() -> HBITMAP {
    std::unique_ptr<CKL_Bitmap> scaled = ScaleForBar(copy.get(), large);
    return scaled ? Reader_CreatePremultipliedSection(scaled.get()) : nullptr;
  });
  return index;
}

// The window a kit button sits in is repainted.
void RedrawButtonParent(KitToolbarButton* button) {
  if (button && button->m_pWndParent && button->m_pWndParent->m_hWnd)
    InvalidateRect(button->m_pWndParent->m_hWnd, nullptr, TRUE);
}

// The text of the entry at position of menu, in the system code page;
// empty when there is none.
CKL_ByteString MenuTextAt(HMENU menu, int position) {
  if (!menu || position < 0 || position >= GetMenuItemCount(menu)) return {};
  char16_t text[512] = {};
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = reinterpret_cast<LPWSTR>(text);
  info.cch = 511;
  if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) return {};
  return CKL_ByteString::FromUnicode(text);
}

HMENU SubMenuAt(HMENU menu, int position) {
  return menu && position >= 0 && position < GetMenuItemCount(menu) ? GetSubMenu(menu, position)
                                                                    : nullptr;
}

void LinkButton(KitToolbarMenuButton* button, CReader_MenuItem* item) {
  button->m_dwdItemData = reinterpret_cast<DWORD_PTR>(item);
  if (auto* own = FwDynamicDowncast<CPDF_MenuButton>(button)) {
    own->SetItem(item);
    own->SetShowsItem(item != nullptr);
  }
}

}  // namespace reader_menus_kit

// ---- CReader_MenuItem ----

CReader_MenuItem::~CReader_MenuItem() {
  const MenuChange change;
  if (CReader_UIManager* manager = CurrentUIManager()) {
    if (manager->RemoveMenuItemFromList(this)) Reader_ReleaseCommandId(command_id_);
    manager->UpdateMenuEnableOverride(this, nullptr);
  }
  // The kit button that shows the item goes with it (it would otherwise
  // point at a freed item).
  if (KitToolbarMenuButton* button = kit_button_) {
    reader_menus_kit::LinkButton(button, nullptr);
    kit_button_ = nullptr;
    if (sub_menu_ && sub_menu_->kit_button_ == button && !sub_menu_->owns_kit_button_)
      sub_menu_->kit_button_ = nullptr;
    if (owning_menu_ && owning_menu_->kit_button_) {
      owning_menu_->kit_button_->RemoveSubItem(button);
    } else if (menu_bar_ && menu_bar_->kit_bar_) {
      CPDF_ReaderMenuBar* bar = menu_bar_->kit_bar_;
      for (int i = 0; i < bar->GetCount(); ++i) {
        if (bar->GetButton(i) != button) continue;
        bar->RemoveButton(i);
        if (bar->m_hWnd) bar->AdjustLayout();
        break;
      }
    }
  }
  // Deleted by its maker while still listed: the container must not keep a
  // dangling entry.
  if (owning_menu_) {
    auto& items = owning_menu_->items_;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
  }
  if (menu_bar_) {
    auto& items = menu_bar_->items_;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
  }
  if (release_) release_(client_data_);
  if (sub_menu_ && sub_menu_->IsOwnedByParent()) {
    CReader_Menu* menu = sub_menu_;
    sub_menu_ = nullptr;
    menu->SetParentItem(nullptr);
    menu->sub_menu_of_ = nullptr;
    delete menu;
  }
  // A sub-menu that outlives the item forgets it.
  if (sub_menu_ && sub_menu_->sub_menu_of_ == this) sub_menu_->sub_menu_of_ = nullptr;
  if (sub_menu_ && sub_menu_->parent_ == this) sub_menu_->parent_ = nullptr;
  sub_menu_ = nullptr;
}

void CReader_MenuItem::AdoptKitButtons(KitToolbarMenuButton* button) {
  auto* own = FwDynamicDowncast<CPDF_MenuButton>(button);
  if (!own) return;
  if (CReader_MenuItem* item = own->GetItem()) {
    KitToolbarMenuButton* old = item->kit_button_;
    if (auto* previous = FwDynamicDowncast<CPDF_MenuButton>(old); previous && old != button)
      previous->SetShowsItem(false);
    item->kit_button_ = button;
    own->SetShowsItem(true);
    button->m_dwdItemData = reinterpret_cast<DWORD_PTR>(item);
    CReader_Menu* sub = item->sub_menu_;
    if (sub && !sub->owns_kit_button_ && (!sub->kit_button_ || sub->kit_button_ == old))
      sub->kit_button_ = button;
  }
  for (int i = 0; i < button->GetSubItemCount(); ++i) AdoptKitButtons(button->GetSubItem(i));
}

void CReader_MenuItem::ForgetKitButton(CReader_MenuItem* item, KitToolbarMenuButton* button) {
  if (item->kit_button_ != button) return;
  item->kit_button_ = nullptr;
  CReader_Menu* sub = item->sub_menu_;
  if (sub && !sub->owns_kit_button_ && sub->kit_button_ == button) sub->kit_button_ = nullptr;
}

int CReader_MenuItem::Execute() { return execute_ ? execute_(client_data_) : 0; }

int CReader_MenuItem::ComputeEnabled() {
  return compute_enabled_ ? compute_enabled_(client_data_) : 0;
}

int CReader_MenuItem::ComputeMarked() {
  return compute_marked_ ? compute_marked_(client_data_) : 0;
}

CKL_WideString CReader_MenuItem::GetTitle() {
  if (kit_button_ && !kit_button_->m_strText.empty())
    return CKL_WideString(kit_button_->m_strText.c_str());
  return title_;
}

void CReader_MenuItem::SetTitle(const CKL_WideString& title) {
  title_ = title;
  if (kit_button_) {
    const char16_t* text = static_cast<const char16_t*>(title);
    kit_button_->m_strText = text ? text : u"";
    // An open popup shows copies of the entries: the copy at the item's
    // place takes the text too.
    KitToolbarMenuButton* holder = owning_menu_ ? owning_menu_->kit_button_ : nullptr;
    if (holder && holder->m_pPopupMenu && holder->m_pPopupMenu->m_hWnd) {
      KitPopupMenuBar* entries = holder->m_pPopupMenu->GetMenuBar();
      if (KitToolbarButton* entry = entries->GetButton(owning_menu_->IndexOfItem(this))) {
        entry->m_strText = kit_button_->m_strText;
        if (entries->m_hWnd) InvalidateRect(entries->m_hWnd, nullptr, TRUE);
      }
    }
    if (menu_bar_ && menu_bar_->kit_bar_ && menu_bar_->kit_bar_->m_hWnd)
      menu_bar_->kit_bar_->AdjustLayout();
  }
  title_changed_ = 1;
}

CKL_WideString CReader_MenuItem::GetMenuText() {
  if (!kit_button_) return {};
  std::u16string text = kit_button_->m_strText;
  ACCEL shortcut{};
  IReader_FrameHost* host = reader_menus_kit::CurrentFrameHost();
  if (host && command_id_ != kReaderSeparatorCommand && command_id_ != kReaderSubMenuCommand &&
      host->FindShortcut(static_cast<uint32_t>(command_id_), &shortcut))
    text += u"\t" + KitKeyboardManager::FormatShortcut(shortcut);
  return CKL_WideString(text.c_str());
}

void CReader_MenuItem::SetVisible(int32_t flag) {
  visible_ = flag;
  if (kit_button_) kit_button_->m_bVisible = flag ? TRUE : FALSE;
}

void CReader_MenuItem::SetClientData(void* data, Reader_ClientDataReleaseProc release) {
  client_data_ = data;
  release_ = release;
}

void CReader_MenuItem::SetAccelerator(int32_t ctrl, int32_t shift, int32_t alt, int32_t key) {
  accelerator_ = {ctrl, shift, alt, key};
}

void CReader_MenuItem::SetComputeEnabledProc(Reader_MenuItemProc proc) {
  if (from_frame_menu_) {
    if (CReader_UIManager* manager = CurrentUIManager())
      manager->UpdateMenuEnableOverride(this, proc);
  }
  compute_enabled_ = proc;
}

bool CReader_MenuItem::SetBitmap(CKL_DIBSource* bitmap) {
  if (!bitmap || bitmap->GetWidth() != 16 || bitmap->GetHeight() != 16) return false;
  bitmap_ = bitmap;
  // An item not shown yet keeps the index for its insert; should the lists
  // refuse the image, the insert tries again from the bitmap.
  image_index_ = reader_menus_kit::AddMenuImages(bitmap);
  if (kit_button_ && image_index_ >= 0) {
    kit_button_->m_iImage = image_index_;
    reader_menus_kit::RedrawButtonParent(kit_button_);
  }
  return true;
}

int32_t CReader_MenuItem::GetImageIndex() const {
  if (image_index_ == -1 && kit_button_) return kit_button_->m_iImage;
  return image_index_;
}

bool CReader_MenuItem::ReplaceImage(const CKL_DIBSource* bitmap) {
  if (image_index_ < 0 || !bitmap) return false;
  HBITMAP section = Reader_CreatePremultipliedSection(bitmap);
  if (!section) return false;
  const bool replaced = KitToolbarImages::Menu().ReplaceImage(image_index_, section) != FALSE;
  DeleteObject(section);
  if (replaced) reader_menus_kit::RedrawButtonParent(kit_button_);
  return replaced;
}

void CReader_MenuItem::SetSubMenu(CReader_Menu* menu, int32_t owned_by_parent) {
  const MenuChange change;
  sub_menu_ = menu;
  if (!menu) return;
  menu->sub_menu_of_ = this;
  menu->SetParentItem(this);
  menu->SetOwnedByParent(owned_by_parent);
}

// ---- CReader_Menu ----

CReader_Menu::~CReader_Menu() {
  const MenuChange change;
  // The item that opened the menu forgets it whatever kit button the menu
  // had, so that it never points at the ended menu.
  if (parent_ && parent_->sub_menu_ == this) parent_->sub_menu_ = nullptr;
  if (sub_menu_of_ && sub_menu_of_->sub_menu_ == this) sub_menu_of_->sub_menu_ = nullptr;
  if (owns_kit_button_) delete kit_button_;
  kit_button_ = nullptr;
  std::vector<CReader_MenuItem*> items;
  items.swap(items_);
  for (CReader_MenuItem* item : items) {
    // Items that stay alive forget the menu too (built-in ones included), so
    // none points at a freed menu.
    item->owning_menu_ = nullptr;
    if (item->owned_) {
      delete item;
    } else if (!item->built_in_ && item->kit_button_) {
      reader_menus_kit::LinkButton(item->kit_button_, nullptr);
      item->kit_button_ = nullptr;
    }
  }
}

KitToolbarMenuButton* CReader_Menu::EnsureKitButton() {
  if (kit_button_) return kit_button_;
  if (parent_ && parent_->kit_button_) {
    kit_button_ = parent_->kit_button_;
    owns_kit_button_ = false;
  } else {
    kit_button_ = new CPDF_MenuButton(kKitMenuPopupId, nullptr, -1, nullptr, kReaderTempMenuText);
    owns_kit_button_ = true;
  }
  return kit_button_;
}

bool CReader_Menu::AddItem(CReader_MenuItem* item, int32_t index, int32_t owned) {
  if (!item) return false;
  if (FindItemByName(item->name_, false) == item) return false;
  if (CReader_UIManager* manager = CurrentUIManager()) manager->AddMenuItemToList(item);
  return InsertItem(item, index, owned);
}

bool CReader_Menu::InsertItem(CReader_MenuItem* item, int32_t index, int32_t owned) {
  if (!item) return false;
  if (FindItemByName(item->name_, false) == item) return false;
  const MenuChange change;
  KitToolbarMenuButton* holder = EnsureKitButton();
  if (index > GetItemCount()) index = -1;
  const UINT command = static_cast<UINT>(item->command_id_);
  const char16_t* title = static_cast<const char16_t*>(item->title_);
  if (owner_draw_popup_) {
    CReader_OwnerDrawMenuButton entry(draw_handler_, command, nullptr, item->image_index_, title);
    entry.m_dwdItemData = reinterpret_cast<DWORD_PTR>(item);
    owner_draw_popup_->GetMenuBar()->InsertButton(entry, index);
  } else if (!item->kit_button_) {
    if (item->image_index_ == -1 && item->bitmap_)
      item->image_index_ = reader_menus_kit::AddMenuImages(item->bitmap_);
    CPDF_MenuButton button(command, nullptr, item->image_index_, item, title);
    if (item->sub_menu_ == nullptr && item->command_id_ == kReaderSeparatorCommand)
      button.m_nStyle |= KitButtonStyle::kSeparator;
    if (holder->InsertSubItem(button, index)) {
      KitToolbarMenuButton* inserted =
          holder->GetSubItem(index == -1 ? holder->GetSubItemCount() - 1 : index);
      reader_menus_kit::LinkButton(inserted, item);
      CReader_MenuItem::AdoptKitButtons(inserted);
      item->kit_button_ = inserted;
      inserted->m_bVisible = item->visible_ ? TRUE : FALSE;
    }
    // The shortcut goes into the frame's table of added shortcuts once.
    const int32_t key = item->accelerator_.key & 0xFF;
    IReader_FrameHost* host = reader_menus_kit::CurrentFrameHost();
    if (key && host && !host->HasAddedShortcut(command)) {
      ACCEL shortcut{};
      shortcut.fVirt = static_cast<BYTE>(FVIRTKEY | (item->accelerator_.alt ? FALT : 0) |
                                         (item->accelerator_.shift ? FSHIFT : 0) |
                                         (item->accelerator_.ctrl ? FCONTROL : 0));
      shortcut.key = static_cast<WORD>(static_cast<int16_t>(static_cast<int8_t>(key)));
      shortcut.cmd = static_cast<WORD>(command);
      host->AddShortcut(shortcut);
    }
  }
  if (item->sub_menu_ && (!item->sub_menu_->parent_ ||
                          (item->kit_button_ && item->sub_menu_->kit_button_ != item->kit_button_)))
    item->sub_menu_->SetParentItem(item);
  item->owning_menu_ = this;
  item->owned_ = owned;
  InsertAt(items_, item, index);
  return true;
}

int32_t CReader_Menu::IndexOfItem(CReader_MenuItem* item) { return IndexIn(items_, item); }

int32_t CReader_Menu::IndexOfItemByName(const CKL_ByteString& name) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->name_ == name) return static_cast<int32_t>(i);
  }
  return -1;
}

CReader_MenuItem* CReader_Menu::GetItem(int32_t index) {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return items_[index];
}

void CReader_Menu::RemoveItem(CReader_MenuItem* item) {
  int32_t index = IndexIn(items_, item);
  if (index < 0) return;
  const MenuChange change;
  if (KitToolbarMenuButton* button = item->kit_button_) {
    // Deleting the button makes the item and its sub-menu forget it.
    if (!kit_button_ || !kit_button_->RemoveSubItem(button)) {
      reader_menus_kit::LinkButton(button, nullptr);
      CReader_MenuItem::ForgetKitButton(item, button);
    }
  }
  items_.erase(items_.begin() + index);
  item->owning_menu_ = nullptr;
  if (item->owned_) delete item;
}

CReader_MenuItem* CReader_Menu::TrackPopup(FwWnd* window, int32_t x, int32_t y) {
  if (!kit_button_) return nullptr;
  HMENU menu = kit_button_->CreateMenu();
  if (!menu) return nullptr;
  CReader_App* app = Reader_GetApp();
  const uint32_t command =
      app ? app->TrackPopupMenu(menu, x, y, 1, window ? window->m_hWnd : nullptr, 0) : 0;
  DestroyMenu(menu);
  return command ? FindItemByCommand(static_cast<int32_t>(command), true) : nullptr;
}

void CReader_Menu::LoadFromMenu(HMENU menu, HMENU text_source) {
  if (!kit_button_) {
    kit_button_ = new CPDF_MenuButton(kKitMenuPopupId, nullptr, -1, nullptr, nullptr);
    owns_kit_button_ = true;
  }
  kit_button_->CreateFromMenu(menu);
  LoadFromKitButton(text_source);
}

void CReader_Menu::LoadFromKitButton(HMENU text_source) {
  if (!kit_button_) return;
  for (int i = 0; i < kit_button_->GetSubItemCount(); ++i) {
    KitToolbarMenuButton* sub = kit_button_->GetSubItem(i);
    auto* item = new CReader_MenuItem;
    item->command_id_ =
        sub->IsSeparator() ? kReaderSeparatorCommand : static_cast<int32_t>(sub->m_nID);
    item->from_frame_menu_ = 1;
    item->title_ = CKL_WideString(sub->m_strText.c_str());
    item->name_ = reader_menus_kit::MenuTextAt(text_source, i);
    if (item->name_.IsEmpty()) item->name_ = CKL_ByteString::FromUnicode(sub->m_strText.c_str());
    item->kit_button_ = sub;
    reader_menus_kit::LinkButton(sub, item);
    if (item->command_id_ == kReaderSubMenuCommand) {
      auto* menu = new CReader_Menu;
      item->SetSubMenu(menu, 1);
      menu->LoadFromKitButton(reader_menus_kit::SubMenuAt(text_source, i));
      InsertItem(item, i, 1);
    } else {
      AddItem(item, i, 1);
    }
  }
}

CReader_MenuItem* CReader_Menu::FindItemByName(const CKL_ByteString& name, bool recursive) {
  for (CReader_MenuItem* item : items_) {
    if (item->name_ == name) return item;
    if (recursive && item->sub_menu_) {
      if (CReader_MenuItem* found = item->sub_menu_->FindItemByName(name, true)) return found;
    }
  }
  return nullptr;
}

CReader_MenuItem* CReader_Menu::FindItemByCommand(int32_t id, bool recursive) {
  for (CReader_MenuItem* item : items_) {
    if (item->command_id_ == id) return item;
    if (recursive && item->sub_menu_) {
      if (CReader_MenuItem* found = item->sub_menu_->FindItemByCommand(id, true)) return found;
    }
  }
  return nullptr;
}

void CReader_Menu::SetParentItem(CReader_MenuItem* item) {
  parent_ = item;
  if (!item || !item->kit_button_) return;
  KitToolbarMenuButton* target = item->kit_button_;
  if (kit_button_ && kit_button_ != target) {
    // The entries move under the item's button: clones that become the
    // kit buttons of their items.
    for (int i = 0; i < kit_button_->GetSubItemCount(); ++i) {
      if (target->InsertSubItem(*kit_button_->GetSubItem(i), -1))
        CReader_MenuItem::AdoptKitButtons(target->GetSubItem(target->GetSubItemCount() - 1));
    }
    if (owns_kit_button_) delete kit_button_;
  }
  kit_button_ = target;
  owns_kit_button_ = false;
}

bool CReader_Menu::ContainsMenu(CReader_Menu* menu) {
  if (menu == this) return true;
  for (CReader_MenuItem* item : items_) {
    if (item->sub_menu_ && item->sub_menu_->ContainsMenu(menu)) return true;
  }
  return false;
}

bool CReader_Menu::ContainsItem(CReader_MenuItem* item) {
  if (item && item->owning_menu_ == this) return true;
  for (CReader_MenuItem* own : items_) {
    if (own->sub_menu_ && own->sub_menu_->ContainsItem(item)) return true;
  }
  return false;
}

// ---- CReader_MenuBar ----

namespace {

// Below the top level: nameless items are neither matched nor entered.
CReader_MenuItem* FindNamedBelow(CReader_Menu* menu, const CKL_ByteString& name) {
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
    CReader_MenuItem* item = menu->GetItem(i);
    CKL_ByteString item_name = item->GetName();
    if (item_name.IsEmpty()) continue;
    if (item_name == name) return item;
    if (CReader_Menu* sub = item->GetSubMenu()) {
      if (CReader_MenuItem* found = FindNamedBelow(sub, name)) return found;
    }
  }
  return nullptr;
}

CReader_MenuItem* FindCommandBelow(CReader_Menu* menu, int32_t id) {
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
    CReader_MenuItem* item = menu->GetItem(i);
    int32_t command = item->GetCommandId();
    if (command == kReaderSeparatorCommand || command == kReaderFirstRecentFileCommand) continue;
    if (command == id) return item;
    if (CReader_Menu* sub = item->GetSubMenu()) {
      if (CReader_MenuItem* found = FindCommandBelow(sub, id)) return found;
    }
  }
  return nullptr;
}

// The first item of each command in the order FindCommandBelow meets them.
void IndexCommandsBelow(CReader_Menu* menu, std::unordered_map<int32_t, CReader_MenuItem*>& index) {
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
    CReader_MenuItem* item = menu->GetItem(i);
    int32_t command = item->GetCommandId();
    if (command == kReaderSeparatorCommand || command == kReaderFirstRecentFileCommand) continue;
    index.try_emplace(command, item);
    if (CReader_Menu* sub = item->GetSubMenu()) IndexCommandsBelow(sub, index);
  }
}

}  // namespace

CReader_MenuBar::~CReader_MenuBar() {
  const MenuChange change;
  SetKitMenuBar(nullptr);
  std::vector<CReader_MenuItem*> items;
  items.swap(items_);
  for (CReader_MenuItem* item : items) {
    item->menu_bar_ = nullptr;
    if (item->owned_) delete item;
  }
}

bool CReader_MenuBar::AddItem(CReader_MenuItem* item, int32_t index, int32_t owned) {
  if (!item) return false;
  for (CReader_MenuItem* own : items_) {
    if (own == item) return false;
  }
  const MenuChange change;
  if (index > GetItemCount()) index = -1;
  if (!item->kit_button_ && kit_bar_) {
    CPDF_MenuButton button(static_cast<UINT>(item->command_id_), nullptr, item->image_index_, item,
                           static_cast<const char16_t*>(item->title_));
    const int at = kit_bar_->InsertButton(button, index);
    if (auto* inserted = FwDynamicDowncast<KitToolbarMenuButton>(kit_bar_->GetButton(at))) {
      reader_menus_kit::LinkButton(inserted, item);
      item->kit_button_ = inserted;
    }
  }
  CReader_Menu* sub = item->sub_menu_;
  if (sub && (!sub->parent_ || (item->kit_button_ && sub->kit_button_ != item->kit_button_)))
    sub->SetParentItem(item);
  if (item->kit_button_ && kit_bar_) {
    item->kit_button_->OnChangeParentWnd(kit_bar_);
    if (kit_bar_->m_hWnd) kit_bar_->AdjustLayout();
  }
  item->menu_bar_ = this;
  item->owned_ = owned;
  InsertAt(items_, item, index);
  return true;
}

void CReader_MenuBar::SetKitMenuBar(CPDF_ReaderMenuBar* kit_bar) {
  const MenuChange change;
  if (kit_bar_ && kit_bar_ != kit_bar) kit_bar_->SetMenuObject(nullptr);
  kit_bar_ = kit_bar;
  if (kit_bar) kit_bar->SetMenuObject(this);
}

void CReader_MenuBar::BuildFromKitMenuBar(CPDF_ReaderMenuBar* kit_bar, HMENU frame_menu) {
  SetKitMenuBar(kit_bar);
  if (!kit_bar) return;
  for (int i = 0; i < kit_bar->GetCount(); ++i) {
    auto* button = FwDynamicDowncast<KitToolbarMenuButton>(kit_bar->GetButton(i));
    if (!button) continue;
    auto* item = new CReader_MenuItem;
    item->command_id_ =
        button->IsSeparator() ? kReaderSeparatorCommand : static_cast<int32_t>(button->m_nID);
    item->from_frame_menu_ = 1;
    item->title_ = CKL_WideString(button->m_strText.c_str());
    item->name_ = reader_menus_kit::MenuTextAt(frame_menu, i);
    if (item->name_.IsEmpty()) item->name_ = CKL_ByteString::FromUnicode(button->m_strText.c_str());
    item->kit_button_ = button;
    reader_menus_kit::LinkButton(button, item);
    if (item->command_id_ == kReaderSubMenuCommand) {
      auto* menu = new CReader_Menu;
      item->SetSubMenu(menu, 1);
      // The entries are made again of the program's button class.
      if (button->m_hMenu) menu->kit_button_->CreateFromMenu(button->m_hMenu);
      menu->LoadFromKitButton(reader_menus_kit::SubMenuAt(frame_menu, i));
    }
    AddItem(item, i, 1);
  }
}

int32_t CReader_MenuBar::IndexOfItem(CReader_MenuItem* item) { return IndexIn(items_, item); }

int32_t CReader_MenuBar::IndexOfItemByName(const CKL_ByteString& name) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->name_ == name) return static_cast<int32_t>(i);
  }
  return -1;
}

CReader_MenuItem* CReader_MenuBar::GetItem(int32_t index) {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return items_[index];
}

CReader_MenuItem* CReader_MenuBar::FindItem(const CKL_ByteString& name, bool recursive) {
  for (CReader_MenuItem* item : items_) {
    if (item->name_ == name) return item;
    if (recursive && item->sub_menu_) {
      if (CReader_MenuItem* found = FindNamedBelow(item->sub_menu_, name)) return found;
    }
  }
  return nullptr;
}

int32_t CReader_MenuBar::RemoveItem(CReader_MenuItem* item) {
  int32_t index = IndexIn(items_, item);
  if (index >= 0) {
    const MenuChange change;
    if (KitToolbarMenuButton* button = item->kit_button_) {
      bool removed = false;
      for (int i = 0; kit_bar_ && i < kit_bar_->GetCount(); ++i) {
        if (kit_bar_->GetButton(i) != button) continue;
        removed = kit_bar_->RemoveButton(i) != FALSE;
        if (kit_bar_->m_hWnd) kit_bar_->AdjustLayout();
        break;
      }
      if (!removed) {
        reader_menus_kit::LinkButton(button, nullptr);
        CReader_MenuItem::ForgetKitButton(item, button);
      }
    }
    items_.erase(items_.begin() + index);
    item->menu_bar_ = nullptr;
    if (item->owned_) delete item;
  }
  return GetItemCount();
}

int32_t CReader_MenuBar::GetCommandIdByName(const CKL_ByteString& name, bool recursive) {
  CReader_MenuItem* item = FindItem(name, recursive);
  return item ? item->command_id_ : 0;
}

bool CReader_MenuBar::GetNameByCommand(int32_t id, CKL_ByteString& name) {
  CReader_MenuItem* item = FindItemByCommand(id);
  if (!item) return false;
  name = item->name_;
  return true;
}

CReader_MenuItem* CReader_MenuBar::FindItemByCommand(int32_t id) {
  if (id == kReaderSeparatorCommand || id == kReaderSubMenuCommand) return nullptr;
  if (!index_built_ || index_count_ != Reader_MenuChangeCount()) BuildCommandIndex();
  auto found = command_index_.find(id);
  return found == command_index_.end() ? nullptr : found->second;
}

void CReader_MenuBar::BuildCommandIndex() {
  command_index_.clear();
  for (CReader_MenuItem* item : items_) {
    command_index_.try_emplace(item->command_id_, item);
    if (item->sub_menu_) IndexCommandsBelow(item->sub_menu_, command_index_);
  }
  index_count_ = Reader_MenuChangeCount();
  index_built_ = true;
}

CReader_MenuItem* CReader_MenuBar::WalkForCommand(int32_t id) {
  if (id == kReaderSeparatorCommand || id == kReaderSubMenuCommand) return nullptr;
  for (CReader_MenuItem* item : items_) {
    if (item->command_id_ == id) return item;
    if (item->sub_menu_) {
      if (CReader_MenuItem* found = FindCommandBelow(item->sub_menu_, id)) return found;
    }
  }
  return nullptr;
}

CReader_Menu* CReader_MenuBar::GetSubMenuByName(const CKL_ByteString& name, bool recursive) {
  CReader_MenuItem* item = FindItem(name, recursive);
  return item ? item->sub_menu_ : nullptr;
}
